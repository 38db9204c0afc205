// The peers against the library: what each reads differently from the
// judged profile (a key per kind of difference), and what most parsers
// make of a document. Judged with the verdict, from plain data the workers
// measured, so that a reader of the JSON output judges alike. Nothing here
// touches the library's findings: a peer is compared, never judged.
#ifndef CONFORMANCE_CONSENSUS_H_INCLUDED
#define CONFORMANCE_CONSENSUS_H_INCLUDED

#include "model/results.h"

#include <string>

namespace conformance {

// How a peer kind starts: "peer NAME: " and then one of these parts.
namespace peer_part {
constexpr char kPeer[] = "peer ";
constexpr char kRejects[] = "rejects: ";   // the library accepted it
constexpr char kAccepts[] = "accepts: ";   // the library rejected it
constexpr char kValue[] = "value: ";       // both accepted, values differ
constexpr char kThrew[] = "threw: ";
constexpr char kCrashed[] = "crashed: ";
constexpr char kTimedOut[] = "timed out";
constexpr char kOverMemoryCap[] = "over the memory cap";
// After rejects or accepts, for a document that breaks no grammar rule.
constexpr char kJsonText[] = "JSON text: ";
} // namespace peer_part

// Of a JSON text's traits (DocumentResult::textTraits_), the one a peer of
// this name is known to refuse, as its kinds name it ("nesting over 32
// levels", "scalar at the top"); empty when it refuses none of them.
std::string peerRefusedTrait(const std::string& peer, const std::string& traits);

// "peer NAME: ": what every kind of the peer starts with.
std::string peerKindPrefix(const std::string& peer);

// The kind of what the peer reads differently from the judged profile
// (its outcome there, and the value compared with it); empty when it reads
// the document alike, or when the judged profile did not accept or reject
// it (its own findings say what happened). A refusal or an acceptance names
// the document: the grammar rule it breaks ("rejects: number: leading
// zero"), or for a JSON text the trait the side that refused it refuses
// ("rejects: JSON text: scalar at the top"), else the peer's message
// without its places (a refusal) or jsoncpp's (an acceptance).
std::string peerKind(const DocumentResult& result, const PeerRun& run,
                     const std::string& judged = kJudgedProfile);

// Sets every peer run's kind_ and the consensus_ from the measurements.
// Nothing for a document not read or a run without peers.
void judgePeers(DocumentResult& result, const std::string& judged = kJudgedProfile);

// The consensus in words for a record: "5 of 8 parsers accept, 4 read one
// value (jsoncpp's)", and for a document whose expectation is the
// reference's, how many peers side with each ("the reference is alone").
// Empty without peers.
std::string consensusText(const DocumentResult& result);

} // namespace conformance

#endif // CONFORMANCE_CONSENSUS_H_INCLUDED
