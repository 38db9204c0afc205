// What an r_ text's change is called. The pairs of the first of each kind
// are what Debian's jsoncpp 1.9.5 compact writer prints; the others are
// made up for what it does not.
#include "checks/text_change.h"

#include <gtest/gtest.h>

namespace {

using conformance::describeTextChange;

// Feeds pairs of JSON text, one as a document holds it and one as a writer printed it, to
// describeTextChange and compares the name it gives with the expected one. Number rows turn on
// whether both spellings read as the same double and, if so, whether the written one has needless
// digits: 0.1 against 0.10000000000000001 is extra digits, 1e0 against 1.0 is only another form.
// Swapped members are expected as a string change, the first difference being the name b against
// a.
TEST(TextChangeTest, TellsFaultsApartByWhatChanged) {
  const struct {
    const char* document;
    const char* written;
    // Must match in full. -0.0 against 0.0 is another value although the two compare equal as
    // doubles, and so is 10 against 1 although one number begins with the other.
    const char* change;
  } rows[] = {
      {"[1e+300]", "[1.0000000000000001e+300]",
       "number: more digits than the shortest that reads back"},
      {"[0.1]", "[0.10000000000000001]",
       "number: more digits than the shortest that reads back"},
      {"[5e-324]", "[4.9406564584124654e-324]",
       "number: more digits than the shortest that reads back"},
      {"[2.225073858507201e-308]", "[2.2250738585072009e-308]",
       "number: more digits than the shortest that reads back"},
      {"[1e0]", "[1.0]", "number: other form, same value"},
      {"1E2", "100.0", "number: other form, same value"},
      {"[0.5e1]", "[5.0]", "number: other form, same value"},
      {"[1.5]", "[2.5]", "number: other value"},
      {"[-0.0]", "[0.0]", "number: other value"},
      {"[10]", "[1]", "number: other value"},
      {"[\"\\/\"]", "[\"/\"]", "string: escaped differently"},
      {"[\"\xC3\xA9\"]", "[\"\\u00e9\"]", "string: escaped differently"},
      {"[\"\xF0\x9F\x98\x80\"]", "[\"\\ud83d\\ude00\"]", "string: escaped differently"},
      {"[\"\\uD83D\\uDE00\"]", "[\"\\ud83d\\ude00\"]", "string: escaped differently"},
      {"[\"\\u0041\"]", "[\"A\"]", "string: escaped differently"},
      {"[\"\xFF\"]", "[\"\\ufffd\"]", "string: other bytes"},
      {"[\"ab\"]", "[\"abc\"]", "string: other bytes"},
      {"[ 1]", "[1]", "whitespace"},
      {"[1]\n", "[1]", "whitespace"},
      {"{\"b\":1,\"a\":2}", "{\"a\":2,\"b\":1}", "string: other bytes"},
      {"[1]", "", "other"},
      {"[true]", "[false]", "other"},
      {"[1]", "[1]", "same text"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(describeTextChange(row.document, row.written), row.change)
        << row.document << " as " << row.written;
}

} // namespace
