// FNV-1a, 64 bits: what a run's documents were, in a few bytes, so that
// shards of different corpora or runs are told apart.
#ifndef CONFORMANCE_DIGEST_H_INCLUDED
#define CONFORMANCE_DIGEST_H_INCLUDED

#include <cstdint>
#include <string>

namespace conformance {

constexpr std::uint64_t kDigestStart = 0xcbf29ce484222325u;

// The digest of a document's bytes, as its worker or the parent read them.
std::uint64_t digestOf(const std::string& bytes);

// Mixes one field into a running digest, with a mark ending it, so that the
// fields "ab", "c" and "a", "bc" differ.
void mixField(const std::string& bytes, std::uint64_t& digest);

// Sixteen lower-case hexadecimal digits.
std::string digestText(std::uint64_t digest);

} // namespace conformance

#endif // CONFORMANCE_DIGEST_H_INCLUDED
