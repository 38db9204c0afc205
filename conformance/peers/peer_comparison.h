// jsoncpp's value of a document against a peer's, in the common model
// (peer_value.h), and the trees of jsoncpp and the reference made into it.
#ifndef CONFORMANCE_PEER_COMPARISON_H_INCLUDED
#define CONFORMANCE_PEER_COMPARISON_H_INCLUDED

#include "peers/peer.h"
#include "peers/peer_value.h"

#include <json/value.h>
#include <simdjson.h>

#include <cstdint>
#include <string>

namespace conformance {

// jsoncpp's tree in the common model: integers (isInt64/isUInt64) as
// Integer, reals as Double, members in jsoncpp's (name) order.
PeerValue libraryPeerValue(const Json::Value& value);
// simdjson's tree in the common model, members in document order.
PeerValue referencePeerValue(simdjson::dom::element element);

struct PeerValueDifference {
  bool same_ = true;
  std::string path_;         // JSON Pointer (RFC 6901) to the first difference
  // What differs, in the words of deviation kinds, naming both parsers:
  // "duplicate name: jsoncpp keeps the last, cjson keeps the first",
  // "number beyond 2^64: jsoncpp reads a double, json-c an overflow".
  std::string difference_;
  std::string libraryText_;  // that value's text in each tree (valueText)
  std::string peerText_;
};

// Numbers are the same when they have the same value, whatever the form
// (the integer 100 and the double 100.0); a different form with another
// value, or an overflow, differs and says which forms. Objects are compared
// as the user of each parser sees them, by its DuplicateNames.
PeerValueDifference comparePeerValues(const PeerValue& library,
                                      const PeerValue& peer,
                                      const char* peerName,
                                      DuplicateNames peerDuplicates);

// The value as JSON text (members in the order given, strings escaped, a
// number as text_), cut at limit bytes: what reports show.
std::string valueText(const PeerValue& value, std::size_t limit);
// A digest of the value as a user of the parser sees it: numbers by value
// (the integer 100 and the double 100.0 alike), members by name with the
// one a lookup gives (duplicates), so that equal values give equal digests
// and values can be counted into a consensus without keeping them. jsoncpp
// keeps the last of a repeated name; the reference, every one (its lookup
// gives the first).
std::uint64_t valueDigest(const PeerValue& value, DuplicateNames duplicates);

} // namespace conformance

#endif // CONFORMANCE_PEER_COMPARISON_H_INCLUDED
