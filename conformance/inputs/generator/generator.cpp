#include "inputs/generator/generator.h"

#include "inputs/generator/generated_numbers.h"
#include "inputs/generator/generated_strings.h"
#include "inputs/generator/random.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace conformance {
namespace {

const char kWhitespace[] = " \t\n\r";
const int kMaxDepth = 8;  // of ordinary documents; deep ones go further

// The reference accepts values nested up to this level, the top being 1.
const std::size_t kReferenceMaxDepth = 1024;

std::string decimalText(std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Writes one document from the front; value() recurses at most kMaxDepth.
class DocumentWriter {
public:
  DocumentWriter(SplitMix64& random, std::string& out)
      : random_(random), out_(out) {}

  void document();
  bool pastReferenceLimits() const { return pastReferenceLimits_; }

private:
  void value(int depth);
  void scalar();
  void array(int depth, std::size_t count);
  void object(int depth, std::size_t count);
  void wideContainer();
  void deepNesting();
  void name(std::vector<std::string>& names);
  std::size_t elementCount();
  void whitespace();

  SplitMix64& random_;
  std::string& out_;
  std::size_t budget_ = 0;  // bytes after which containers stop growing
  bool allowPastLimits_ = false;  // numbers the reference cannot hold
  bool pastReferenceLimits_ = false;
};

void DocumentWriter::document() {
  // One document in 25 may hold numbers the reference cannot: enough to
  // exercise that verdict, few enough that most documents get compared.
  allowPastLimits_ = random_.oneIn(25);
  const std::uint64_t roll = random_.below(100);
  whitespace();
  if (roll < 3) {
    deepNesting();
  } else if (roll < 7) {
    wideContainer();
  } else {
    const std::uint64_t size = random_.below(100);
    budget_ = size < 60   ? random_.between(8, 64)
              : size < 92 ? random_.between(64, 256)
                          : random_.between(256, 1024);
    value(1);
  }
  whitespace();
}

void DocumentWriter::value(int depth) {
  const bool full = out_.size() >= budget_ || depth >= kMaxDepth;
  const std::uint64_t roll = random_.below(100);
  // The top value is mostly a container.
  const bool container = depth == 1 ? roll < 75 : roll < 40;
  if (full || !container)
    scalar();
  else if (random_.oneIn(2))
    array(depth, elementCount());
  else
    object(depth, elementCount());
}

void DocumentWriter::scalar() {
  const std::uint64_t roll = random_.below(100);
  if (roll < 45) {
    pastReferenceLimits_ |= appendNumber(random_, allowPastLimits_, out_);
  } else if (roll < 80) {
    appendString(random_, random_.oneIn(10) ? random_.between(7, 30)
                                            : random_.below(7),
                 out_);
  } else {
    const char* const literals[] = {"true", "false", "null"};
    out_ += literals[random_.below(3)];
  }
}

void DocumentWriter::array(int depth, std::size_t count) {
  out_ += '[';
  whitespace();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) {
      out_ += ',';
      whitespace();
    }
    value(depth + 1);
    whitespace();
    if (out_.size() >= budget_)
      break;
  }
  out_ += ']';
}

void DocumentWriter::object(int depth, std::size_t count) {
  std::vector<std::string> names;
  out_ += '{';
  whitespace();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) {
      out_ += ',';
      whitespace();
    }
    name(names);
    whitespace();
    out_ += ':';
    whitespace();
    value(depth + 1);
    whitespace();
    if (out_.size() >= budget_)
      break;
  }
  out_ += '}';
}

// A member name: now and then one already used in the object, since RFC 8259
// allows repeated names.
void DocumentWriter::name(std::vector<std::string>& names) {
  if (!names.empty() && random_.oneIn(20)) {
    out_ += names[random_.below(names.size())];
    return;
  }
  const std::size_t start = out_.size();
  appendString(random_, random_.below(4), out_);
  names.push_back(out_.substr(start));
}

// An array or object of 20 to 200 scalars.
void DocumentWriter::wideContainer() {
  budget_ = SIZE_MAX;
  const std::size_t count = random_.between(20, 200);
  if (random_.oneIn(2))
    array(kMaxDepth - 1, count);
  else
    object(kMaxDepth - 1, count);
}

// Arrays and objects nested 20 to 300 levels, or rarely past 1000, around a
// scalar, with a sibling before the next level now and then. Written without
// recursion.
void DocumentWriter::deepNesting() {
  const std::size_t levels = random_.oneIn(10) ? random_.between(1000, 1100)
                                               : random_.between(20, 300);
  std::string closers;
  for (std::size_t level = 0; level < levels; ++level) {
    const bool sibling = random_.oneIn(8);
    if (random_.below(5) < 3) {
      out_ += '[';
      if (sibling) {
        scalar();
        out_ += ',';
      }
      closers += ']';
    } else {
      out_ += '{';
      if (sibling) {
        out_ += "\"s\":";
        scalar();
        out_ += ',';
      }
      appendString(random_, random_.below(2), out_);
      out_ += ':';
      closers += '}';
    }
    if (random_.oneIn(16))
      whitespace();
  }
  scalar();
  out_.append(closers.rbegin(), closers.rend());
  // The scalar inside is one level deeper than the containers.
  pastReferenceLimits_ |= levels + 1 > kReferenceMaxDepth;
}

