// Whether the tests are built under AddressSanitizer, which reserves far
// more address space than any memory cap of the runner allows.
#ifndef CONFORMANCE_TESTS_SANITIZER_H_INCLUDED
#define CONFORMANCE_TESTS_SANITIZER_H_INCLUDED

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ASAN 1
#endif

#endif // CONFORMANCE_TESTS_SANITIZER_H_INCLUDED
