// The runner's own test for AddressSanitizer, as UNDER_ASAN for the tests.
#ifndef CONFORMANCE_TESTS_SANITIZER_H_INCLUDED
#define CONFORMANCE_TESTS_SANITIZER_H_INCLUDED

#include "../../conformance/support/sanitizer.h"

#ifdef CONFORMANCE_UNDER_ASAN
#define UNDER_ASAN 1
#endif

#endif // CONFORMANCE_TESTS_SANITIZER_H_INCLUDED
