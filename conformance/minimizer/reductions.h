// The steps --minimize tries on a document, smallest change of meaning
// first: whitespace dropped, array elements and object members dropped
// (halves, then quarters, ... then one at a time), a container replaced by
// one of its values, string contents and digit runs shortened, and on a
// small document each byte dropped. Read by a tolerant scanner, so a
// document that is no JSON text still reduces along its brackets.
#ifndef CONFORMANCE_REDUCTIONS_H_INCLUDED
#define CONFORMANCE_REDUCTIONS_H_INCLUDED

#include <cstddef>
#include <string>
#include <vector>

namespace conformance {

// One candidate: text[0, begin_) + text[from_, to_) + text[end_, size), or,
// with dropWhitespace_, the text without whitespace outside strings.
struct Reduction {
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t from_ = 0;
  std::size_t to_ = 0;
  bool dropWhitespace_ = false;
};

// Every reduction of the text, in the order to try them. Deterministic.
// With focus, a byte the fault is at (from the grammar's recogniser), the
// values holding that byte come first, innermost first, each alone.
std::vector<Reduction> planReductions(const std::string& text,
                                      std::size_t focus = std::string::npos);

std::string applyReduction(const std::string& text, const Reduction& reduction);

} // namespace conformance

#endif // CONFORMANCE_REDUCTIONS_H_INCLUDED
