#include "model/consensus.h"

#include "model/kind.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace conformance {

namespace {

const ProfileOutcome* judgedOutcome(const DocumentResult& result,
                                    const std::string& judged) {
  for (const ProfileOutcome& outcome : result.outcomes_)
    if (outcome.profile_ == judged) return &outcome;
  return nullptr;
}

bool isAlphanumeric(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9');
}

// Whether the word just before at (one space between) names a place in the
// document, whose number then changes with the document.
bool followsPlaceWord(const std::string& text, std::size_t at) {
  if (at < 2 || text[at - 1] != ' ') return false;
  std::size_t start = at - 1;
  while (start > 0 && isAlphanumeric(text[start - 1])) --start;
  const std::string word = text.substr(start, at - 1 - start);
  for (const char* place : {"offset", "position", "line", "column", "byte", "char", "index"})
    if (word == place) return true;
  return false;
}

// A peer's message as a kind holds it: messageKind's first line, with the
// numbers of places (offsets, positions, lines, columns) made N; the
// message's own numbers (an error code, U+D800, UTF-8) are kept.
std::string peerMessageKind(const std::string& detail) {
  const std::string message = messageKind(detail);
  std::string kind;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const bool digit = message[i] >= '0' && message[i] <= '9';
    if (digit && followsPlaceWord(message, i)) {
      std::size_t end = i;
      while (end < message.size() && message[end] >= '0' && message[end] <= '9') ++end;
      if (end == message.size() || !isAlphanumeric(message[end])) {
        kind += 'N';
        i = end - 1;
        continue;
      }
    }
    kind += message[i];
  }
  return kind;
}

// A JSON text's traits (text_traits.h), split at ", ".
std::vector<std::string> traitList(const std::string& traits) {
  std::vector<std::string> list;
  std::size_t start = 0;
  while (start < traits.size()) {
    std::size_t end = traits.find(", ", start);
    if (end == std::string::npos) end = traits.size();
    list.push_back(traits.substr(start, end - start));
    start = end + 2;
  }
  return list;
}

// What each peer refuses of a JSON text, as its entry point and flags are
// set (docs/peers.md; the peers' tests check every entry against the
// parser): its depth limit (0: none) and the traits, in the order a kind
// names the first the document has.
struct PeerRefusals {
  const char* peer_;
  std::size_t depth_;
  bool scalarsCount_;  // its depth counts a scalar in a container a level
  std::vector<const char*> traits_;
};

const PeerRefusals kPeerRefusals[] = {
    {"rapidjson", 0, false, {"number: integer part beyond a double", "number: exponent over 308"}},
    {"nlohmann", 0, false, {"number beyond a double"}},
    {"json-c", 32, true, {}},
    {"yajl", 0, false, {"integer over 2^63-1", "integer below -2^63", "number beyond a double"}},
    {"jansson", 2048, true,
     {"scalar at the top", "U+0000 escaped", "integer over 2^63-1", "integer below -2^63",
      "number beyond a double"}},
    {"cjson", 1000, false, {}},
};

// What jsoncpp's judged profile refuses of a JSON text: "'...' is not a
// number."
constexpr char kLibraryRefusedTrait[] = "number beyond a double";

std::size_t depthOf(const std::string& trait, const std::string& prefix) {
  if (trait.compare(0, prefix.size(), prefix) != 0) return 0;
  return static_cast<std::size_t>(std::strtoull(trait.c_str() + prefix.size(), nullptr, 10));
}

// What jsoncpp accepts of the document and the peer is known to refuse, or
// empty.
std::string refusedByPeer(const std::string& peer, const std::string& traits) {
  const std::vector<std::string> list = traitList(traits);
  for (const PeerRefusals& refusals : kPeerRefusals) {
    if (peer != refusals.peer_) continue;
    for (const std::string& trait : list)
      if (refusals.depth_ > 0 &&
          depthOf(trait, refusals.scalarsCount_ ? "value depth: " : "nesting: ") >
              refusals.depth_)
        return "nesting over " + std::to_string(refusals.depth_) + " levels";
    for (const char* refused : refusals.traits_)
      for (const std::string& trait : list)
        if (trait == refused) return trait;
  }
  return std::string();
}

