// Cases at positions 22 to 27 of the suite's registration order: static
// strings, comments, embedded zero bytes, special floats and writer precision.
#include "case_groups.h"
#include "value_fixture.h"

#include <limits>
#include <string>

CASE_FIXTURE(ValueTest, StaticString) {
  char mutant[] = "hello";
  // The StaticString keeps the address of mutant while the std::string copies its characters, so
  // mutant must outlive ss and every value built from ss. The overwrite has to follow both
  // constructions to show the difference: ss then reads "hallo" and regular still reads "hello".
  Json::StaticString ss(mutant);
  std::string regular(mutant);
  mutant[1] = 'a';
  CHECK_STRING_EQUAL("hallo", ss.c_str());
  CHECK_STRING_EQUAL("hello", regular.c_str());
  {
    Json::Value root;
    // Assigning a StaticString stores the pointer without duplicating the text.
    root["top"] = ss;
    CHECK_STRING_EQUAL("hallo", root["top"].asString());
    // The value refers to mutant's characters, so it sees the overwrite.
    mutant[1] = 'u';
    CHECK_STRING_EQUAL("hullo", root["top"].asString());
  }
  {
    Json::Value root;
    // A std::string is copied into the value, which then owns its characters and has no tie to
    // mutant.
    root["top"] = regular;
    CHECK_STRING_EQUAL("hello", root["top"].asString());
    mutant[1] = 'u';
    CHECK_STRING_EQUAL("hello", root["top"].asString());
  }
}

CASE_FIXTURE(ValueTest, CommentBefore) {
  Json::Value val;
  // The text brings its own // because the library stores and writes a comment as given.
  val.setComment(std::string("// this comment should appear before"),
                 Json::commentBefore);
  Json::StreamWriterBuilder wbuilder;
  // With the style "None" the writer would leave comments out, and the first two expectations
  // below would fail.
  wbuilder.settings_["commentStyle"] = Json::Value("All");
  {
    // writeString puts the comment on its own line before the value and ends without a newline.
    // toStyledString adds a newline before the comment and another after the value, which is why
    // exp2 wraps the same text.
    char const expected[] = "// this comment should appear before\nnull";
    std::string result = Json::writeString(wbuilder, val);
    std::string res2 = val.toStyledString();
    std::string exp2 = "\n";
    exp2 += expected;
    exp2 += "\n";
    CHECK_STRING_EQUAL(expected, result);
    CHECK_STRING_EQUAL(exp2, res2);
  }
  // Comments belong to the value, not to its payload: they stay put.
  Json::Value other("hello");
  val.swapPayload(other);
  {
    char const expected[] = "// this comment should appear before\n\"hello\"";
    std::string result = Json::writeString(wbuilder, val);
    std::string res2 = val.toStyledString();
    std::string exp2 = "\n";
    exp2 += expected;
    exp2 += "\n";
    CHECK_STRING_EQUAL(expected, result);
    CHECK_STRING_EQUAL(exp2, res2);
    // other received the null payload but not the comment, so its styled text is the bare value
    // and a newline.
    CHECK_STRING_EQUAL("null\n", other.toStyledString());
  }
  // Assignment replaces the comments along with the content.
  val = Json::Value("hello");
  {
    char const expected[] = "\"hello\"";
    std::string result = Json::writeString(wbuilder, val);
    std::string res2 = val.toStyledString();
    // The leading newline of the styled form belongs to the comment; with no comment left, only
    // the final one remains.
    std::string exp2 = "";
    exp2 += expected;
    exp2 += "\n";
    CHECK_STRING_EQUAL(expected, result);
    CHECK_STRING_EQUAL(exp2, res2);
  }
}

CASE_FIXTURE(ValueTest, zeroes) {
  char const cstr[] = "h\0i";
  std::string binary(cstr, sizeof(cstr)); // the trailing NUL too
  // The bytes are 'h', zero, 'i' and the closing zero, 4 in all. Built from the pointer alone, the
  // string would stop at the first zero with length 1, and the checks below would no longer cover
  // embedded zeroes.
  CHECK_EQUAL(4U, binary.length());
  {
    Json::Value root;
    root = binary;
    CHECK_STRING_EQUAL(binary, root.asString());
  }
  {
    char const top[] = "top";
    Json::Value root;
    root[top] = binary;
    Json::Value removed;
    CHECK_STRING_EQUAL(binary, root[top].asString());
    // The key is passed as a begin and end pointer. sizeof(top) is 4, so subtracting 1 leaves the
    // three letters; with the terminating zero included, the key would not match.
    bool did = root.removeMember(top, top + sizeof(top) - 1, &removed);
    CHECK_TRUE(did);
    CHECK_STRING_EQUAL(binary, removed.asString());
    // A second removal finds no member: it returns false and leaves removed as the first call
    // filled it.
    did = root.removeMember(top, top + sizeof(top) - 1, &removed);
    CHECK_TRUE(!did);
    CHECK_STRING_EQUAL(binary, removed.asString());
  }
}

