// Progress of a long run on a terminal: one line, rewritten in place at most
// a few times a second, instead of a line per document.
#ifndef CONFORMANCE_PROGRESS_LINE_H_INCLUDED
#define CONFORMANCE_PROGRESS_LINE_H_INCLUDED

#include <cstddef>
#include <cstdint>

namespace conformance {

class ProgressLine {
public:
  explicit ProgressLine(std::size_t total);

  // After each document; redraws when the last drawing is old enough, and
  // always for the last document.
  void update(std::size_t done, std::size_t deviations);
  // Takes the line off the screen, before other text is printed.
  void clear();

private:
  std::size_t total_;
  std::int64_t startedNs_;
  std::int64_t drawnNs_ = 0;
  bool shown_ = false;
};

} // namespace conformance

#endif // CONFORMANCE_PROGRESS_LINE_H_INCLUDED
