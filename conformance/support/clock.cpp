/*
 * Reads the monotonic clock as a 64-bit count of nanoseconds and converts time limits to and from
 * seconds.
 */
#include "support/clock.h"

#include <time.h>

#include <cstdio>

namespace conformance {

std::int64_t monotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The cast drops any fraction of a nanosecond.
std::int64_t nanosecondsOf(double seconds) {
  return static_cast<std::int64_t>(seconds * 1e9);
}

std::string secondsText(std::int64_t nanoseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(nanoseconds) / 1e9);
  return text;
}

} // namespace conformance