// What the document is, as a peer kind names it: the grammar rule it
// breaks; else, for a text the reference read, "JSON text: " and the trait
// the side that refused it refuses (named: the one that refused it), or
// otherwise (the fallback's words).
std::string documentPart(const DocumentResult& result, const std::string& refused,
                         const std::string& otherwise) {
  if (!result.grammarRule_.empty()) return result.grammarRule_;
  if (result.reference_.outcome_ == ReferenceOutcome::NotRun) return otherwise;
  return std::string(peer_part::kJsonText) + (refused.empty() ? otherwise : refused);
}

std::string keyBytes(const std::string& text) {
  std::string kept;
  for (const char byte : text)
    kept += byte >= ' ' && byte <= '~' && byte != '#' ? byte : '?';
  return kept;
}

// A verdict a parser gave: 1 accepted, 0 rejected, -1 none.
int libraryVerdict(const ProfileOutcome* outcome) {
  if (outcome == nullptr) return -1;
  if (outcome->outcome_ == Outcome::Accepted) return 1;
  return outcome->outcome_ == Outcome::Rejected ? 0 : -1;
}

int referenceVerdict(const ReferenceVerdict& reference) {
  switch (reference.outcome_) {
  case ReferenceOutcome::Accepted: return 1;
  case ReferenceOutcome::Rejected:
  case ReferenceOutcome::Limit: return 0;
  case ReferenceOutcome::NotRun: break;
  }
  return -1;
}

int peerVerdict(const PeerRun& run) {
  if (run.outcome_ == PeerOutcome::Accepted) return 1;
  return run.outcome_ == PeerOutcome::Rejected ? 0 : -1;
}

// Whether a peer reads the document as a parser of this verdict and value.
bool sidesWith(const PeerRun& run, int verdict, std::uint64_t digest) {
  const int own = peerVerdict(run);
  if (own < 0 || own != verdict) return false;
  return verdict == 0 || run.valueDigest_ == digest;
}

void countConsensus(DocumentResult& result, const std::string& judged) {
  Consensus consensus;
  const int library = libraryVerdict(judgedOutcome(result, judged));
  const int reference = referenceVerdict(result.reference_);
  std::map<std::uint64_t, std::uint32_t> values;
  auto count = [&](int verdict, std::uint64_t digest) {
    if (verdict < 0) return;
    if (verdict == 1) {
      ++consensus.accepting_;
      ++values[digest];
    } else {
      ++consensus.rejecting_;
    }
  };
  count(library, result.libraryDigest_);
  count(reference, result.referenceDigest_);
  for (const PeerRun& run : result.peers_) count(peerVerdict(run), run.valueDigest_);
  if (consensus.accepting_ + consensus.rejecting_ > 0)
    consensus.verdict_ = consensus.accepting_ > consensus.rejecting_   ? Majority::Accept
                         : consensus.accepting_ < consensus.rejecting_ ? Majority::Reject
                                                                       : Majority::Tie;
  std::uint32_t groups = 0;
  for (const auto& entry : values) {
    if (entry.second > consensus.sameValue_) {
      consensus.sameValue_ = entry.second;
      groups = 1;
    } else if (entry.second == consensus.sameValue_) {
      ++groups;
    }
  }
  consensus.valueTie_ = groups > 1;
  consensus.libraryInMajority_ =
      library == 1 && values[result.libraryDigest_] == consensus.sameValue_;
  // Sides are told where the library and the reference read it apart.
  const bool apart = library >= 0 && reference >= 0 &&
                     (library != reference ||
                      (library == 1 && result.libraryDigest_ != result.referenceDigest_));
  if (apart) {
    for (const PeerRun& run : result.peers_) {
      if (sidesWith(run, library, result.libraryDigest_)) ++consensus.withLibrary_;
      if (sidesWith(run, reference, result.referenceDigest_)) ++consensus.withReference_;
    }
  }
  result.consensus_ = consensus;
}

} // namespace

