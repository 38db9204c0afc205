// The other parsers a document is read with ("peers"), each behind one small
// adapter of this interface, through its most ordinary strict entry point.
// Each is optional at configure time: a peer whose package was not found is
// known by name but not built.
#ifndef CONFORMANCE_PEER_H_INCLUDED
#define CONFORMANCE_PEER_H_INCLUDED

#include "peers/peer_value.h"

#include <memory>
#include <string>
#include <vector>

namespace conformance {

// Which member of a repeated name a parser's lookup by name gives, and
// whether it keeps the others.
enum class DuplicateNames { KeepsFirst, KeepsLast, KeepsAll, Rejects };

struct PeerParse {
  bool accepted_ = false;
  std::string error_;  // rejected: the parser's message
  PeerValue value_;    // accepted: the tree, in the common model
};

class Peer {
public:
  virtual ~Peer() = default;
  // Its name in options and reports: lower case, e.g. "rapidjson".
  virtual const char* name() const = 0;
  // The version of the headers or library it was built with.
  virtual std::string version() const = 0;
  // What its lookup by name gives of a repeated name.
  virtual DuplicateNames duplicateNames() const = 0;
  // The document, any bytes, given with its length. May throw
  // std::bad_alloc (over the worker's memory cap); any other exception is
  // the peer's own outcome ("threw").
  virtual PeerParse parse(const std::string& bytes) = 0;
};

struct PeerInfo {
  const char* name_;       // "rapidjson", "nlohmann", "json-c", "yajl", ...
  const char* package_;    // the Debian package it is built from
  bool built_;             // found at configure time
};

// Every peer this source knows, in the one order reports list them.
const std::vector<PeerInfo>& knownPeers();

// A new adapter for a peer that was built; null for another name.
std::unique_ptr<Peer> makePeer(const std::string& name);

} // namespace conformance

#endif // CONFORMANCE_PEER_H_INCLUDED
