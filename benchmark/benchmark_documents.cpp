// Generates the benchmark's documents. Only integer arithmetic and fixed text
// go into them: numbers are written digit by digit rather than formatted from
// doubles, so that no floating-point mode, locale or formatting library can
// change a byte. Non-ASCII text is spelled out as UTF-8 bytes in hexadecimal
// escapes, whatever the compiler's source and execution character sets.
#include "benchmark_documents.h"

#include <string>

namespace BenchmarkDocuments {
namespace {

// splitmix64: its output is fixed by its definition, on every platform.
class RandomSequence {
public:
  explicit RandomSequence(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }

  // A number in [0, bound); the slight bias of the remainder does not matter.
  std::uint64_t below(std::uint64_t bound) { return next() % bound; }

  // A number in [low, high].
  int between(int low, int high) {
    return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low) + 1));
  }

  template <typename T, std::size_t N> const T& pick(const T (&choices)[N]) {
    return choices[below(N)];
  }

private:
  std::uint64_t state_;
};

void appendDigits(std::string& out, RandomSequence& random, int count) {
  for (int i = 0; i < count; ++i)
    out += static_cast<char>('0' + random.below(10));
}

// An integer of a few digits, of up to 10 or of up to 19, with either sign.
void appendInteger(std::string& out, RandomSequence& random) {
  const int magnitudeClass = random.between(0, 9);
  std::uint64_t value;
  if (magnitudeClass < 5)
    value = random.below(1000);
  else if (magnitudeClass < 8)
    value = random.below(std::uint64_t{1} << 32);
  else
    value = random.below(std::uint64_t{1} << 62);
  if (value != 0 && random.below(4) == 0)
    out += '-';
  out += std::to_string(value);
}

// --- numbers-heavy: a feature collection of polygons -----------------------

// A longitude or latitude with 6 to 15 decimals, the longer ones beyond
// what a double holds, as in geographic data sets.
void appendCoordinate(std::string& out, RandomSequence& random, int maxDegrees) {
  if (random.below(2) == 0)
    out += '-';
  out += std::to_string(random.below(static_cast<std::uint64_t>(maxDegrees)));
  out += '.';
  appendDigits(out, random, random.between(6, 15));
}

void appendFeature(std::string& out, RandomSequence& random, int index) {
  out += "{\"type\":\"Feature\",\"properties\":{\"id\":";
  out += std::to_string(index);
  out += "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[";
  const int points = random.between(100, 999);
  for (int point = 0; point < points; ++point) {
    if (point > 0)
      out += ',';
    out += '[';
    appendCoordinate(out, random, 180);
    out += ',';
    appendCoordinate(out, random, 90);
    out += ']';
  }
  out += "]]}}";
}

std::string numbersDocument(std::size_t targetSize, RandomSequence& random) {
  const std::string end = "]}";
  std::string out = "{\"type\":\"FeatureCollection\",\"features\":[";
  int index = 0;
  do {
    if (index > 0)
      out += ',';
    appendFeature(out, random, index++);
  } while (out.size() + end.size() < targetSize);
  return out + end;
}

// --- string-heavy: messages with their authors -----------------------------

const char* const asciiWords[] = {
    "json",  "value", "reader", "writer", "parse",   "string", "number",
    "array", "the",   "of",     "and",    "to",      "in",     "quick",
    "brown", "fox",   "jumps",  "over",   "lazy",    "dog",    "hello",
    "world", "build", "test",   "fast",   "release", "data",   "stream"};

// UTF-8 of two, three and four bytes. A literal is split where a hexadecimal
// digit would otherwise continue the escape before it.
const char* const utf8Words[] = {
    "caf\xc3\xa9",                               // café
    "na\xc3\xafve",                              // naïve
    "Gr\xc3\xb6\xc3\x9f" "e",                    // Größe
    "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", // Привет
    "\xd0\xbc\xd0\xb8\xd1\x80",                  // мир
    "\xce\xb1\xce\xb2\xce\xb3",                  // αβγ
    "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",      // 日本語
    "\xe4\xb8\xad\xe6\x96\x87",                  // 中文
    "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4",      // 한국어
    "\xe2\x82\xac" "100",                        // €100
    "\xf0\x9f\x98\x80",                          // 😀
    "\xf0\x9f\x9a\x80",                          // 🚀
    "\xf0\x9d\x84\x9e"};                         // 𝄞

// JSON escapes, written as they appear in the document.
const char* const escapes[] = {
    "\\n",      "\\t",      "\\r",           "\\b",
    "\\f",      "\\\"",     "\\\\",          "\\/",
    "\\u00e9",  "\\u4e2d\\u6587",            "\\ud83d\\ude00",
    "\\u0007",  "\\u001f"};

const char* const places[] = {
    "Paris",   "New York", "M\xc3\xbc" "nchen", // München
    "S\xc3\xa3o Paulo",                         // São Paulo
    "\xe6\x9d\xb1\xe4\xba\xac",                 // 東京
    "Krak\xc3\xb3w",                            // Kraków
    "Reykjav\xc3\xad" "k",                      // Reykjavík
    ""};

const char* const languages[] = {"en", "ja", "de", "ru", "ko", "fr", "pt"};

