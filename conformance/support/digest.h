// A 64-bit FNV-1a digest of bytes: tells a document or a candidate from
// another of the same size without keeping its bytes.
#ifndef CONFORMANCE_DIGEST_H_INCLUDED
#define CONFORMANCE_DIGEST_H_INCLUDED

#include <cstdint>
#include <string>

namespace conformance {

constexpr std::uint64_t kDigestStart = 0xcbf29ce484222325u;

// Mixes bytes into a digest begun at kDigestStart.
void mixDigest(const std::string& bytes, std::uint64_t& digest);

std::uint64_t digestOf(const std::string& bytes);

} // namespace conformance

#endif // CONFORMANCE_DIGEST_H_INCLUDED
