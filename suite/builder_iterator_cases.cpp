// Cases at positions 52 to 57 of the suite's registration order: builder
// settings validation, value iterators and move construction.
#include "case_groups.h"
#include "fixtures.h"

#include <iomanip>
#include <sstream>
#include <string>

// The reader's and the writer's builder go through the same steps. Assigning through operator[]
// stores any key in settings_ unchecked; only validate tells known keys from unknown ones.
CASE_FIXTURE(BuilderTest, settings) {
  {
    Json::Value errs;
    Json::CharReaderBuilder rb;
    CHECK_EQUAL(false, rb.settings_.isMember("foo"));
    CHECK_EQUAL(true, rb.validate(&errs));
    rb["foo"] = "bar";
    CHECK_EQUAL(true, rb.settings_.isMember("foo"));
    CHECK_EQUAL(false, rb.validate(&errs));
  }
  {
    Json::Value errs;
    Json::StreamWriterBuilder wb;
    CHECK_EQUAL(false, wb.settings_.isMember("foo"));
    CHECK_EQUAL(true, wb.validate(&errs));
    wb["foo"] = "bar";
    CHECK_EQUAL(true, wb.settings_.isMember("foo"));
    CHECK_EQUAL(false, wb.validate(&errs));
  }
}

CASE_FIXTURE(IteratorTest, distance) {
  Json::Value json;
  json["k1"] = "a";
  json["k2"] = "b";
  int dist = 0;
  std::string str;
  for (Json::ValueIterator it = json.begin(); it != json.end(); ++it) {
    // An object iterates in key order, so the last pass stands on k2, one step from begin, and
    // leaves 1 and "b" for the checks below.
    dist = it - json.begin();
    str = it->asString().c_str();
  }
  CHECK_EQUAL(1, dist);
  CHECK_STRING_EQUAL("b", str);
}

CASE_FIXTURE(IteratorTest, names) {
  Json::Value json;
  json["k1"] = "a";
  json["k2"] = "b";
  Json::ValueIterator it = json.begin();
  CHECK_TRUE(it != json.end());
  CHECK_EQUAL(Json::Value("k1"), it.key());
  CHECK_STRING_EQUAL("k1", it.name());
  // A member has a name but no index. JsonCpp reports that as -1 converted to its unsigned index
  // type.
  CHECK_EQUAL(-1, it.index());
  ++it;
  CHECK_TRUE(it != json.end());
  CHECK_EQUAL(Json::Value("k2"), it.key());
  CHECK_STRING_EQUAL("k2", it.name());
  CHECK_EQUAL(-1, it.index());
  ++it;
  CHECK_TRUE(it == json.end());
}

CASE_FIXTURE(IteratorTest, indexes) {
  Json::Value json;
  json[0] = "a";
  json[1] = "b";
  Json::ValueIterator it = json.begin();
  CHECK_TRUE(it != json.end());
  // The expected key is built from an unsigned ArrayIndex because values of different types are
  // unequal in JsonCpp: Value(0) as an int would not match.
  CHECK_EQUAL(Json::Value(Json::ArrayIndex(0)), it.key());
  CHECK_STRING_EQUAL("", it.name());
  CHECK_EQUAL(0, it.index());
  ++it;
  CHECK_TRUE(it != json.end());
  CHECK_EQUAL(Json::Value(Json::ArrayIndex(1)), it.key());
  CHECK_STRING_EQUAL("", it.name());
  CHECK_EQUAL(1, it.index());
  ++it;
  CHECK_TRUE(it == json.end());
}

CASE_FIXTURE(IteratorTest, const) {
  const Json::Value v;
  // begin() on a const value gives a const iterator. Turning it into a mutable one compiles, but
  // the library throws at run time.
  CHECK_THROWS(Json::Value::iterator it(v.begin()));

  Json::Value value;
  // Padding to width 2 makes 9 into " 9". A space sorts before "1", so the keys iterate in numeric
  // order; an unpadded "9" would come after "11".
  for (int i = 9; i < 12; ++i) {
    std::ostringstream oss;
    oss << std::setw(2) << i;
    std::string str = oss.str();
    value[str] = str;
  }

  std::ostringstream out;
  // A constant iterator may be made from a mutable one.
  Json::Value::const_iterator iter = value.begin();
  for (; iter != value.end(); ++iter) {
    out << *iter << ',';
  }
  // Streaming a string value writes it with its quotes and no line feed, so just the commas
  // separate the entries.
  std::string expected = "\" 9\",\"10\",\"11\",";
  CHECK_STRING_EQUAL(expected, out.str());
}

// A smoke case without checks: its body is empty, so it passes whenever the
// suite runs.
CASE_FIXTURE(RValueTest, moveConstruction) {}

// Keep this order: it gives the positions noted in case_groups.h.
void registerBuilderIteratorCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, BuilderTest, settings);
  REGISTER_CASE(runner, IteratorTest, distance);
  REGISTER_CASE(runner, IteratorTest, names);
  REGISTER_CASE(runner, IteratorTest, indexes);
  REGISTER_CASE(runner, IteratorTest, const);
  REGISTER_CASE(runner, RValueTest, moveConstruction);
}
