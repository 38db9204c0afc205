// Json::Path and Json::PathArgument: resolving, resolving with a default and
// making nodes, with keys and indices written in the path or passed as
// arguments.
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <string>

namespace {

const char kDocument[] = R"({"a": {"b": [10, 20, {"c": "x"}]}, "k": true})";

} // namespace

CASE_FIXTURE(PathTest, resolvesKeysAndIndices) {
  const Json::Value root = api::fromJson(kDocument);
  struct Row {
    const char* name_;
    Json::Path path_;
    const char* expected_;
  };
  const Row rows[] = {
      {".", Json::Path("."), R"({"a":{"b":[10,20,{"c":"x"}]},"k":true})"},
      {".k", Json::Path(".k"), "true"},
      {".a.b[1]", Json::Path(".a.b[1]"), "20"},
      {".a.b[2].c", Json::Path(".a.b[2].c"), R"("x")"},
      {".% with a", Json::Path(".%", Json::PathArgument("a")),
       R"({"b":[10,20,{"c":"x"}]})"},
      {".a.%[%] with b, 0",
       Json::Path(".a.%[%]", Json::PathArgument(std::string("b")),
                  Json::PathArgument(0u)),
       "10"},
      {".a.b[%].% with 2, c",
       Json::Path(".a.b[%].%", Json::PathArgument(2u), Json::PathArgument("c")),
       R"("x")"},
  };
  for (const Row& row : rows)
    CHECK_STRING_EQUAL(api::labelled(row.name_, row.expected_),
                       api::labelled(row.name_,
                                     api::compact(row.path_.resolve(root))));
}

// A path that leads nowhere resolves to null, or to the default given.
CASE_FIXTURE(PathTest, unresolvedPathGivesNullOrDefault) {
  const Json::Value root = api::fromJson(kDocument);
  const Json::Value fallback("fallback");
  const char* const paths[] = {".missing", ".a.b[3]", ".k.c", ".a[0]",
                               ".a.b.c"};
  for (const char* path : paths) {
    CHECK_STRING_EQUAL(api::labelled(path, "null"),
                       api::labelled(path, api::compact(
                                               Json::Path(path).resolve(root))));
    CHECK_STRING_EQUAL(
        api::labelled(path, R"("fallback")"),
        api::labelled(path,
                      api::compact(Json::Path(path).resolve(root, fallback))));
  }
  // A path that resolves ignores the default.
  CHECK_EQUAL(Json::Value(20), Json::Path(".a.b[1]").resolve(root, fallback));
}

CASE_FIXTURE(PathTest, makeCreatesMissingNodes) {
  Json::Value root = api::fromJson(R"({"a": {"keep": 1}})");
  Json::Path(".a.list[2]").make(root) = "made";
  Json::Path(".%.%", Json::PathArgument("b"), Json::PathArgument("c"))
      .make(root) = 3;
  CHECK_STRING_EQUAL(
      R"({"a":{"keep":1,"list":[null,null,"made"]},"b":{"c":3}})",
      api::compact(root));
  // An existing node is returned, not replaced.
  Json::Value& keep = Json::Path(".a.keep").make(root);
  CHECK_EQUAL(&root["a"]["keep"], &keep);
  CHECK_EQUAL(Json::Value(1), keep);
}

// A placeholder without an argument of its kind is left out of the path, and
// malformed index text is skipped, not thrown on.
CASE_FIXTURE(PathTest, placeholderWithoutFittingArgumentIsSkipped) {
  const Json::Value root = api::fromJson(kDocument);
  CHECK_STRING_EQUAL(R"({"b":[10,20,{"c":"x"}]})",
                     api::compact(Json::Path(".a.%", Json::PathArgument(1u))
                                      .resolve(root)));
  CHECK_STRING_EQUAL(R"({"b":[10,20,{"c":"x"}]})",
                     api::compact(Json::Path(".a[%]").resolve(root)));
  CHECK_STRING_EQUAL(
      "true", api::compact(Json::Path(".%.k", Json::PathArgument()).resolve(root)));
  CHECK_STRING_EQUAL("20",
                     api::compact(Json::Path(".a.b[1x]").resolve(root)));
}

void registerPathCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, PathTest, resolvesKeysAndIndices);
  REGISTER_CASE(runner, PathTest, unresolvedPathGivesNullOrDefault);
  REGISTER_CASE(runner, PathTest, makeCreatesMissingNodes);
  REGISTER_CASE(runner, PathTest, placeholderWithoutFittingArgumentIsSkipped);
}