std::size_t DocumentWriter::elementCount() {
  const std::uint64_t roll = random_.below(100);
  if (roll < 15)
    return 0;
  if (roll < 85)
    return random_.between(1, 4);
  return random_.between(5, 16);
}

// Nothing mostly; else one to three of the four whitespace bytes.
void DocumentWriter::whitespace() {
  if (random_.below(4) != 0)
    return;
  for (std::uint64_t n = random_.between(1, 3); n > 0; --n)
    out_ += kWhitespace[random_.below(4)];
}

// Bytes that carry the structure or a token's meaning.
bool meaningful(unsigned char byte) {
  return byte >= 0x80 ||
         (byte != 0 &&
          std::strchr("{}[],:\"\\-+.eE0123456789tfnul \t\n\r", byte) != nullptr);
}

// Half of the time a meaningful byte, found by a few tries, else any byte.
std::size_t mutationPosition(SplitMix64& random, const std::string& bytes) {
  std::size_t position = random.below(bytes.size());
  if (random.oneIn(2)) {
    for (int tries = 0; tries < 8; ++tries) {
      if (meaningful(static_cast<unsigned char>(bytes[position])))
        break;
      position = random.below(bytes.size());
    }
  }
  return position;
}

// Structure, number bytes, whitespace (JSON's and others), the zero byte,
// bytes above ASCII, then anything.
char insertedByte(SplitMix64& random) {
  const std::uint64_t roll = random.below(100);
  if (roll < 40)
    return "{}[],:\"\\"[random.below(8)];
  if (roll < 60)
    return "-+.eE0123456789"[random.below(15)];
  if (roll < 70)
    return " \t\n\r\f\v"[random.below(6)];
  if (roll < 75)
    return '\0';
  if (roll < 88)
    return static_cast<char>(random.between(0x80, 0xFF));
  return static_cast<char>(random.below(256));
}

void mutate(SplitMix64& random, GeneratedDocument& document) {
  std::string& bytes = document.bytes_;
  const std::size_t position = mutationPosition(random, bytes);
  const std::uint64_t roll = random.below(100);
  if (roll < 35) {
    document.mutation_ = Mutation::Insert;
    document.position_ = position + random.below(2);  // before or after it
    bytes.insert(bytes.begin() + document.position_, insertedByte(random));
  } else if (roll < 65) {
    document.mutation_ = Mutation::Delete;
    document.position_ = position;
    bytes.erase(position, 1);
  } else {
    document.mutation_ = Mutation::Flip;
    document.position_ = position;
    const unsigned mask = random.oneIn(5)
                              ? static_cast<unsigned>(random.between(1, 255))
                              : 1u << random.below(8);
    bytes[position] = static_cast<char>(bytes[position] ^ mask);
  }
}

} // namespace

const char* mutationName(Mutation mutation) {
  switch (mutation) {
  case Mutation::None: return "none";
  case Mutation::Insert: return "insert";
  case Mutation::Delete: return "delete";
  case Mutation::Flip: return "flip";
  }
  return "?";
}

GeneratedDocument generatedDocument(std::uint64_t seed, std::uint64_t index) {
  SplitMix64 random(mix64(mix64(seed) ^ index));
  GeneratedDocument document;
  const bool mutated = random.below(3) == 0;
  DocumentWriter writer(random, document.bytes_);
  writer.document();
  document.pastReferenceLimits_ = writer.pastReferenceLimits();
  if (mutated)
    mutate(random, document);
  return document;
}

std::string generatedName(std::uint64_t seed, std::uint64_t index) {
  std::string number = decimalText(index);
  if (number.size() < 6)
    number.insert(0, 6 - number.size(), '0');
  return "gen_s" + decimalText(seed) + "_i" + number + ".json";
}

std::string findingName(std::uint64_t seed, std::uint64_t index,
                        ReferenceOutcome reference, const std::string& what) {
  std::string name;
  switch (reference) {
  case ReferenceOutcome::Accepted: name = "y_"; break;
  case ReferenceOutcome::Rejected: name = "n_"; break;
  case ReferenceOutcome::Limit: name = "i_"; break;
  case ReferenceOutcome::NotRun: break;
  }
  const std::string generated = generatedName(seed, index);
  name.append(generated, 0, generated.size() - 5);  // without ".json"
  if (!what.empty())
    name += '_';
  for (char byte : what) {
    if (byte >= 'A' && byte <= 'Z')
      name += static_cast<char>(byte - 'A' + 'a');
    else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
      name += byte;
    else
      name += '_';
  }
  return name + ".json";
}

} // namespace conformance
