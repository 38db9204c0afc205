/*
 * Folds bytes into a running digest, so mixing consecutive pieces equals digesting them joined.
 */
#include "support/digest.h"

namespace conformance {

namespace {
constexpr std::uint64_t kPrime = 0x100000001b3u;
}

void mixDigest(const std::string& bytes, std::uint64_t& digest) {
  for (const char byte : bytes) {
    // Unsigned, so bytes from 0x80 up are not sign-extended.
    digest ^= static_cast<unsigned char>(byte);
    digest *= kPrime;
  }
}

std::uint64_t digestOf(const std::string& bytes) {
  std::uint64_t digest = kDigestStart;
  mixDigest(bytes, digest);
  return digest;
}

} // namespace conformance
