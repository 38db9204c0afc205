// Names of saved files: numbered when alike, whichever names come first,
// and within the file system's limit on one name.
#include "support/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace conformance {
namespace {

// Two kinds whose reproducer names coincide (their slugs are alike), and a
// third: NAME.json, NAME_2.json, then NAME_3.json past a NAME_2.json that
// is there already.
TEST(FileNamesTest, AlikeNamesAreNumberedInTheOrderTheyCome) {
  std::unordered_set<std::string> taken;
  EXPECT_EQ("n_accepted-number.json", takeName("n_accepted-number.json", taken));
  EXPECT_EQ("n_accepted-number_2.json", takeName("n_accepted-number.json", taken));
  taken.insert("y_x_2.json");
  EXPECT_EQ("y_x.json", takeName("y_x.json", taken));
  EXPECT_EQ("y_x_3.json", takeName("y_x.json", taken));
  EXPECT_EQ("other.json", takeName("other.json", taken));
}

TEST(FileNamesTest, NumberedLongNamesStillFitAndStayDistinct) {
  std::unordered_set<std::string> taken;
  const std::string name = std::string(250, 'a') + ".json";
  const std::string first = takeName(name, taken);
  const std::string second = takeName(name, taken);
  EXPECT_LE(first.size(), kMaxFileName);
  EXPECT_LE(second.size(), kMaxFileName);
  EXPECT_NE(first, second);
  EXPECT_EQ(".json", second.substr(second.size() - 5));
}

} // namespace
} // namespace conformance
