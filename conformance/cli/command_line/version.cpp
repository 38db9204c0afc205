#include "cli/command_line/version.h"

#include "checks/library_file.h"
#include "peers/peer.h"

#include <json/version.h>

#include <memory>

namespace conformance {

namespace {

// One line per peer this source knows: "peer rapidjson 1.1.0", or "peer
// yajl not built (libyajl-dev)".
std::string peerVersionLines() {
  std::string lines;
  for (const PeerInfo& info : knownPeers()) {
    lines += std::string("peer ") + info.name_;
    const std::unique_ptr<Peer> peer = info.built_ ? makePeer(info.name_) : nullptr;
    lines += peer ? " " + peer->version() : std::string(" not built (") + info.package_ + ")";
    lines += '\n';
  }
  return lines;
}

} // namespace

std::string versionText() {
  const std::string file = loadedLibraryFile();
  const std::string loaded =
      file == "unknown" ? file : versionOfLibraryFile(file);
  return std::string("conformance_runner ") + CONFORMANCE_RUNNER_VERSION +
         "\nbuilt against jsoncpp " + JSONCPP_VERSION_STRING +
         "\nloaded jsoncpp " + loaded + " from " + file + "\n" + peerVersionLines();
}

} // namespace conformance
