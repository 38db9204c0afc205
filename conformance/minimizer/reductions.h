// The steps --minimize tries on a document, smallest change of meaning
// first: whitespace dropped, array elements and object members dropped
// (halves, then quarters, ... then one at a time), a container replaced by
// one of its values, string contents and digit runs shortened, and on a
// small document each byte dropped. Read by a tolerant scanner, so a
// document that is no JSON text still reduces along its brackets.
#ifndef CONFORMANCE_REDUCTIONS_H_INCLUDED
#define CONFORMANCE_REDUCTIONS_H_INCLUDED

#include <cstddef>
#include <memory>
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

struct ScannedText;

// The reductions of a text, in the order to try them, made one at a time:
// a large document has far more of them than fit in memory. The scan is one
// pass over the text; the plan holds the text by reference. Deterministic.
// With focus, a byte the fault is at (from the grammar's recogniser), the
// values holding that byte come first, innermost first, each alone.
class ReductionPlan {
public:
  explicit ReductionPlan(const std::string& text,
                         std::size_t focus = std::string::npos);
  ~ReductionPlan();
  ReductionPlan(const ReductionPlan&) = delete;
  ReductionPlan& operator=(const ReductionPlan&) = delete;

  // The next reduction; false when there is none left.
  bool next(Reduction& reduction);

  // Bytes the scan looked at: at most a few per byte of the text, however
  // deep it nests.
  std::size_t scanSteps() const;

private:
  enum class Phase { Focus, Whitespace, Peels, Drops, Leaves, Bytes, Done };
  struct Chunks {  // halves, then quarters, ... then single items of a run
    std::size_t count_ = 0, chunk_ = 0, at_ = 0;
    void reset(std::size_t count);
    bool next(std::size_t& first, std::size_t& last);
  };
  bool nextIn(Phase phase, Reduction& reduction);
  bool nextDrop(Reduction& reduction);
  bool nextLeafChunk(Reduction& reduction);

  const std::string& text_;
  std::unique_ptr<ScannedText> scanned_;
  Phase phase_ = Phase::Focus;
  std::size_t item_ = 0;   // focus, container or leaf in the phase
  std::size_t part_ = 0;   // peel level or element in the item
  Chunks chunks_;
  bool begun_ = false;     // chunks_ set up for item_
};

// Every reduction of the text, in the order to try them (ReductionPlan).
std::vector<Reduction> planReductions(const std::string& text,
                                      std::size_t focus = std::string::npos);

// The candidate's size, without making it (dropWhitespace_ aside: npos).
std::size_t reducedSize(std::size_t size, const Reduction& reduction);

std::string applyReduction(const std::string& text, const Reduction& reduction);

} // namespace conformance

#endif // CONFORMANCE_REDUCTIONS_H_INCLUDED