void appendWord(std::string& out, RandomSequence& random) {
  const std::uint64_t kind = random.below(20);
  if (kind < 12)
    out += random.pick(asciiWords);
  else if (kind < 17)
    out += random.pick(utf8Words);
  else
    out += random.pick(escapes);
}

void appendText(std::string& out, RandomSequence& random, int minWords,
                int maxWords) {
  const int words = random.between(minWords, maxWords);
  for (int word = 0; word < words; ++word) {
    if (word > 0)
      out += ' ';
    appendWord(out, random);
  }
}

void appendMessage(std::string& out, RandomSequence& random, int index) {
  out += "{\"id\":";
  out += std::to_string(1000000 + index);
  out += ",\"user\":{\"name\":\"";
  appendText(out, random, 1, 3);
  out += "\",\"screen_name\":\"";
  out += random.pick(asciiWords);
  appendDigits(out, random, 4);
  out += "\",\"location\":\"";
  out += random.pick(places);
  out += "\",\"description\":\"";
  appendText(out, random, 0, 16);
  out += "\"},\"text\":\"";
  appendText(out, random, 8, 40);
  out += "\",\"lang\":\"";
  out += random.pick(languages);
  out += "\",\"retweet_count\":";
  out += std::to_string(random.below(5000));
  out += ",\"favorited\":";
  out += random.below(2) == 0 ? "false" : "true";
  out += '}';
}

std::string stringsDocument(std::size_t targetSize, RandomSequence& random) {
  const std::string end = "]}";
  std::string out = "{\"statuses\":[";
  int index = 0;
  do {
    if (index > 0)
      out += ',';
    appendMessage(out, random, index++);
  } while (out.size() + end.size() < targetSize);
  return out + end;
}

// --- object-heavy: many small records of short keys and integers ----------

const char* const shortKeys[] = {"a", "b", "c", "d", "e", "f", "g", "h",
                                 "k", "m", "n", "p", "v", "x", "y", "z"};
constexpr int shortKeyCount = sizeof(shortKeys) / sizeof(shortKeys[0]);

void appendPoint(std::string& out, RandomSequence& random) {
  out += "{\"x\":";
  appendInteger(out, random);
  out += ",\"y\":";
  appendInteger(out, random);
  out += '}';
}

// An "id" and 2 to 7 more members with distinct keys, a quarter of them
// small objects themselves.
void appendRecord(std::string& out, RandomSequence& random, int index) {
  out += "{\"id\":";
  out += std::to_string(index);
  const int firstKey = random.between(0, shortKeyCount - 1);
  const int members = random.between(2, 7);
  for (int member = 0; member < members; ++member) {
    out += ",\"";
    out += shortKeys[(firstKey + member) % shortKeyCount];
    out += "\":";
    if (random.below(4) == 0)
      appendPoint(out, random);
    else
      appendInteger(out, random);
  }
  out += '}';
}

std::string objectsDocument(std::size_t targetSize, RandomSequence& random) {
  const std::string end = "]";
  std::string out = "[";
  int index = 0;
  do {
    if (index > 0)
      out += ',';
    appendRecord(out, random, index++);
  } while (out.size() + end.size() < targetSize);
  return out + end;
}

// --- deep: many chains nested as deep as the readers allow by default -----

// One chain of objects and arrays in turn, from the second level to
// deepNesting, each level holding a number beside the next level.
void appendChain(std::string& out, RandomSequence& random) {
  std::string closing;
  for (int level = 2; level <= deepNesting; ++level) {
    const bool isObject = level % 2 == 0;
    out += isObject ? "{\"id\":" : "[";
    out += std::to_string(random.below(100000));
    if (level < deepNesting)
      out += isObject ? ",\"next\":" : ",";
    closing += isObject ? '}' : ']';
  }
  out.append(closing.rbegin(), closing.rend());
}

std::string deepDocument(std::size_t targetSize, RandomSequence& random) {
  const std::string end = "]";
  std::string out = "[";
  bool first = true;
  do {
    if (!first)
      out += ',';
    first = false;
    appendChain(out, random);
  } while (out.size() + end.size() < targetSize);
  return out + end;
}

} // namespace

const std::vector<ShapeInfo>& shapes() {
  static const std::vector<ShapeInfo> all = {
      {Shape::numbers, "numbers-heavy",
       "polygons of coordinate pairs: decimals of 7 to 18 digits", 1},
      {Shape::strings, "string-heavy",
       "messages with the same keys: text with escapes and UTF-8 of 2 to 4 "
       "bytes",
       2},
      {Shape::objects, "object-heavy",
       "small objects of one-letter keys and integers up to 19 digits", 3},
      {Shape::deep, "deep",
       "chains of objects and arrays in turn, nested 900 levels deep", 4},
  };
  return all;
}

std::string generate(Shape shape, std::size_t targetSize, std::uint64_t seed) {
  RandomSequence random(seed);
  switch (shape) {
  case Shape::numbers:
    return numbersDocument(targetSize, random);
  case Shape::strings:
    return stringsDocument(targetSize, random);
  case Shape::objects:
    return objectsDocument(targetSize, random);
  case Shape::deep:
    return deepDocument(targetSize, random);
  }
  return std::string();
}

} // namespace BenchmarkDocuments
