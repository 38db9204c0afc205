// A digest of a value in the peers' model (peers/peer_value.h) for counting
// the consensus: equal values as their parsers' users see them give equal
// digests (numbers by exact value, so the integer 100 and the double 100.0
// alike; members by name, the one a lookup gives of a repeated name), as
// valueDigest's do, but made without writing out every double's exact
// expansion, which would cost more than the peers' parses. A double's
// shortest text names it; only a peer's big-number text is expanded.
#ifndef CONFORMANCE_CONSENSUS_DIGEST_H_INCLUDED
#define CONFORMANCE_CONSENSUS_DIGEST_H_INCLUDED

#include "peers/peer.h"
#include "peers/peer_value.h"

#include <cstdint>
#include <string>

namespace conformance {

std::uint64_t consensusDigest(const PeerValue& value, DuplicateNames duplicates);

// The key a number is digested by: "i" and the exact integer, "d" and a
// non-integral double's shortest text, "b" and a decimal no double holds
// exactly, "o" for an overflow, "x" and the text of an infinity or NaN.
std::string numberKey(const PeerValue& number);

} // namespace conformance

#endif // CONFORMANCE_CONSENSUS_DIGEST_H_INCLUDED
