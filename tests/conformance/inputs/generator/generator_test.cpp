// The generated documents: reproducible from their seed and index, valid
// (unless mutated) by the reference, and covering what they claim to.
#include "inputs/generator/generator.h"
#include "checks/reference_parser.h"
#include "checks/rfc8259_grammar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

using conformance::generatedDocument;
using conformance::GeneratedDocument;
using conformance::Mutation;
using conformance::ReferenceOutcome;

// FNV-1a over the bytes of documents 0 to count - 1, each followed by its
// length, so that a change of any byte shows.
std::uint64_t digest(std::uint64_t seed, std::uint64_t count) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  auto add = [&hash](unsigned char byte) {
    hash = (hash ^ byte) * 0x100000001B3u;
  };
  for (std::uint64_t index = 0; index < count; ++index) {
    const std::string bytes = generatedDocument(seed, index).bytes_;
    for (char byte : bytes)
      add(static_cast<unsigned char>(byte));
    for (std::size_t size = bytes.size(); size != 0; size >>= 8)
      add(static_cast<unsigned char>(size));
  }
  return hash;
}

TEST(Generator, SameSeedAndIndexGiveTheSameBytesOnEveryMachine) {
  for (std::uint64_t index : {0u, 1u, 77u, 123456u}) {
    const GeneratedDocument first = generatedDocument(42, index);
    const GeneratedDocument second = generatedDocument(42, index);
    EXPECT_EQ(first.bytes_, second.bytes_) << index;
    EXPECT_EQ(first.mutation_, second.mutation_) << index;
    EXPECT_EQ(first.position_, second.position_) << index;
  }
  // Fixed here when the generator was written: a change of code, compiler
  // or machine that changes any document fails this.
  EXPECT_EQ(digest(1, 300), 0x60EC874D540EE458u);
}

TEST(Generator, SeedsAndIndicesGiveDifferentDocuments) {
  std::set<std::string> seen;
  for (std::uint64_t seed : {1u, 2u}) {
    for (std::uint64_t index = 0; index < 200; ++index)
      seen.insert(generatedDocument(seed, index).bytes_);
  }
  // Tiny documents ("0", "null", a well-known number) come up again now and
  // then; a seed or index that went unused, or streams of one seed that
  // repeat another's shifted by an index, would leave about half.
  EXPECT_GT(seen.size(), 360u);
}

// Unmutated documents are valid and accepted, unless they were made past
// the reference's limits; the grammar check agrees with the reference on
// every document, mutated or not.
TEST(Generator, ReferenceAcceptsWhatWasNotMutated) {
  conformance::ReferenceParser parser;
  int limits = 0;
  for (std::uint64_t index = 0; index < 3000; ++index) {
    const GeneratedDocument document = generatedDocument(1, index);
    const conformance::ReferenceVerdict verdict = parser.parse(document.bytes_);
    const bool valid =
        conformance::isJsonText(document.bytes_.data(), document.bytes_.size());
    EXPECT_EQ(valid, verdict.outcome_ != ReferenceOutcome::Rejected)
        << index << ": " << verdict.detail_;
    if (document.mutation_ != Mutation::None)
      continue;
    const ReferenceOutcome expected = document.pastReferenceLimits_
                                          ? ReferenceOutcome::Limit
                                          : ReferenceOutcome::Accepted;
    EXPECT_EQ(verdict.outcome_, expected) << index << ": " << verdict.detail_;
    limits += document.pastReferenceLimits_;
  }
  EXPECT_GT(limits, 5);
  EXPECT_LT(limits, 100);
}

// Counts, over the reference's tree, of values that break readers.
struct TreeCounts {
  int subnormals_ = 0;
  int negativeZeros_ = 0;
  int beyondInt64_ = 0;
  int zeroBytes_ = 0;       // strings holding U+0000
  int repeatedNames_ = 0;   // objects with a name twice
  std::size_t depth_ = 0;   // deepest value, the top being 1
  std::size_t widest_ = 0;  // most elements or members

  void count(simdjson::dom::element value, std::size_t depth) {
    depth_ = std::max(depth_, depth);
    switch (value.type()) {
    case simdjson::dom::element_type::DOUBLE: {
      const double real = value.get_double().value_unsafe();
      subnormals_ += std::fpclassify(real) == FP_SUBNORMAL;
      negativeZeros_ += real == 0 && std::signbit(real);
      break;
    }
    case simdjson::dom::element_type::UINT64:
      ++beyondInt64_;
      break;
    case simdjson::dom::element_type::STRING:
      zeroBytes_ +=
          value.get_string().value_unsafe().find('\0') != std::string::npos;
      break;
    case simdjson::dom::element_type::ARRAY: {
      const simdjson::dom::array array = value.get_array().value_unsafe();
      std::size_t size = 0;
      for (simdjson::dom::element element : array) {
        count(element, depth + 1);
        ++size;
      }
      widest_ = std::max(widest_, size);
      break;
    }
    case simdjson::dom::element_type::OBJECT: {
      const simdjson::dom::object object = value.get_object().value_unsafe();
      std::set<std::string_view> names;
      std::size_t size = 0;
      for (simdjson::dom::key_value_pair member : object) {
        count(member.value, depth + 1);
        names.insert(member.key);
        ++size;
      }
      repeatedNames_ += names.size() != size;
      widest_ = std::max(widest_, size);
      break;
    }
    default:
      break;
    }
  }
};

