// The generated documents: valid JSON that the library reads with its
// default limits, the same bytes for a seed on every run and machine, of the
// sizes asked for, and of the shape their description gives.
#include "benchmark_documents.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using BenchmarkDocuments::Shape;
using BenchmarkDocuments::ShapeInfo;

// 64-bit FNV-1a: fixed by its definition, so the expected values below hold
// on every machine.
std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037u;
  for (const unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211u;
  }
  return hash;
}

std::string nominalDocument(const ShapeInfo& info) {
  return BenchmarkDocuments::generate(info.shape_, BenchmarkDocuments::nominalSize,
                                      info.seed_);
}

// What a document is made of, counted on simdjson's tree.
struct Census {
  int maxDepth_ = 0; // of arrays and objects, the root being at 1
  std::size_t objects_ = 0;
  std::size_t arrays_ = 0;
  std::size_t strings_ = 0;
  std::size_t stringBytes_ = 0;
  std::size_t integers_ = 0;
  std::size_t doubles_ = 0;
};

void count(simdjson::dom::element element, int depth, Census& census) {
  switch (element.type()) {
  case simdjson::dom::element_type::ARRAY:
    census.maxDepth_ = std::max(census.maxDepth_, depth);
    ++census.arrays_;
    for (simdjson::dom::element child : element.get_array())
      count(child, depth + 1, census);
    break;
  case simdjson::dom::element_type::OBJECT:
    census.maxDepth_ = std::max(census.maxDepth_, depth);
    ++census.objects_;
    for (simdjson::dom::key_value_pair member : element.get_object()) {
      ++census.strings_;
      census.stringBytes_ += member.key.size();
      count(member.value, depth + 1, census);
    }
    break;
  case simdjson::dom::element_type::STRING:
    ++census.strings_;
    census.stringBytes_ += element.get_string().value().size();
    break;
  case simdjson::dom::element_type::INT64:
  case simdjson::dom::element_type::UINT64:
    ++census.integers_;
    break;
  case simdjson::dom::element_type::DOUBLE:
    ++census.doubles_;
    break;
  default:
    break;
  }
}

class EveryShape : public testing::TestWithParam<ShapeInfo> {};

std::string shapeName(const testing::TestParamInfo<ShapeInfo>& param) {
  std::string name = param.param.name_;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(BenchmarkDocuments, EveryShape,
                         testing::ValuesIn(BenchmarkDocuments::shapes()),
                         shapeName);

TEST_P(EveryShape, IsJsonThatTheLibraryReadsWithItsDefaultLimits) {
  const std::string text = nominalDocument(GetParam());

  simdjson::dom::parser parser;
  simdjson::dom::element root;
  const simdjson::padded_string padded(text);
  EXPECT_EQ(simdjson::SUCCESS, parser.parse(padded).get(root));

  // The default builder keeps "stackLimit" at 1000, which the deep shape
  // comes close to.
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value tree;
  std::string errors;
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &tree, &errors))
      << errors;
}

TEST_P(EveryShape, SizeIsTheTargetAndLessThanOneRecordMore) {
  const std::size_t targets[] = {1, 50 * 1000, BenchmarkDocuments::nominalSize};
  for (const std::size_t target : targets) {
    SCOPED_TRACE(target);
    const std::string text =
        BenchmarkDocuments::generate(GetParam().shape_, target, GetParam().seed_);
    EXPECT_GE(text.size(), target);
    EXPECT_LT(text.size(), target + BenchmarkDocuments::maxRecordSize);
  }
}

TEST_P(EveryShape, SameSeedSameBytesOtherSeedOtherBytes) {
  const ShapeInfo& info = GetParam();
  const std::string text = nominalDocument(info);
  EXPECT_EQ(text, nominalDocument(info));
  EXPECT_NE(text, BenchmarkDocuments::generate(
                      info.shape_, BenchmarkDocuments::nominalSize, info.seed_ + 1));
}

// The bytes of each document as generated when these values were taken: a
// change of the generator, or a platform on which it differs, shows here.
TEST(BenchmarkDocuments, BytesAreTheRecordedOnes) {
  struct Recorded {
    Shape shape_;
    std::size_t size_;
    std::uint64_t hash_;
  };
  const Recorded recorded[] = {
      {Shape::numbers, 4007731, 736556119936784222u},
      {Shape::strings, 4000132, 8433607223674881996u},
      {Shape::objects, 4000043, 14157204496158034561u},
      {Shape::deep, 4007944, 2615514479301423815u},
  };
  for (const Recorded& expected : recorded) {
    const auto info = std::find_if(
        BenchmarkDocuments::shapes().begin(), BenchmarkDocuments::shapes().end(),
        [&](const ShapeInfo& each) { return each.shape_ == expected.shape_; });
    ASSERT_NE(info, BenchmarkDocuments::shapes().end());
    SCOPED_TRACE(info->name_);
    const std::string text = nominalDocument(*info);
    EXPECT_EQ(expected.size_, text.size());
    EXPECT_EQ(expected.hash_, fnv1a(text));
  }
}

// Each shape is mostly made of what its name says.
TEST(BenchmarkDocuments, ShapesHoldWhatTheirNamesSay) {
  simdjson::dom::parser parser;
  Census census[4];
  for (const ShapeInfo& info : BenchmarkDocuments::shapes()) {
    const simdjson::padded_string padded(nominalDocument(info));
    simdjson::dom::element root;
    ASSERT_EQ(simdjson::SUCCESS, parser.parse(padded).get(root)) << info.name_;
    count(root, 1, census[static_cast<int>(info.shape_)]);
  }

  const Census& numbers = census[static_cast<int>(Shape::numbers)];
  EXPECT_GT(numbers.doubles_, 100 * 1000u);
  EXPECT_GT(numbers.doubles_, 20 * (numbers.integers_ + numbers.strings_));

  const Census& strings = census[static_cast<int>(Shape::strings)];
  EXPECT_GT(strings.stringBytes_, BenchmarkDocuments::nominalSize / 2);
  EXPECT_EQ(0u, strings.doubles_);

  const Census& objects = census[static_cast<int>(Shape::objects)];
  EXPECT_GT(objects.objects_, 50 * 1000u);
  EXPECT_EQ(0u, objects.doubles_);
  EXPECT_GT(objects.integers_, 3 * objects.objects_);
  EXPECT_LE(objects.maxDepth_, 3);

  const Census& deep = census[static_cast<int>(Shape::deep)];
  EXPECT_EQ(BenchmarkDocuments::deepNesting, deep.maxDepth_);
  EXPECT_GT(deep.objects_ + deep.arrays_, 100 * 1000u);
}

// The string-heavy text has every kind of escape it is meant to have, and
// UTF-8 of two, three and four bytes (simdjson above checks it is valid).
TEST(BenchmarkDocuments, StringHeavyHasEscapesAndMultiByteText) {
  const auto info = std::find_if(
      BenchmarkDocuments::shapes().begin(), BenchmarkDocuments::shapes().end(),
      [](const ShapeInfo& each) { return each.shape_ == Shape::strings; });
  ASSERT_NE(info, BenchmarkDocuments::shapes().end());
  const std::string text = nominalDocument(*info);
  const char* const expected[] = {
      "\\n",      "\\t", "\\\"", "\\\\", "\\/", "\\u00e9", "\\ud83d\\ude00",
      "\\u0007",
      "\xc3\xa9",         // é
      "\xe6\x97\xa5",     // 日
      "\xf0\x9f\x98\x80", // 😀
  };
  for (const char* piece : expected)
    EXPECT_NE(std::string::npos, text.find(piece)) << piece;
}

} // namespace
