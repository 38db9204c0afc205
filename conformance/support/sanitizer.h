// Whether this build runs under AddressSanitizer, which reserves far more
// address space than any memory cap of the runner allows. The one test of
// it, for the runner and its tests alike.
#ifndef CONFORMANCE_SANITIZER_H_INCLUDED
#define CONFORMANCE_SANITIZER_H_INCLUDED

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONFORMANCE_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CONFORMANCE_UNDER_ASAN 1
#endif

namespace conformance {

#ifdef CONFORMANCE_UNDER_ASAN
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

} // namespace conformance

#endif // CONFORMANCE_SANITIZER_H_INCLUDED
