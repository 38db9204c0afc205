// What the adapters share: their constructors, which peer.cpp calls by the
// names in peer_list.h, and the making of PeerValue's leaves.
#ifndef CONFORMANCE_PEER_ADAPTERS_H_INCLUDED
#define CONFORMANCE_PEER_ADAPTERS_H_INCLUDED

#include "peers/peer.h"
#include "peers/peer_value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace conformance {

std::unique_ptr<Peer> makeRapidjsonPeer();
std::unique_ptr<Peer> makeNlohmannPeer();
std::unique_ptr<Peer> makeJsonCPeer();
std::unique_ptr<Peer> makeYajlPeer();
std::unique_ptr<Peer> makeJanssonPeer();
std::unique_ptr<Peer> makeCjsonPeer();

// The shortest text that reads back as the same double ("1e+300", "-0",
// "100"); "inf", "-inf" and "nan" for those.
std::string doubleText(double value);

PeerValue integerValue(std::int64_t value);
PeerValue unsignedValue(std::uint64_t value);
PeerValue doubleValue(double value);
PeerValue numberValue(NumberForm form, std::string text);
PeerValue stringValue(std::string bytes);
PeerValue literalValue(ValueType type);  // Null, False, True
// An array or object not made because it lies past kMaxPeerValueDepth.
PeerValue cutValue(ValueType type);

} // namespace conformance

#endif // CONFORMANCE_PEER_ADAPTERS_H_INCLUDED
