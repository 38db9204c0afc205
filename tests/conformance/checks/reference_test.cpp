// The reference's verdicts, and the comparison of library trees with its
// trees: library trees read by jsoncpp as the runner reads them (rfc8259
// profile), then changed by hand in one place, since the installed library
// agrees with the reference on these documents.
#include "checks/reference_parser.h"
#include "checks/value_comparison.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using conformance::ReferenceOutcome;
using conformance::ReferenceParser;
using conformance::ValueComparison;
using conformance::ValueOutcome;

std::string nested(int depth, const std::string& inside) {
  return std::string(depth, '[') + inside + std::string(depth, ']');
}

// The library's tree of the bytes under the runner's rfc8259 profile.
Json::Value libraryTree(const std::string& bytes) {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder.settings_["strictRoot"] = false;
  builder.settings_["rejectDupKeys"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value tree;
  std::string errors;
  EXPECT_TRUE(reader->parse(bytes.data(), bytes.data() + bytes.size(), &tree,
                            &errors))
      << bytes << ": " << errors;
  return tree;
}

ValueComparison compare(ReferenceParser& parser, const std::string& bytes,
                        const Json::Value& library) {
  EXPECT_EQ(parser.parse(bytes).outcome_, ReferenceOutcome::Accepted) << bytes;
  return conformance::compareWithReference(parser, library);
}

TEST(ReferenceVerdict, AcceptsRejectsAndSeparatesLimits) {
  struct Case {
    std::string bytes_;
    ReferenceOutcome outcome_;
  };
  const Case cases[] = {
      {"[1,\"a\",{}]", ReferenceOutcome::Accepted},
      {"-0", ReferenceOutcome::Accepted},
      {"1e-400", ReferenceOutcome::Accepted},  // underflow is no limit
      {"18446744073709551615", ReferenceOutcome::Accepted},
      {"-9223372036854775808", ReferenceOutcome::Accepted},
      // Depth counts values, the top one being 1: at most 1024.
      {nested(1023, "1"), ReferenceOutcome::Accepted},
      {nested(1024, ""), ReferenceOutcome::Accepted},
      {"\"\x7f\"", ReferenceOutcome::Accepted},
      {"", ReferenceOutcome::Rejected},
      {"[1,]", ReferenceOutcome::Rejected},
      {"01", ReferenceOutcome::Rejected},
      {"\xef\xbb\xbf" "1", ReferenceOutcome::Rejected},
      {std::string("1\0", 2), ReferenceOutcome::Rejected},
      {std::string("[1]\0", 4), ReferenceOutcome::Rejected},
      {std::string("\"a\0b\"", 5), ReferenceOutcome::Rejected},
      {"\"\\ud800\"", ReferenceOutcome::Rejected},
      {"\"\xff\"", ReferenceOutcome::Rejected},
      {"\"\xc0\xaf\"", ReferenceOutcome::Rejected},
      // Limits: valid RFC 8259 texts the reference cannot hold.
      {nested(1024, "1"), ReferenceOutcome::Limit},
      {nested(2000, ""), ReferenceOutcome::Limit},
      {"18446744073709551616", ReferenceOutcome::Limit},
      {"-9223372036854775809", ReferenceOutcome::Limit},
      {"[1" + std::string(40, '0') + "]", ReferenceOutcome::Limit},
      {"1e400", ReferenceOutcome::Limit},
      {"{\"a\":-1.5E+999}", ReferenceOutcome::Limit},
      // The same refusals on texts that are not valid: no limit hides them.
      {nested(2000, "01"), ReferenceOutcome::Rejected},
      {"[1e400,01]", ReferenceOutcome::Rejected},
      {"[1e400,\"\\ud800\"]", ReferenceOutcome::Rejected},
      {"[18446744073709551616,]", ReferenceOutcome::Rejected},
  };
  ReferenceParser parser;
  for (const Case& c : cases) {
    const conformance::ReferenceVerdict verdict = parser.parse(c.bytes_);
    EXPECT_EQ(verdict.outcome_, c.outcome_) << c.bytes_.substr(0, 60);
    EXPECT_EQ(verdict.detail_.empty(),
              c.outcome_ == ReferenceOutcome::Accepted)
        << c.bytes_.substr(0, 60) << ": " << verdict.detail_;
    EXPECT_EQ(parser.hasTree(), c.outcome_ == ReferenceOutcome::Accepted);
  }
}

TEST(ReferenceVerdict, ReusedBufferHoldsNothingOfTheLastDocument) {
  ReferenceParser parser;
  EXPECT_EQ(parser.parse("[1,2,3,4,5,6,7,8,9]").outcome_,
            ReferenceOutcome::Accepted);
  EXPECT_EQ(parser.parse("[1").outcome_, ReferenceOutcome::Rejected);
  EXPECT_EQ(parser.parse("1234567890").outcome_, ReferenceOutcome::Accepted);
  EXPECT_EQ(parser.parse("7").outcome_, ReferenceOutcome::Accepted);
  EXPECT_EQ(parser.tree().get_int64().value_unsafe(), 7);
  // No comparison after a refusal, even with an earlier tree.
  EXPECT_EQ(parser.parse("[").outcome_, ReferenceOutcome::Rejected);
  EXPECT_EQ(conformance::compareWithReference(parser, Json::Value(7)).outcome_,
            ValueOutcome::NotRun);
}

TEST(ValueComparison, SameValuesAsTheLibraryReadsThem) {
  const std::string documents[] = {
      "-0", "-0.0", "1E2", "0.1", "5e-324", "1e-400", "-1e-400",
      "2.2250738585072011e-308", "9007199254740993",
      "18446744073709551615", "9223372036854775808", "-9223372036854775808",
      "\"a\\u0000b\"", "\"\\ud83d\\ude00\\u00e9\xc3\xa9\"", "[]", "{}",
      "{\"b\":1,\"a\":2,\"\xc3\xa9\":3,\"\":4,\"a\\u0000\":5}",
      "{\"a\":1,\"b\":0,\"a\":3}", "{\"a\":{\"x\":1},\"a\":{\"y\":[2]}}",
      "{\"a\":[{\"b\":[1,\"x\",null,true,false,{}]}],\"c\":{\"d\":[[]]}}",
      nested(900, "{\"k\":[0.5]}"),
  };
  ReferenceParser parser;
  for (const std::string& document : documents) {
    const ValueComparison comparison =
        compare(parser, document, libraryTree(document));
    EXPECT_EQ(comparison.outcome_, ValueOutcome::Same)
        << document.substr(0, 60) << " at " << comparison.path_ << ": "
        << comparison.libraryValue_ << " vs " << comparison.referenceValue_;
  }
}

TEST(ValueComparison, SameValueInAnotherRepresentation) {
  struct Case {
    std::string bytes_;
    Json::Value library_;
  };
  const Case cases[] = {
      {"-0", Json::Value(-0.0)},   // integer zero; a real zero of any sign
      {"0", Json::Value(0.0)},
      {"1E2", Json::Value(100)},   // an exact integer for an integral real
      {"1E2", Json::Value(Json::UInt64(100))},
      {"-2.5e1", Json::Value(-25)},
      {"5", Json::Value(5.0)},     // an exact real for an integer
      {"9223372036854775808", Json::Value(9223372036854775808.0)},
  };
  ReferenceParser parser;
  for (const Case& c : cases)
    EXPECT_EQ(compare(parser, c.bytes_, c.library_).outcome_,
              ValueOutcome::Same)
        << c.bytes_;
}

TEST(ValueComparison, FirstDifferenceWithItsPathAndBothValues) {
  const std::string longText(300, 'x');
  std::string longChanged = longText;
  longChanged[250] = 'y';
  struct Case {
    std::string bytes_;
    std::function<void(Json::Value&)> change_;
    std::string path_;
    std::string library_;
    std::string reference_;
  };
  const Case cases[] = {
      // numbers
      {"{\"a\":[0.1]}",
       [](Json::Value& v) { v["a"][0] = std::nextafter(0.1, 1.0); }, "/a/0",
       "0.10000000000000002", "0.1"},
      {"[1.5]", [](Json::Value& v) { v[0] = 1; }, "/0", "1", "1.5"},
      {"[-0.0]", [](Json::Value& v) { v[0] = 0; }, "/0", "0", "-0.0"},
      {"[-0.0]", [](Json::Value& v) { v[0] = 0.0; }, "/0", "0.0", "-0.0"},
      {"[9007199254740993]", [](Json::Value& v) { v[0] = 9007199254740992.0; },
       "/0", "9007199254740992.0", "9007199254740993"},
      {"[9223372036854775807]",
       [](Json::Value& v) { v[0] = Json::Int64(9223372036854775806); }, "/0",
       "9223372036854775806", "9223372036854775807"},
      {"18446744073709551615",
       [](Json::Value& v) { v = 18446744073709551615.0; }, "",
       "18446744073709551616.0", "18446744073709551615"},
      {"-1", [](Json::Value& v) { v = Json::UInt64(18446744073709551615u); },
       "", "18446744073709551615", "-1"},
      // other scalars and kinds
      {"[true]", [](Json::Value& v) { v[0] = false; }, "/0", "false", "true"},
      {"[null]", [](Json::Value& v) { v[0] = false; }, "/0", "false", "null"},
      {"{\"a/b\":\"1\"}", [](Json::Value& v) { v["a/b"] = 1; }, "/a~1b",
       "number 1", "string \"1\""},
      {"{\"a\":[1,2,3]}",
       [](Json::Value& v) { v["a"] = Json::Value(Json::objectValue); }, "/a",
       "object of 0 members", "array of 3"},
      {"[{\"a\":1}]", [](Json::Value& v) { v[0] = Json::arrayValue; }, "/0",
       "array of 0", "object of 1 member"},
      // strings, byte for byte
      {"[\"a\\u0000b\"]", [](Json::Value& v) { v[0] = "ab"; }, "/0",
       "\"ab\"", std::string("\"a\0b\"", 5)},
      {"[\"" + longText + "\"]", [&](Json::Value& v) { v[0] = longChanged; },
       "/0", "...\"" + longChanged.substr(100) + "\" (300 bytes)",
       "...\"" + longText.substr(100) + "\" (300 bytes)"},
      // arrays
      {"[1,2]", [](Json::Value& v) { v.append(3); }, "/2", "3", "missing"},
      {"[[1,2]]", [](Json::Value& v) { v[0].resize(1); }, "/0/1", "missing",
       "2"},
      // objects: missing and extra members, names with any bytes
      {"{\"a\":1,\"b\":2}", [](Json::Value& v) { v.removeMember("b"); }, "/b",
       "missing", "2"},
      {"{\"a\":1}", [](Json::Value& v) { v["z~"] = true; }, "/z~0", "true",
       "missing"},
      {"{\"a\\u0000b\":1}",
       [](Json::Value& v) {
         const std::string name("a\0b", 3);
         v.removeMember(name.data(), name.data() + name.size(), nullptr);
         v["ab"] = 1;
       },
       std::string("/a\0b", 4), "missing", "1"},
      // the first difference in the reference's order, not the library's
      {"{\"b\":[1],\"a\":[2]}",
       [](Json::Value& v) {
         v["a"][0] = 3;
         v["b"][0] = 4;
       },
       "/b/0", "4", "1"},
      // a repeated name: the library's value against the last occurrence
      {"{\"a\":1,\"a\":2}", [](Json::Value& v) { v["a"] = 1; }, "/a", "1",
       "2"},
  };
  ReferenceParser parser;
  for (const Case& c : cases) {
    Json::Value library = libraryTree(c.bytes_);
    c.change_(library);
    const ValueComparison comparison = compare(parser, c.bytes_, library);
    EXPECT_EQ(comparison.outcome_, ValueOutcome::Differ) << c.bytes_;
    EXPECT_EQ(comparison.path_, c.path_) << c.bytes_;
    EXPECT_EQ(comparison.libraryValue_, c.library_) << c.bytes_;
    EXPECT_EQ(comparison.referenceValue_, c.reference_) << c.bytes_;
  }
}

} // namespace
