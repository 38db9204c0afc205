/*
 * Builds the fixed inputs of the observations and, with compact, the text form in which values are
 * shown. The tables are made anew on each call and returned by value, so nothing an observation
 * does to one reaches the next. allSamples joins the three smaller value tables with a few values
 * of its own, while documents stands apart as raw text for the readers. Labels end up in
 * observation names, so they should stay unique within a table.
 */
#include "samples.h"

#include <cstdint>
#include <limits>

namespace observer {

namespace {

// The items may be of mixed types, as each converts to Json::Value. Starting from arrayValue makes
// an empty list give [] and not null.
Json::Value arrayOf(std::initializer_list<Json::Value> items) {
  Json::Value array(Json::arrayValue);
  for (const auto& item : items) array.append(item);
  return array;
}

// Puts comments in all three placements: before and on the same line for the member a, before and
// after for the root.
Json::Value commented() {
  Json::Value value(Json::objectValue);
  value["a"] = 1;
  value["a"].setComment(std::string("// before a"), Json::commentBefore);
  value["a"].setComment(std::string("// after a"), Json::commentAfterOnSameLine);
  value["b"] = arrayOf({1, 2});
  value.setComment(std::string("/* root */"), Json::commentBefore);
  value.setComment(std::string("// end"), Json::commentAfter);
  return value;
}

// Gives an empty string when times is zero or negative.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

} // namespace

// The two 2^53+1 entries belong together: the double literal 9007199254740993.0 rounds to
// 9007199254740992, while the Int64 holds the number exactly, so a conversion through double shows
// up as a difference between them. The integer entries sit at the ends of their types' ranges, and
// NaN and the infinities have no form in standard JSON.
std::vector<Sample> numberSamples() {
  const double inf = std::numeric_limits<double>::infinity();
  return {
      {"int_0", Json::Value(0)},
      {"double_0.1", Json::Value(0.1)},
      {"double_1.5", Json::Value(1.5)},
      {"double_2.5", Json::Value(2.5)},
      {"double_3.0", Json::Value(3.0)},
      {"double_-0.0", Json::Value(-0.0)},
      {"double_123.456", Json::Value(123.456)},
      {"double_1e21", Json::Value(1e21)},
      {"double_1e300", Json::Value(1e300)},
      {"double_5e-324", Json::Value(5e-324)},
      {"double_max", Json::Value(std::numeric_limits<double>::max())},
      {"double_2^53+1", Json::Value(9007199254740993.0)},
      {"int64_2^53+1", Json::Value(Json::Int64(9007199254740993LL))},
      {"int_min", Json::Value(std::numeric_limits<Json::Int>::min())},
      {"int64_min", Json::Value(std::numeric_limits<Json::Int64>::min())},
      {"int64_max", Json::Value(std::numeric_limits<Json::Int64>::max())},
      {"uint64_max", Json::Value(std::numeric_limits<Json::UInt64>::max())},
      {"double_nan", Json::Value(std::numeric_limits<double>::quiet_NaN())},
      {"double_inf", Json::Value(inf)},
      {"double_-inf", Json::Value(-inf)},
  };
}

// string_nul is built with an explicit length of 3, since a plain literal would end at its NUL
// byte. The last four entries are not well-formed UTF-8, and show what the library does with bytes
// it cannot decode.
std::vector<Sample> stringSamples() {
  return {
      {"string_empty", Json::Value("")},
      {"string_escapes", Json::Value("q\"b\\s/")},
      {"string_whitespace", Json::Value("\t\n\r\b\f")},
      {"string_control", Json::Value("\x01\x1f\x7f")},
      {"string_nul", Json::Value(std::string("a\0b", 3))},
      {"string_latin", Json::Value("\xC3\xA9")},
      {"string_euro", Json::Value("\xE2\x82\xAC")},
      {"string_astral", Json::Value("\xF0\x9F\x98\x80")},
      {"string_u2028", Json::Value("\xE2\x80\xA8")},
      {"string_bad_ff", Json::Value("\xFF")},
      {"string_truncated", Json::Value("a\xC3")},
      {"string_overlong", Json::Value("\xC0\xAF")},
      {"string_surrogate", Json::Value("\xED\xA0\x80")},
  };
}

std::vector<Sample> containerSamples() {
  Json::Value object(Json::objectValue);
  // The keys are added out of alphabetical order, so the output tells the library's own ordering
  // from the order of insertion.
  object["z"] = 1;
  object["a"] = Json::Value(Json::arrayValue);
  object["m"] = Json::Value(Json::objectValue);
  object[""] = Json::nullValue;
  // Starts as [[[]],{}]; the next statement creates the missing k and j on the way, which gives
  // [[[]],{"k":{"j":[1,"x",true,null]}}].
  Json::Value nested = arrayOf({arrayOf({arrayOf({})}), Json::Value(Json::objectValue)});
  nested[1]["k"]["j"] = arrayOf({1, "x", true, Json::nullValue});
  Json::Value wide(Json::arrayValue);
  // Thirty numbers from 0 to 29000, 137 digits before any separators, for writers that break lines
  // by width.
  for (int i = 0; i < 30; ++i) wide.append(i * 1000);
  // Only two elements, but 80 characters together, so the length of the text and not the number of
  // items makes this array wide.
  Json::Value longStrings = arrayOf({repeated("x", 40), repeated("y", 40)});
  return {
      {"array_empty", Json::Value(Json::arrayValue)},
      {"object_empty", Json::Value(Json::objectValue)},
      {"array_numbers", arrayOf({1.5, 3.0, -0.0, 0.1})},
      {"array_nulls", arrayOf({Json::nullValue, 1, Json::nullValue})},
      {"object_keys", object},
      {"nested", nested},
      {"array_wide", wide},
      {"array_long_strings", longStrings},
  };
}

std::vector<Sample> allSamples() {
  std::vector<Sample> all = {{"null", Json::Value()},
                             {"true", Json::Value(true)},
                             {"false", Json::Value(false)}};
  // The braces copy the three tables into a temporary list that lives for the whole loop.
  for (auto list : {numberSamples(), stringSamples(), containerSamples()})
    all.insert(all.end(), list.begin(), list.end());
  all.push_back({"commented", commented()});
  return all;
}

// Most entries test one departure from plain JSON, so a changed outcome points at one rule. The
// two with raw NUL bytes give their length, 7 and 4, or the text would be cut at the NUL. Depths 9
// to 11 surround the stackLimit=10 setting, and 999 to 1001 surround the library's default limit
// of 1000. 18446744073709551616 is one more than a 64-bit unsigned integer can hold, and 1e400 is
// beyond the range of a double.
std::vector<Document> documents() {
  return {
      {"empty", ""},
      {"spaces", "  \n"},
      {"scalar_number", "42"},
      {"scalar_string", "\"s\""},
      {"object", "{\"a\":1,\"b\":[true,null]}"},
      {"trailing_comma_array", "[1,2,]"},
      {"trailing_comma_object", "{\"a\":1,}"},
      {"dropped_null", "[1,,2]"},
      {"single_quotes", "['a',{'k':'v'}]"},
      {"numeric_key", "{1:2}"},
      {"special_floats", "[NaN,Infinity,-Infinity]"},
      {"extra_text", "{} x"},
      {"two_values", "[1] [2]"},
      {"duplicate_names", "{\"a\":1,\"a\":2}"},
      {"line_comment", "// c\n[1]"},
      {"block_comment", "[1 /* c */, 2]"},
      {"comment_after", "[1] // c"},
      {"bom", "\xEF\xBB\xBF[1]"},
      {"nul_in_string", std::string("[\"a\0b\"]", 7)},
      {"nul_after", std::string("[1]\0", 4)},
      {"escaped_nul", "[\"a\\u0000b\"]"},
      {"raw_control", "[\"a\x01\"]"},
      {"lone_surrogate", "[\"\\ud800\"]"},
      {"surrogate_pair", "[\"\\ud83d\\ude00\"]"},
      {"invalid_utf8", "[\"\xFF\"]"},
      {"bad_escape", "[\"\\x\"]"},
      {"number_plus", "[+1]"},
      {"number_leading_zero", "[01]"},
      {"number_dot", "[1.]"},
      {"number_exponent", "[1e]"},
      {"number_-0", "[-0]"},
      {"number_big_exponent", "[1e400]"},
      {"number_tiny", "[1e-400]"},
      {"number_int64_max", "[9223372036854775807]"},
      {"number_int64_min", "[-9223372036854775808]"},
      {"number_uint64_max", "[18446744073709551615]"},
      {"number_past_uint64", "[18446744073709551616]"},
      {"number_2^53+1", "[9007199254740993]"},
      {"number_0.1", "[0.1]"},
      {"hex", "[0x10]"},
      {"depth_9", repeated("[", 9) + repeated("]", 9)},
      {"depth_10", repeated("[", 10) + repeated("]", 10)},
      {"depth_11", repeated("[", 11) + repeated("]", 11)},
      {"depth_999", repeated("[", 999) + repeated("]", 999)},
      {"depth_1000", repeated("[", 1000) + repeated("]", 1000)},
      {"depth_1001", repeated("[", 1001) + repeated("]", 1001)},
      {"unclosed", "[1,2"},
      {"missing_colon", "{\"a\" 1}"},
      {"bare_word", "[nul]"},
  };
}

// All settings but the indentation stay at the library's defaults. The reader and structure
// observations print values through this, so a change in the writer alters their lines too.
std::string compact(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

} // namespace observer
