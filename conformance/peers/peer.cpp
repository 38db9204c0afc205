#include "peers/peer.h"

#include "peers/peer_adapters.h"

#include <cstring>

namespace conformance {

const std::vector<PeerInfo>& knownPeers() {
  static const std::vector<PeerInfo> peers = {
#define CONFORMANCE_BUILT_PEER(name, package, make) {name, package, true},
#define CONFORMANCE_UNBUILT_PEER(name, package) {name, package, false},
#include "peers/peer_list.h"
#undef CONFORMANCE_BUILT_PEER
#undef CONFORMANCE_UNBUILT_PEER
  };
  return peers;
}

std::unique_ptr<Peer> makePeer(const std::string& name) {
#define CONFORMANCE_BUILT_PEER(peerName, package, make) \
  if (name == peerName) return make();
#define CONFORMANCE_UNBUILT_PEER(peerName, package)
#include "peers/peer_list.h"
#undef CONFORMANCE_BUILT_PEER
#undef CONFORMANCE_UNBUILT_PEER
  return nullptr;
}

} // namespace conformance