std::string peerRefusedTrait(const std::string& peer, const std::string& traits) {
  return refusedByPeer(peer, traits);
}

std::string peerKindPrefix(const std::string& peer) {
  return peer_part::kPeer + keyBytes(peer) + ": ";
}

std::string peerKind(const DocumentResult& result, const PeerRun& run,
                     const std::string& judged) {
  const std::string prefix = peerKindPrefix(run.peer_);
  switch (run.outcome_) {
  case PeerOutcome::Threw: return prefix + peer_part::kThrew + peerMessageKind(run.detail_);
  case PeerOutcome::Crashed: return prefix + peer_part::kCrashed + peerMessageKind(run.detail_);
  case PeerOutcome::TimedOut: return prefix + peer_part::kTimedOut;
  case PeerOutcome::OverMemoryCap: return prefix + peer_part::kOverMemoryCap;
  case PeerOutcome::Accepted:
  case PeerOutcome::Rejected: break;
  }
  const ProfileOutcome* library = judgedOutcome(result, judged);
  const int verdict = libraryVerdict(library);
  if (verdict < 0) return std::string();
  if (verdict == 1 && run.outcome_ == PeerOutcome::Rejected)
    return prefix + peer_part::kRejects +
           keyBytes(documentPart(result, refusedByPeer(run.peer_, result.textTraits_),
                                 peerMessageKind(run.detail_)));
  if (verdict == 0 && run.outcome_ == PeerOutcome::Accepted) {
    const bool known = result.textTraits_.find(kLibraryRefusedTrait) != std::string::npos;
    return prefix + peer_part::kAccepts +
           keyBytes(documentPart(result, known ? kLibraryRefusedTrait : "",
                                 "jsoncpp: " + messageKind(library->detail_)));
  }
  if (verdict == 1 && !run.difference_.empty())
    return prefix + peer_part::kValue + keyBytes(run.difference_);
  return std::string();
}

void judgePeers(DocumentResult& result, const std::string& judged) {
  if (result.peers_.empty() || !result.notRead_.empty()) return;
  for (PeerRun& run : result.peers_) run.kind_ = peerKind(result, run, judged);
  countConsensus(result, judged);
}

std::string consensusText(const DocumentResult& result) {
  if (result.peers_.empty()) return std::string();
  const Consensus& c = result.consensus_;
  const std::uint32_t parsers = c.accepting_ + c.rejecting_;
  std::string text;
  switch (c.verdict_) {
  case Majority::None: return "no parser gave a verdict";
  case Majority::Accept:
    text = std::to_string(c.accepting_) + " of " + std::to_string(parsers) + " parsers accept";
    break;
  case Majority::Reject:
    text = std::to_string(c.rejecting_) + " of " + std::to_string(parsers) + " parsers reject";
    break;
  case Majority::Tie:
    text = "a tie: " + std::to_string(c.accepting_) + " parsers accept, " +
           std::to_string(c.rejecting_) + " reject";
    break;
  }
  if (c.accepting_ > 1) {
    text += c.valueTie_ ? "; their values tie, " + std::to_string(c.sameValue_) + " alike"
                        : "; " + std::to_string(c.sameValue_) + " of " +
                              std::to_string(c.accepting_) + " read one value";
    if (c.libraryInMajority_) text += c.valueTie_ ? " (jsoncpp's among them)" : " (jsoncpp's)";
  }
  if (!result.expectedByName_ && c.withLibrary_ + c.withReference_ > 0) {
    text += "; " + std::to_string(c.withLibrary_) + " peer(s) side with jsoncpp, " +
            std::to_string(c.withReference_) + " with the reference";
    if (c.withLibrary_ > c.withReference_)
      text += c.withReference_ == 0 ? ": the reference is alone"
                                    : ": the consensus sides with jsoncpp";
  }
  return text;
}

} // namespace conformance
