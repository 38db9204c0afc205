// The clock that time-outs and the progress line are measured with.
#ifndef CONFORMANCE_CLOCK_H_INCLUDED
#define CONFORMANCE_CLOCK_H_INCLUDED

#include <cstdint>
#include <string>

namespace conformance {

// CLOCK_MONOTONIC in nanoseconds: unaffected by changes of the wall clock.
std::int64_t monotonicNanoseconds();

// A time limit in the nanoseconds the clock counts: what a limit of the
// command line's seconds comes to.
std::int64_t nanosecondsOf(double seconds);

// "0.001 s", "5 s": a time limit in messages.
std::string secondsText(std::int64_t nanoseconds);

} // namespace conformance

#endif // CONFORMANCE_CLOCK_H_INCLUDED
