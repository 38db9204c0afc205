/*
 * Draws a run's progress on one terminal line and estimates the time left. Each drawing clears the
 * line first and ends without a newline, so the next one overwrites it. The estimate assumes that
 * the average rate since construction holds for the remaining documents. After clear, the next
 * update draws at once.
 */
#include "cli/command_line/progress_line.h"

#include "support/clock.h"

#include <cstdio>
#include <string>

namespace conformance {

namespace {

// Redrawn at most this often.
constexpr std::int64_t kRedrawNs = 100000000;

// "\r" back to the line's start, "ESC [K" clears it to its end.
const char kClearLine[] = "\r\x1B[K";

std::string durationText(double seconds) {
  // Rounded before it is split, so 59.6 gives 1:00 rather than 0:60; 3725 gives 1:02:05.
  const auto whole = static_cast<std::uint64_t>(seconds + 0.5);
  char text[48];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                  static_cast<unsigned long long>(whole / 3600),
                  static_cast<unsigned long long>(whole / 60 % 60),
                  static_cast<unsigned long long>(whole % 60));
  else
    std::snprintf(text, sizeof text, "%llu:%02llu",
                  static_cast<unsigned long long>(whole / 60),
                  static_cast<unsigned long long>(whole % 60));
  return text;
}

// "1234/10000 documents, 3 deviation(s), 4567 documents/s, 0:02 left"
std::string progressText(std::size_t done, std::size_t total,
                         std::size_t deviations, double seconds) {
  std::string text = std::to_string(done) + "/" + std::to_string(total) +
                     " documents, " + std::to_string(deviations) +
                     " deviation(s)";
  // With no document done the rate would be zero, and the time left a division by it.
  if (seconds <= 0 || done == 0) return text;
  const double rate = done / seconds;
  // done must not exceed total, as the subtraction is unsigned. With 8766 documents left at 4567 a
  // second, 1.92 seconds shows as 0:02.
  text += ", " + std::to_string(static_cast<std::uint64_t>(rate + 0.5)) +
          " documents/s, " + durationText((total - done) / rate) + " left";
  return text;
}

} // namespace

ProgressLine::ProgressLine(std::size_t total)
    : total_(total), startedNs_(monotonicNanoseconds()) {}

void ProgressLine::update(std::size_t done, std::size_t deviations) {
  const std::int64_t now = monotonicNanoseconds();
  if (done < total_ && shown_ && now - drawnNs_ < kRedrawNs) return;
  drawnNs_ = now;
  shown_ = true;
  const std::string text =
      kClearLine + progressText(done, total_, deviations, (now - startedNs_) * 1e-9);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // The text has no newline, so buffered output could hold it back.
  std::fflush(stdout);
}

void ProgressLine::clear() {
  if (!shown_) return;
  std::fputs(kClearLine, stdout);
  std::fflush(stdout);
  shown_ = false;
}

} // namespace conformance
