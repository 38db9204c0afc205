// The comparison of jsoncpp's value with a peer's: which pairs are the
// same, and for the others the path and the words of the first difference;
// the digests, the texts, and the trees of jsoncpp and simdjson made into
// the model.
#include "peer_values.h"
#include "peers/peer_comparison.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <simdjson.h>

#include <memory>
#include <string>
#include <vector>

namespace conformance {
namespace {

PeerValue number(NumberForm form, const char* text) {
  PeerValue value;
  value.type_ = ValueType::Number;
  value.numberForm_ = form;
  value.text_ = text;
  return value;
}
PeerValue I(const char* text) { return number(NumberForm::Integer, text); }
PeerValue D(const char* text) { return number(NumberForm::Double, text); }
PeerValue T(const char* text) { return number(NumberForm::BigText, text); }
PeerValue O(const char* text) { return number(NumberForm::Overflow, text); }
PeerValue S(std::string bytes) {
  PeerValue value;
  value.type_ = ValueType::String;
  value.text_ = std::move(bytes);
  return value;
}
PeerValue Lit(ValueType type) {
  PeerValue value;
  value.type_ = type;
  return value;
}
PeerValue A(std::vector<PeerValue> elements) {
  PeerValue value = Lit(ValueType::Array);
  value.elements_ = std::move(elements);
  return value;
}
PeerValue Obj(std::vector<std::pair<std::string, PeerValue>> members) {
  PeerValue value = Lit(ValueType::Object);
  value.members_ = std::move(members);
  return value;
}
PeerValue Cut(ValueType type) {
  PeerValue value = Lit(type);
  value.cut_ = true;
  return value;
}

struct ComparisonCase {
  const char* name;
  PeerValue library;
  PeerValue peer;
  DuplicateNames duplicates;
  const char* path;        // nullptr: the same
  const char* difference;
};

constexpr auto First = DuplicateNames::KeepsFirst;
constexpr auto Last = DuplicateNames::KeepsLast;
constexpr auto All = DuplicateNames::KeepsAll;

const std::vector<ComparisonCase>& comparisonCases() {
  static const std::vector<ComparisonCase> cases = {
      {"integer and double of one value", I("100"), D("100"), Last, nullptr, ""},
      {"doubles by bits", D("0.1"), D("0.1"), Last, nullptr, ""},
      {"big text exactly a double", D("1e+300"),
       T("1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160"),
       Last, nullptr, ""},
      {"big text of an integer", I("18446744073709551615"),
       T("18446744073709551615.000"), Last, nullptr, ""},
      {"two overflows", O("1e400"), O("too big"), Last, nullptr, ""},
      {"infinities", D("inf"), D("inf"), Last, nullptr, ""},
      {"zero and minus zero", I("0"), D("-0"), Last, "",
       "number: jsoncpp reads an integer, cjson a double"},
      {"doubles apart", D("0.1"), D("0.10000000000000002"), Last, "",
       "number: other value"},
      {"2^64 saturated", D("18446744073709551616"), I("18446744073709551615"),
       Last, "", "number beyond 2^64: jsoncpp reads a double, cjson an integer"},
      {"2^63 as a double", I("9223372036854775808"), D("9223372036854775808"),
       Last, nullptr, ""},
      {"2^63 overflowed", I("9223372036854775808"), O("9223372036854775808"),
       Last, "", "number beyond 2^63: jsoncpp reads an integer, cjson an overflow"},
      {"below -2^63", D("-9223372036854775808"), I("-9223372036854775808"),
       Last, nullptr, ""},
      {"past a double", O("1e400"), D("inf"), Last, "",
       "number beyond a double: jsoncpp reads an overflow, cjson infinity"},
      {"below a double", T("1e-400"), D("0"), Last, "",
       "number below a double: jsoncpp reads its text, cjson a double"},
      {"zeros of two signs", D("0"), D("-0"), Last, "", "number: other value"},
      {"an integer and a fraction", I("1"), D("1.5"), Last, "",
       "number: jsoncpp reads an integer, cjson a double"},
      {"int64 and uint64", I("9223372036854775808"), I("9223372036854775807"), Last, "",
       "number beyond 2^63: other value"},
      {"a double below -2^63", D("-1e+19"), I("-9223372036854775808"), Last, "",
       "number below -2^63: jsoncpp reads a double, cjson an integer"},
      {"a double past -2^64", D("-2e+19"), I("-9223372036854775808"), Last, "",
       "number beyond 2^64: jsoncpp reads a double, cjson an integer"},
      {"big text apart", T("1.5"), T("1.50000000000000000000001"), Last, "",
       "number: other value"},
      {"type", I("1"), S("1"), Last, "", "type: number read as string"},
      {"booleans", Lit(ValueType::True), Lit(ValueType::False), Last, "",
       "boolean: other value"},
      {"string bytes", A({S(std::string("a\0b", 3))}), A({S("a")}), Last, "/0",
       "string: other bytes"},
      {"array length", A({I("1")}), A({I("1"), I("2")}), Last, "",
       "array: other length"},
      {"first difference wins", A({I("1"), S("x")}), A({I("2"), I("3")}), Last,
       "/0", "number: other value"},
      {"member missing", Obj({{"a", I("1")}, {"b", I("2")}}),
       Obj({{"a", I("1")}}), Last, "/b", "object: member missing"},
      {"extra member", Obj({{"a", I("1")}}),
       Obj({{"a", I("1")}, {"c/~", I("2")}}), Last, "/c~1~0",
       "object: extra member"},
      {"order of members does not matter",
       Obj({{"a", I("1")}, {"b", I("2")}}), Obj({{"b", I("2")}, {"a", I("1")}}),
       Last, nullptr, ""},
      {"duplicate, peer keeps the first", Obj({{"a", I("2")}}),
       Obj({{"a", I("1")}, {"a", I("2")}}), All, "/a",
       "duplicate name: jsoncpp keeps the last, cjson keeps all (finds the first)"},
      {"duplicate, peer keeps the last too", Obj({{"a", I("2")}}),
       Obj({{"a", I("1")}, {"a", I("2")}}), Last, nullptr, ""},
      {"duplicate of equal values", Obj({{"a", I("1")}}),
       Obj({{"a", I("1")}, {"a", D("1")}}), First, nullptr, ""},
      {"duplicate, neither value", Obj({{"a", I("3")}}),
       Obj({{"a", I("1")}, {"a", I("2")}}), First, "/a", "number: other value"},
      // The peer finds the first "a"; the difference is in the last,
      // which jsoncpp keeps, not in which member each gives.
      {"duplicate, the kept member differs inside", Obj({{"a", A({I("1")})}}),
       Obj({{"a", I("0")}, {"a", A({I("2")})}}), All, "/a/0", "number: other value"},
      {"nested path", Obj({{"x", A({Obj({{"", S("p")}})})}}),
       Obj({{"x", A({Obj({{"", S("q")}})})}}), Last, "/x/0/",
       "string: other bytes"},
      {"cut is the same as its type", A({Cut(ValueType::Array)}),
       A({A({I("1")})}), Last, nullptr, ""},
      {"cut of another type", A({Cut(ValueType::Array)}),
       A({Obj({})}), Last, "/0", "type: array read as object"},
  };
  return cases;
}

// json-c and cJSON end a name at "\u0000": {"":4,"\u0000":""} reads as
// {"":""}, which is a cut name, not a string where jsoncpp has a number.
TEST(PeerComparisonTest, ANameCutAtAZeroByteIsTheDifference) {
  const std::string zero(1, '\0');
  const PeerValueDifference difference = comparePeerValues(
      Obj({{"", I("4")}, {zero, S("")}}), Obj({{"", S("")}}), "json-c", Last);
  EXPECT_FALSE(difference.same_);
  EXPECT_EQ(difference.path_, "/" + zero);
  EXPECT_EQ(difference.difference_, "object: name cut at a zero byte");
}

TEST(PeerComparisonTest, SaysTheFirstDifferenceInKindWords) {
  for (const ComparisonCase& c : comparisonCases()) {
    const PeerValueDifference difference =
        comparePeerValues(c.library, c.peer, "cjson", c.duplicates);
    EXPECT_EQ(difference.same_, c.path == nullptr) << c.name;
    if (!c.path) {
      EXPECT_TRUE(difference.difference_.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(difference.path_, c.path) << c.name;
    EXPECT_EQ(difference.difference_, c.difference) << c.name;
    std::string why;
    for (char byte : difference.difference_)
      EXPECT_TRUE(byte >= 0x20 && byte < 0x7f && byte != '#') << c.name;
  }
}

TEST(PeerComparisonTest, ShowsBothValuesOfADifference) {
  const PeerValueDifference difference = comparePeerValues(
      Obj({{"a", A({I("1"), S("x\"\n")})}}), Obj({{"a", A({I("1")})}}), "yajl",
      DuplicateNames::KeepsAll);
  EXPECT_EQ(difference.path_, "/a");
  EXPECT_EQ(difference.libraryText_, R"([1,"x\"\n"])");
  EXPECT_EQ(difference.peerText_, "[1]");
}

TEST(PeerComparisonTest, DigestsValuesAsTheirUsersSeeThem) {
  const auto digest = [](const PeerValue& value, DuplicateNames duplicates) {
    return valueDigest(value, duplicates);
  };
  EXPECT_EQ(digest(A({I("100")}), Last), digest(A({D("100")}), Last));
  EXPECT_EQ(digest(T("1e2"), Last), digest(I("100"), Last));
  EXPECT_NE(digest(I("0"), Last), digest(D("-0"), Last));
  EXPECT_NE(digest(A({I("1"), I("2")}), Last), digest(A({I("2"), I("1")}), Last));
  EXPECT_EQ(digest(Obj({{"a", I("1")}, {"b", I("2")}}), Last),
            digest(Obj({{"b", I("2")}, {"a", I("1")}}), Last));
  const PeerValue repeated = Obj({{"a", I("1")}, {"a", I("2")}});
  EXPECT_EQ(digest(repeated, First), digest(Obj({{"a", I("1")}}), Last));
  EXPECT_EQ(digest(repeated, All), digest(Obj({{"a", I("1")}}), Last));
  EXPECT_EQ(digest(repeated, Last), digest(Obj({{"a", I("2")}}), Last));
  EXPECT_NE(digest(S("1"), Last), digest(I("1"), Last));
  EXPECT_NE(digest(A({S("ab"), S("c")}), Last), digest(A({S("a"), S("bc")}), Last));
  EXPECT_NE(digest(A({}), Last), digest(Obj({}), Last));
}

TEST(PeerComparisonTest, TextIsJsonCutAtTheLimit) {
  const PeerValue value =
      Obj({{"k", A({Lit(ValueType::Null), D("-0"), S(std::string("a\0\x7f\xff", 4))})}});
  EXPECT_EQ(valueText(value, 100), "{\"k\":[null,-0,\"a\\u0000\\u007f\xff\"]}");
  EXPECT_EQ(valueText(value, 10), "{\"k\":[n...");
  EXPECT_EQ(valueText(A({Cut(ValueType::Object)}), 100), "[{...}]");
  std::vector<PeerValue> many(100000, I("12345"));
  EXPECT_EQ(valueText(A(many), 20).size(), 20u);
}

TEST(PeerComparisonTest, JsoncppsTreeInTheModel) {
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  const std::string document =
      R"({"b":[1,-2,2.5,-0.0,1.0,18446744073709551615,1e300,"x\u0000y",true,false,null],"a":{}})";
  Json::Value tree;
  std::string errors;
  ASSERT_TRUE(reader->parse(document.data(), document.data() + document.size(),
                            &tree, &errors));
  // Members in jsoncpp's order, by name; 1.0 stays a double.
  EXPECT_EQ(notation(libraryPeerValue(tree)),
            R"({"a":{},"b":[i:1,i:-2,d:2.5,d:-0,d:1,i:18446744073709551615,)"
            R"(d:1e+300,"x\x00y",true,false,null]})");
}

TEST(PeerComparisonTest, SimdjsonsTreeInTheModel) {
  simdjson::dom::parser parser;
  const simdjson::padded_string document(std::string(
      R"({"b":[1,-2,2.5,-0.0,18446744073709551615,"x\u0000y",true,null],"a":{},"b":0})"));
  simdjson::dom::element root;
  ASSERT_EQ(parser.parse(document).get(root), simdjson::SUCCESS);
  // Members in document order, every one of a repeated name.
  EXPECT_EQ(notation(referencePeerValue(root)),
            R"({"b":[i:1,i:-2,d:2.5,d:-0,i:18446744073709551615,"x\x00y",true,null],)"
            R"("a":{},"b":i:0})");
}

TEST(PeerComparisonTest, DeepTreesAreCutAndCompareWithoutDeepRecursion) {
  // 3000 levels made by hand: jsoncpp's reader stops at 1000.
  Json::Value root(Json::arrayValue);
  Json::Value* at = &root;
  for (int i = 0; i < 3000; ++i) at = &at->append(Json::Value(Json::arrayValue));
  const PeerValue library = libraryPeerValue(root);
  std::size_t depth = 1;
  const PeerValue* level = &library;
  while (!level->cut_ && !level->elements_.empty()) {
    level = &level->elements_.front();
    ++depth;
  }
  EXPECT_TRUE(level->cut_);
  EXPECT_EQ(depth, kMaxPeerValueDepth + 1);
  EXPECT_TRUE(comparePeerValues(library, library, "yajl", DuplicateNames::KeepsAll).same_);
  EXPECT_EQ(valueDigest(library, DuplicateNames::KeepsLast),
            valueDigest(library, DuplicateNames::KeepsLast));
}

} // namespace
} // namespace conformance
