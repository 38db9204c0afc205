#include "support/digest.h"

namespace conformance {

namespace {

constexpr std::uint64_t kPrime = 0x100000001b3u;

std::uint64_t mixBytes(const std::string& bytes, std::uint64_t digest) {
  for (const char byte : bytes) {
    digest ^= static_cast<unsigned char>(byte);
    digest *= kPrime;
  }
  return digest;
}

} // namespace

std::uint64_t digestOf(const std::string& bytes) {
  return mixBytes(bytes, kDigestStart);
}

void mixField(const std::string& bytes, std::uint64_t& digest) {
  digest = mixBytes(bytes, digest);
  digest ^= 0xFF;
  digest *= kPrime;
}

std::string digestText(std::uint64_t digest) {
  static const char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, digest >>= 4) text[i] = digits[digest & 0xF];
  return text;
}

} // namespace conformance
