// The known kinds file of --known and --write-known, read and written.
#include "reports/known_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace conformance {
namespace {

// A '#' starts a note after a kind, or a comment when nothing precedes it. The blanks before it
// belong to neither kind nor note.
TEST(KnownKindsTest, ReadsKindsNotesAndComments) {
  std::vector<KnownKind> kinds;
  std::string error;
  ASSERT_TRUE(parseKnownKinds("# heading\n\naccepted: comment  # upstream 1\n"
                              "value: number: other real\n",
                              kinds, error))
      << error;
  // Stops the test here on a wrong count, because the lines below index into the vector.
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds[0].kind_, "accepted: comment");
  EXPECT_EQ(kinds[0].note_, "upstream 1");
  EXPECT_EQ(kinds[0].line_, 3u);
  EXPECT_EQ(kinds[1].note_, "");
}

TEST(KnownKindsTest, RefusesWhatIsNoKindNamingTheLine) {
  // A kind may join several parts with " + ", and each part is checked: in "accepted: comment +
  // nonsense" the message names only the part that failed. Line numbers count from 1.
  const std::pair<std::string, std::string> rows[] = {
      {"accepted: comment\nwhatever\n",
       "line 2: not a deviation kind (no kind starts as 'whatever')"},
      {"accepted: comment + nonsense\n",
       "line 1: not a deviation kind (no kind starts as 'nonsense')"},
      {"accepted: comment\naccepted: comment\n", "line 2: accepted: comment is listed already"},
      {"accepted: \x01\n", "line 1: not a deviation kind (a byte that no kind holds (\x01))"},
      // A byte order mark, as an editor may save one, shown as its bytes.
      {"\xEF\xBB\xBF" "accepted: comment\n",
       "line 1: not a deviation kind (bytes that no kind holds (\xEF\xBB\xBF))"},
      {"accepted: a\\b + c\n",
       "line 1: not a deviation kind (no kind starts as 'c')"},
      {"c\\d\n", "line 1: not a deviation kind (no kind starts as 'c\\d')"},
  };
  for (const auto& [text, message] : rows) {
    std::vector<KnownKind> kinds;
    std::string error;
    EXPECT_FALSE(parseKnownKinds(text, kinds, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

// A file that lists no kind is a gate that knows none.
TEST(KnownKindsTest, AFileOfNoKindKnowsNone) {
  for (const std::string& text : std::vector<std::string>{"", "\n", "# only a comment\n",
                                 formatKnownKinds({}, "a clean run")}) {
    // Starts with a kind already in the vector, to show that parsing replaces the contents and
    // does not add to them.
    std::vector<KnownKind> kinds = {KnownKind{"accepted: comment", "", 1}};
    std::string error;
    EXPECT_TRUE(parseKnownKinds(text, kinds, error)) << text << ": " << error;
    EXPECT_TRUE(kinds.empty()) << text;
  }
}

TEST(KnownKindsTest, WrittenKindsReadBack) {
  KindEntry entry;
  entry.kind_ = "accepted: comment";
  entry.count_ = 3;
  // The name holds a '#' of its own, so the written line has two. Reading must cut at the first:
  // cutting at the last would take most of the note into the kind.
  entry.example_ = "n_a#b.json";
  const std::string text = formatKnownKinds({entry}, "a run");
  EXPECT_EQ(text, "# a run\n# One deviation kind a line; after '#', a note.\n"
                  "accepted: comment  # 3 document(s), first n_a#b.json\n");
  std::vector<KnownKind> kinds;
  std::string error;
  // The read must succeed before kinds[0] is looked at.
  ASSERT_TRUE(parseKnownKinds(text, kinds, error)) << error;
  EXPECT_EQ(kinds[0].kind_, "accepted: comment");
}

// Known by part: each part of the kind is a part of some known kind (a
// single-part kind is its own part), whatever the order; parts are split at
// " + " only, so a part holding '+' stays whole.
TEST(KnownKindsTest, KnowsKindsWholeAndByPart) {
  const KnownKindSet known(std::vector<KnownKind>{
      {"accepted: number: leading zero", "", 1},
      {"writer: string: invalid UTF-8 rewritten", "", 2},
      {"accepted: string: invalid UTF-8 (overlong form) + value: string: differs", "", 3},
      {"threw: a+b", "", 4},
      {"crashed: SIGSEGV (strict,legacy)", "", 5},
  });
  const std::string zero = "accepted: number: leading zero";
  const std::string writer = "writer: string: invalid UTF-8 rewritten";
  struct Row {
    std::string kind;
    bool whole;
    bool byPart;
  };
  const Row rows[] = {
      {zero, true, true},
      {zero + " + " + writer, false, true},
      {writer + " + " + zero, false, true},
      {"accepted: string: invalid UTF-8 (overlong form) + value: string: differs", true, true},
      {"accepted: string: invalid UTF-8 (overlong form)", false, true},
      {"accepted: string: invalid UTF-8 (overlong form) + " + writer, false, true},
      {zero + " + accepted: string: invalid UTF-8 (overlong form) + " + writer, false, true},
      {"threw: a+b + " + zero, false, true},
      {zero + " + accepted: comment", false, false},
      {"accepted: number: leading", false, false},
      {zero + " + ", false, false},
      {zero + "+" + writer, false, false},
      {"threw: a", false, false},
      {"crashed: SIGSEGV (strict)", false, false},
      {"", false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(known.knowsWhole(row.kind), row.whole) << row.kind;
    EXPECT_EQ(known.knowsByPart(row.kind), row.byPart) << row.kind;
  }
  EXPECT_TRUE(KnownKindSet().empty());
  EXPECT_FALSE(KnownKindSet().knowsByPart(zero));
}

} // namespace
} // namespace conformance
