// The fuzz target's structure-aware mutator on a table of inputs and many
// seeds: its output fits maxSize, a tree mutation of a JSON document is
// mostly JSON again, a deep input does not crash it, a cross-over takes
// subtrees of the second input, and the dictionary's names are used. The
// engine's byte mutations are replaced here by a small stand-in that
// counts its calls.
#include "json_mutator.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

std::size_t byteMutations = 0;

} // namespace

// Adds a digit when there is room, else changes a byte; from the bytes
// alone, as the engine's mutations are from its seed.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size,
                                        std::size_t maxSize) {
  ++byteMutations;
  std::size_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += data[i];
  if (size < maxSize) {
    data[size] = static_cast<std::uint8_t>('0' + sum % 10);
    return size + 1;
  }
  if (size > 0) data[sum % size] ^= 0x01;
  return size;
}

namespace {

const std::vector<std::string> kJson = {
    "0", "-1.5e-7", "\"a\\u001Fb\"", "true", "null", "[]", "{}", "[1,2,3]",
    "{\"a\":1,\"b\":[null,false,{}]}", " { \"name\" : [ {\"x\": -0, \"y\": \"\\ud83d\\ude00\"} ] } ",
    "[[[[[[{\"deep\":[1e308,-9223372036854775808]}]]]]]]",
    "{\"a\":{\"a\":{\"a\":\"\xC3\xA9\"}},\"a\":[true]}",
};
const std::vector<std::string> kNotJson = {
    "", "{", "[1,", "\xFF\xFE", "{\"a\" 1}", ":]},[", "\xEF\xBB\xBF{\"a\":1}", "[1]]]", "\"open",
    "{\"a\":/*c*/1}", "[01,+1,.5,NaN]", std::string("[\0]", 3),
};

bool isJson(const std::string& text) {
  simdjson::dom::parser parser;
  const simdjson::padded_string padded(text);
  const simdjson::error_code error = parser.parse(padded).error();
  // A number past a double or a 64-bit integer is JSON that simdjson does
  // not hold.
  return error == simdjson::SUCCESS || error == simdjson::NUMBER_ERROR ||
         error == simdjson::NUMBER_OUT_OF_RANGE;
}

std::string mutated(const std::string& input, std::size_t maxSize, unsigned seed,
                    std::size_t (*mutate)(std::uint8_t*, std::size_t, std::size_t, unsigned)) {
  std::string buffer = input;
  buffer.resize(std::max(maxSize, input.size()));
  const std::size_t size =
      mutate(reinterpret_cast<std::uint8_t*>(buffer.data()), input.size(), maxSize, seed);
  EXPECT_LE(size, maxSize) << "input " << input << ", seed " << seed;
  buffer.resize(std::min(size, buffer.size()));
  return buffer;
}

std::size_t treeMutation(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                         unsigned seed) {
  return fuzzmutator::mutateTree(data, size, maxSize, seed);
}

TEST(JsonMutatorTest, OutputFitsMaxSize) {
  std::vector<std::string> inputs = kJson;
  inputs.insert(inputs.end(), kNotJson.begin(), kNotJson.end());
  for (const std::string& input : inputs)
    for (const std::size_t room : {std::size_t{0}, std::size_t{4}, std::size_t{64}})
      for (unsigned seed = 0; seed < 500; ++seed) {
        const std::size_t maxSize = std::max<std::size_t>(input.size() + room, 1);
        mutated(input, maxSize, seed, LLVMFuzzerCustomMutator);
      }
}

TEST(JsonMutatorTest, TreeMutationsOfJsonMostlyStayJson) {
  for (const std::string& input : kJson) {
    ASSERT_TRUE(isJson(input)) << input;
    int json = 0;
    int changed = 0;
    for (unsigned seed = 0; seed < 1000; ++seed) {
      const std::string output = mutated(input, 4096, seed, treeMutation);
      if (output.empty()) continue;  // no tree mutation applied
      ++changed;
      json += isJson(output) ? 1 : 0;
    }
    EXPECT_GT(changed, 950) << input;
    EXPECT_GT(json, changed * 2 / 3) << input;
  }
}

TEST(JsonMutatorTest, SameSeedSameMutation) {
  for (const std::string& input : kJson)
    for (unsigned seed = 0; seed < 50; ++seed)
      EXPECT_EQ(mutated(input, 4096, seed, treeMutation), mutated(input, 4096, seed, treeMutation));
}

TEST(JsonMutatorTest, DeepInputDoesNotCrash) {
  const std::size_t levels = 200000;
  const std::vector<std::string> inputs = {
      std::string(levels, '[') + std::string(levels, ']'),
      std::string(levels, '['),
      [&] {
        std::string text;
        for (std::size_t i = 0; i < levels / 5; ++i) text += "{\"a\":";
        return text + "1" + std::string(levels / 5, '}');
      }(),
  };
  for (const std::string& input : inputs)
    for (unsigned seed = 0; seed < 40; ++seed) {
      const std::string output = mutated(input, input.size() + 64, seed, LLVMFuzzerCustomMutator);
      EXPECT_FALSE(output.empty());
    }
}

TEST(JsonMutatorTest, CrossOverTakesSubtreesOfTheSecondInput) {
  const std::string first = "{\"a\":[1,2],\"b\":null}";
  const std::string second = "[{\"zebra\":\"stripes\"}]";
  int taken = 0;
  for (unsigned seed = 0; seed < 500; ++seed) {
    std::string out(256, '\0');
    const std::size_t size = LLVMFuzzerCustomCrossOver(
        reinterpret_cast<const std::uint8_t*>(first.data()), first.size(),
        reinterpret_cast<const std::uint8_t*>(second.data()), second.size(),
        reinterpret_cast<std::uint8_t*>(out.data()), 40, seed);
    ASSERT_LE(size, 40u);
    out.resize(size);
    taken += out.find("stripes") != std::string::npos ? 1 : 0;
  }
  EXPECT_GT(taken, 50);
}

TEST(JsonMutatorTest, NamesOfTheDictionary) {
  const std::string dictionary = test_files::freshDirectory("json_mutator_") + "names.dict";
  test_files::write(dictionary, "# names\nname=\"\\\"scale\\\"\"\nbrace=\"{\"\n\"\\x22gauge\\x22\"\n");
  std::string flag = "-dict=" + dictionary;
  std::string program = "conformance_fuzzer";
  char* argv[] = {program.data(), flag.data()};
  fuzzmutator::useArguments(2, argv);
  bool scale = false;
  bool gauge = false;
  bool brace = false;
  for (unsigned seed = 0; seed < 2000; ++seed) {
    const std::string output = mutated("{\"a\":1,\"b\":{\"c\":2}}", 4096, seed, treeMutation);
    scale |= output.find("\"scale\":") != std::string::npos;
    gauge |= output.find("\"gauge\":") != std::string::npos;
    brace |= output.find("{:") != std::string::npos;
  }
  EXPECT_TRUE(scale);
  EXPECT_TRUE(gauge);
  EXPECT_FALSE(brace) << "an entry that is no string became a name";
}

// Run with CONFORMANCE_FUZZ_MUTATOR=bytes: every mutation is the engine's,
// and there is no cross-over of ours.
TEST(JsonMutatorTest, BytesOnly) {
  const char* setting = std::getenv(fuzzmutator::kMutatorVariable);
  if (setting == nullptr || std::string(setting) != fuzzmutator::kBytesOnly)
    GTEST_SKIP() << "needs " << fuzzmutator::kMutatorVariable << "=" << fuzzmutator::kBytesOnly;
  const std::string input = "{\"a\":[1,2]}";
  const std::size_t before = byteMutations;
  for (unsigned seed = 0; seed < 100; ++seed) mutated(input, 64, seed, LLVMFuzzerCustomMutator);
  EXPECT_EQ(byteMutations - before, 100u);
  std::string out(64, '\0');
  EXPECT_EQ(LLVMFuzzerCustomCrossOver(reinterpret_cast<const std::uint8_t*>(input.data()),
                                      input.size(),
                                      reinterpret_cast<const std::uint8_t*>(input.data()),
                                      input.size(), reinterpret_cast<std::uint8_t*>(out.data()),
                                      out.size(), 1),
            0u);
}

} // namespace