CASE_FIXTURE(ValueTest, zeroesInKeys) {
  char const cstr[] = "h\0i";
  std::string binary(cstr, sizeof(cstr)); // the trailing NUL too
  CHECK_EQUAL(4U, binary.length());
  Json::Value root;
  root[binary] = Json::Value("there");
  CHECK_STRING_EQUAL("there", root[binary].asString());
  // A key cut at its first zero would be stored as "h", and this check would then fail.
  CHECK_TRUE(!root.isMember("h"));
  CHECK_TRUE(root.isMember(binary));
  CHECK_STRING_EQUAL("there",
                     root.get(binary, Json::Value::nullRef).asString());
  Json::Value removed;
  // Both ends of the range come from the string's own length, so the zeroes inside the key do not
  // shorten it.
  bool did = root.removeMember(binary.data(),
                               binary.data() + binary.length(), &removed);
  CHECK_TRUE(did);
  CHECK_STRING_EQUAL("there", removed.asString());
  did = root.removeMember(binary.data(), binary.data() + binary.length(),
                          &removed);
  CHECK_TRUE(!did);
  CHECK_STRING_EQUAL("there", removed.asString());
  CHECK_TRUE(!root.isMember(binary));
  // With the key gone, get falls back to the null value passed as its default, which asString
  // accepts.
  CHECK_STRING_EQUAL("", root.get(binary, Json::Value::nullRef).asString());
}

CASE_FIXTURE(ValueTest, specialFloats) {
  Json::StreamWriterBuilder b;
  // JSON has no literals for NaN or the infinities. Without this setting the writer puts null for
  // NaN and out-of-range numbers such as 1e+9999 for infinity.
  b.settings_["useSpecialFloats"] = Json::Value(true);

  // The check compares written text, since a NaN is not equal even to itself.
  Json::Value v(std::numeric_limits<double>::quiet_NaN());
  std::string expected = "NaN";
  std::string result = Json::writeString(b, v);
  CHECK_STRING_EQUAL(expected, result);

  v = Json::Value(std::numeric_limits<double>::infinity());
  expected = "Infinity";
  result = Json::writeString(b, v);
  CHECK_STRING_EQUAL(expected, result);

  v = Json::Value(-std::numeric_limits<double>::infinity());
  expected = "-Infinity";
  result = Json::writeString(b, v);
  CHECK_STRING_EQUAL(expected, result);
}

CASE_FIXTURE(ValueTest, precision) {
  // writeString creates a new writer from b on each call, so a changed setting applies to the next
  // call.
  Json::StreamWriterBuilder b;

  // Precision counts significant digits by default, not decimals: 33.3333... keeps two digits
  // before the point and three after it.
  b.settings_["precision"] = Json::Value(5);
  Json::Value v(100.0 / 3);
  std::string expected = "33.333";
  std::string result = Json::writeString(b, v);
  CHECK_STRING_EQUAL(expected, result);

  // Fewer digits than the limit are written as they are, without padding zeroes.
  v = Json::Value(0.25);
  expected = "0.25";
  result = Json::writeString(b, v);
  CHECK_STRING_EQUAL(expected, result);

  // The leading zero is not significant, so five digits give 0.25634 followed by 56, which rounds
  // up to 0.25635.
  v = Json::Value(0.2563456);
  expected = "0.25635";
  result = Json::writeString(b, v);
  CHECK_STRING_EQUAL(expected, result);

  // The same value again, rounded to one significant digit.
  b.settings_["precision"] = Json::Value(1);
  expected = "0.3";
  result = Json::writeString(b, v);
  CHECK_STRING_EQUAL(expected, result);

  // 13 digits before the point and 4 after it use up exactly 17.
  b.settings_["precision"] = Json::Value(17);
  v = Json::Value(1234857476305.2563);
  expected = "1234857476305.2563";
  result = Json::writeString(b, v);
  CHECK_STRING_EQUAL(expected, result);

  // More digits than a double holds: still at most 17 significant ones.
  b.settings_["precision"] = Json::Value(24);
  v = Json::Value(0.25634569487374054);
  expected = "0.25634569487374054";
  result = Json::writeString(b, v);
  CHECK_STRING_EQUAL(expected, result);
}

// These registrations fill positions 22 to 27 in the order written.
void registerValueContentCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, ValueTest, StaticString);
  REGISTER_CASE(runner, ValueTest, CommentBefore);
  REGISTER_CASE(runner, ValueTest, zeroes);
  REGISTER_CASE(runner, ValueTest, zeroesInKeys);
  REGISTER_CASE(runner, ValueTest, specialFloats);
  REGISTER_CASE(runner, ValueTest, precision);
}
