// The premise of the fuzzer's comparison: each planted shim, preloaded into
// conformance_runner, makes its deviation kind on a document with its whole
// combination, and nothing on a near miss that lacks one condition, nor on
// the bundled corpus beyond its known kinds. The comparison learns each
// shim's kind from the same documents.
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// documents/NAME.json holds the combination, documents/NAME_near_miss.json
// the same less one condition.
struct Planted {
  const char* name_;
  const char* shim_;
  const char* kind_;
};

const Planted kPlanted[] = {
    {"tiny_real", TINY_REAL_SHIM, "rejected: Planted: tiny real in a deep object"},
    {"control_after_null", CONTROL_AFTER_NULL_SHIM,
     "rejected: Planted: escaped control character after a null"},
    {"repeated_name", REPEATED_NAME_SHIM,
     "threw: Planted: name repeated in an object of a long array"},
    {"negative_integer", NEGATIVE_INTEGER_SHIM, "writer: number: other integer"},
    {"exact_name", EXACT_NAME_SHIM, "rejected: Planted: negative real under an exact name"},
};

class PlantedTest : public ::testing::TestWithParam<Planted> {
protected:
  run_program::Result runner(const std::string& shim,
                             const std::vector<std::string>& args) {
    run_program::Options options;
    options.argv_ = {CONFORMANCE_RUNNER};
    options.argv_.insert(options.argv_.end(), args.begin(), args.end());
    options.stdin_ = std::string();
    options.preload_ = shim;
    options.timeLimitSeconds_ = 240;
    return run_program::run(options);
  }

};

TEST_P(PlantedTest, KindOnItsCombinationOnly) {
  const Planted& row = GetParam();
  const std::string hit = std::string(PLANTED_DOCUMENTS "/") + row.name_ + ".json";
  const std::string nearMiss =
      std::string(PLANTED_DOCUMENTS "/") + row.name_ + "_near_miss.json";

  const run_program::Result shown = runner(row.shim_, {"--records", "none", hit});
  EXPECT_EQ(shown.status_, 1) << shown.out_ << shown.err_;
  EXPECT_NE(shown.out_.find("      1  " + std::string(row.kind_) + "\n"), std::string::npos)
      << shown.out_;

  const run_program::Result missed = runner(row.shim_, {"--records", "none", nearMiss});
  EXPECT_EQ(missed.status_, 0) << missed.out_ << missed.err_;
}

// The bundled corpus shows only its known kinds under every shim.
TEST_P(PlantedTest, NothingNewOnTheBundledCorpus) {
  const Planted& row = GetParam();
  const run_program::Result run =
      runner(row.shim_, {"--records", "none", "--known", KNOWN_CORPUS_KINDS, BUNDLED_CORPUS});
  EXPECT_EQ(run.status_, 0) << run.out_ << run.err_;
  EXPECT_EQ(run.out_.find("Planted"), std::string::npos) << run.out_;
}

INSTANTIATE_TEST_SUITE_P(Shims, PlantedTest, ::testing::ValuesIn(kPlanted),
                         [](const ::testing::TestParamInfo<Planted>& info) {
                           return std::string(info.param.name_);
                         });

} // namespace
