// Number texts for generated documents, weighted toward what breaks
// readers: integers at every 2^k edge, reals halfway between two doubles
// (exactly, or cut to 17 to 40 digits), subnormals, long mantissas, negative
// zero, and every way of writing an exponent.
#ifndef CONFORMANCE_GENERATED_NUMBERS_H_INCLUDED
#define CONFORMANCE_GENERATED_NUMBERS_H_INCLUDED

#include "inputs/generator/random.h"

#include <string>

namespace conformance {

// Appends one number of the RFC 8259 grammar. Only with allowPastLimits may
// it be one the reference parser cannot hold (an integer past 64 bits or a
// number past the range of a double), and then it returns true.
bool appendNumber(SplitMix64& random, bool allowPastLimits, std::string& out);

} // namespace conformance

#endif // CONFORMANCE_GENERATED_NUMBERS_H_INCLUDED