// Whether a \u escape has a hex letter in the given case ("abcdef" or
// "ABCDEF"), or with highSurrogate, is a high surrogate: in a document the
// reference accepts, the first half of a pair.
bool hasEscape(const std::string& bytes, const char* letters,
               bool highSurrogate) {
  for (std::size_t at = bytes.find("\\u"); at != std::string::npos;
       at = bytes.find("\\u", at + 1)) {
    const std::string hex = bytes.substr(at + 2, 4);
    if (highSurrogate) {
      if (hex.size() == 4 && (hex[0] == 'd' || hex[0] == 'D') &&
          std::strchr("89abAB", hex[1]) != nullptr)
        return true;
    } else if (hex.find_first_of(letters) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::size_t longestDigitRun(const std::string& bytes) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (char byte : bytes) {
    run = byte >= '0' && byte <= '9' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST(Generator, MixCoversWhatBreaksReaders) {
  const std::uint64_t count = 2000;
  std::map<std::string, int> documentsWith;  // feature -> documents
  std::map<Mutation, int> mutations;
  TreeCounts tree;
  std::size_t totalBytes = 0;
  conformance::ReferenceParser parser;
  for (std::uint64_t index = 0; index < count; ++index) {
    const GeneratedDocument document = generatedDocument(1, index);
    const std::string& bytes = document.bytes_;
    totalBytes += bytes.size();
    ++mutations[document.mutation_];
    if (document.mutation_ != Mutation::None)
      continue;
    auto has = [&](const std::string& name, bool present) {
      documentsWith[name] += present;
    };
    for (const char* escape :
         {"\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t", "\\u0000"})
      has(escape, bytes.find(escape) != std::string::npos);
    has("\\u lower-case hex", hasEscape(bytes, "abcdef", false));
    has("\\u upper-case hex", hasEscape(bytes, "ABCDEF", false));
    has("surrogate pair", hasEscape(bytes, "", true));
    has("2-byte UTF-8", bytes.find_first_of("\xc2\xc3\xd0\xdf") != std::string::npos);
    has("3-byte UTF-8", bytes.find_first_of("\xe0\xe1\xed\xef") != std::string::npos);
    has("4-byte UTF-8", bytes.find_first_of("\xf0\xf1\xf3\xf4") != std::string::npos);
    has("17+ digit mantissa", longestDigitRun(bytes) >= 17);
    has("exact long expansion", longestDigitRun(bytes) >= 100);
    has("E+0 exponent", bytes.find("E+0") != std::string::npos);
    has("e-0 exponent", bytes.find("e-0") != std::string::npos);
    // Tab, LF and CR cannot be in strings: next to structure they are
    // whitespace in that position.
    for (char space : {'\t', '\n', '\r'}) {
      const std::string name = space == '\t' ? "tab" : space == '\n' ? "LF" : "CR";
      has(name + " first", bytes.front() == space);
      has(name + " last", bytes.back() == space);
      for (char structural : {'[', '{', ':', ','})
        has(name + " after " + structural,
            bytes.find(std::string(1, structural) + space) != std::string::npos);
      for (char structural : {']', '}', ':', ','})
        has(name + " before " + structural,
            bytes.find(std::string(1, space) + structural) != std::string::npos);
    }
    if (parser.parse(bytes).outcome_ == ReferenceOutcome::Accepted)
      tree.count(parser.tree(), 1);
  }
  for (const auto& feature : documentsWith)
    EXPECT_GE(feature.second, 5) << feature.first;

  EXPECT_GE(tree.subnormals_, 20);
  EXPECT_GE(tree.negativeZeros_, 20);
  EXPECT_GE(tree.beyondInt64_, 10);
  EXPECT_GE(tree.zeroBytes_, 20);
  EXPECT_GE(tree.repeatedNames_, 5);
  EXPECT_GE(tree.depth_, 200u);
  EXPECT_GE(tree.widest_, 100u);

  // A third mutated, each kind of mutation among them; small on average.
  EXPECT_NEAR(count - mutations[Mutation::None], count / 3.0, count / 20.0);
  for (Mutation kind : {Mutation::Insert, Mutation::Delete, Mutation::Flip})
    EXPECT_GE(mutations[kind], int(count / 20)) << mutationName(kind);
  EXPECT_LT(totalBytes / count, 400u);
}

TEST(Generator, NamesCarryTheReferenceVerdict) {
  using conformance::findingName;
  EXPECT_EQ(conformance::generatedName(42, 123), "gen_s42_i000123.json");
  EXPECT_EQ(conformance::generatedName(1, 12345678), "gen_s1_i12345678.json");
  struct Case {
    ReferenceOutcome reference_;
    std::string what_;
    std::string name_;
  };
  const Case cases[] = {
      {ReferenceOutcome::Accepted, "value differs",
       "y_gen_s42_i000123_value_differs.json"},
      {ReferenceOutcome::Rejected, "accepted", "n_gen_s42_i000123_accepted.json"},
      {ReferenceOutcome::Limit, "Threw", "i_gen_s42_i000123_threw.json"},
      {ReferenceOutcome::Accepted, "Text/changed: \"x\"",
       "y_gen_s42_i000123_text_changed___x_.json"},
      {ReferenceOutcome::NotRun, "", "gen_s42_i000123.json"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(findingName(42, 123, c.reference_, c.what_), c.name_) << c.what_;
}

} // namespace
