// The clock that time-outs and the progress line are measured with.
#ifndef CONFORMANCE_CLOCK_H_INCLUDED
#define CONFORMANCE_CLOCK_H_INCLUDED

#include <cstdint>

namespace conformance {

// CLOCK_MONOTONIC in nanoseconds: unaffected by changes of the wall clock.
std::int64_t monotonicNanoseconds();

} // namespace conformance

#endif // CONFORMANCE_CLOCK_H_INCLUDED
