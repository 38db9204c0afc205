// One value model for every parser, so that what jsoncpp, the reference and
// each peer read from the same bytes can be compared and counted.
//
// A value is a tree: null, false, true, a number as the parser holds it, a
// string as its bytes (a NUL byte or invalid UTF-8 is kept as given), an
// array, an object with its members in the order the parser gives them and
// a repeated name as the parser keeps it (once, or every time).
#ifndef CONFORMANCE_PEER_VALUE_H_INCLUDED
#define CONFORMANCE_PEER_VALUE_H_INCLUDED

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace conformance {

enum class ValueType { Null, False, True, Number, String, Array, Object };

// How a parser holds a number: an integer with its exact value, a double,
// the number's text (a parser that keeps numbers it cannot hold as text),
// or an error it gave instead (json-c's errno, a saturated value it marks).
enum class NumberForm { Integer, Double, BigText, Overflow };

struct PeerValue {
  ValueType type_ = ValueType::Null;
  NumberForm numberForm_ = NumberForm::Integer;
  // Number: Integer, its exact decimal text ("-12"); Double, the shortest
  // text that reads back as the same bits ("1e+300", "-0"); BigText, the
  // parser's text; Overflow, the parser's text or what it said.
  // String: its bytes.
  std::string text_;
  std::vector<PeerValue> elements_;                          // Array
  std::vector<std::pair<std::string, PeerValue>> members_;  // Object
  // An array or object past kMaxPeerValueDepth: its type is kept, its
  // contents are not made, and it compares the same as any value of its
  // type (a difference beyond the cut is not seen).
  bool cut_ = false;
};

// Deeper trees are not made: a parser's tree past this depth is compared
// only to here (the adapters and the comparison recurse at most this deep,
// so that a deep document cannot overflow the worker's stack in our code).
constexpr std::size_t kMaxPeerValueDepth = 2000;

} // namespace conformance

#endif // CONFORMANCE_PEER_VALUE_H_INCLUDED
