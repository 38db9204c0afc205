// What a run found, document by document: the data that verdicts fill in and
// every reporter (text, JSON, JUnit, HTML, baseline comparison) reads.
//
// It holds no jsoncpp type: results are gathered in worker processes, passed
// to the parent as bytes and reported there, so that a library that crashes
// or misbehaves can never corrupt the report.
#ifndef CONFORMANCE_RESULTS_H_INCLUDED
#define CONFORMANCE_RESULTS_H_INCLUDED

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace conformance {

// What RFC 8259 asks of a document, from its file name's prefix: "y_" (and
// "r_") accept, "n_" reject, "i_" either; for any other name, from the
// reference parser's verdict (a limit of the reference's own: either).
enum class Expectation { Accept, Reject, Either };

// How one reader configuration (a profile) handled one document.
enum class Outcome { Accepted, Rejected, Threw, Crashed, TimedOut };

// The profile acceptance is judged on, and the round trip, value and text
// checks run under, when --judge does not choose another (contract.h).
extern const char* const kJudgedProfile;  // "rfc8259"

struct ProfileOutcome {
  std::string profile_;            // "rfc8259", "strict", "default", "legacy"
  Outcome outcome_ = Outcome::Rejected;
  std::string detail_;             // reader errors, exception text, signal
  bool overMemoryCap_ = false;     // Crashed: by going over the memory cap
};

// The writer's round trip of a document accepted under rfc8259: written with
// the default StreamWriterBuilder and with "indentation" "", each text read
// back and compared with the first value.
enum class RoundTripOutcome { NotRun, Same, Changed, Crashed, TimedOut };

struct RoundTrip {
  RoundTripOutcome outcome_ = RoundTripOutcome::NotRun;
  std::string styled_;             // default builder's text, cut for reports
  std::string compact_;            // "indentation" "" text, cut for reports
  std::uint64_t styledSize_ = 0;   // the texts' whole lengths in bytes
  std::uint64_t compactSize_ = 0;
  std::string detail_;             // what changed, in words
  // What changed, in the words of deviation kinds: "string: invalid UTF-8
  // rewritten", "number: other real", "written text rejected".
  std::string change_;
  bool overMemoryCap_ = false;     // Crashed: by going over the memory cap
};

// The reference parser's verdict on the same bytes. Limit: it refused only
// because of a limit of its own (depth, integer width, capacity).
enum class ReferenceOutcome { NotRun, Accepted, Rejected, Limit };

struct ReferenceVerdict {
  ReferenceOutcome outcome_ = ReferenceOutcome::NotRun;
  std::string detail_;             // the reference's error text, if any
};

// The library's tree against the reference's, when both accepted. Crashed
// and TimedOut: the comparison, which reads the library's tree through its
// accessors, never finished.
enum class ValueOutcome { NotRun, Same, Differ, Crashed, TimedOut };

struct ValueComparison {
  ValueOutcome outcome_ = ValueOutcome::NotRun;
  std::string path_;               // JSON Pointer to the first difference
  std::string libraryValue_;       // that value as the library read it (raw
                                   // bytes); for Crashed, how it ended
  std::string referenceValue_;     // and as the reference read it (raw bytes)
  // What differs, in the words of deviation kinds: "number: other real",
  // "string: other bytes", "object: member missing".
  std::string difference_;
};

// r_ documents: the compact writer must print the document back byte for
// byte. Crashed and TimedOut: the writer never finished.
enum class TextOutcome { NotRun, Same, Changed, Crashed, TimedOut };

struct TextRoundTrip {
  TextOutcome outcome_ = TextOutcome::NotRun;
  std::string written_;            // the library's text, cut for reports
  // What changed, from the whole texts (text_change.h); empty when the
  // text is the same or in results from before it was measured.
  std::string change_;
};

// One deviation of a document: where it shows (a profile's parse, or one of
// the checks run on the judged profile's value) and what went wrong there.
enum class Check { Parse, RoundTrip, Values, Text };

enum class Fault {
  Threw,            // Parse, judged profile: threw instead of an error
  RejectedValid,    // Parse, judged profile: refused a document RFC 8259 allows
  AcceptedInvalid,  // Parse, judged profile: took one RFC 8259 forbids
  Crashed,          // any check
  OverMemoryCap,    // any check: crashed by going over the memory cap
  TimedOut,         // any check
  Changed,          // RoundTrip: the value; Text: the r_ text
  Differs,          // Values: the tree is not the reference's
  // Parse, judged profile: took a document RFC 8259 allows but the
  // profile's contract refuses (contract.h)
  AcceptedRefused,
};

// How another parser (a peer, peers/peer.h) read a document. Peers are
// compared with the library, never judged: nothing here makes a finding.
enum class PeerOutcome {
  Accepted, Rejected, Threw, Crashed, TimedOut, OverMemoryCap
};

struct PeerRun {
  std::string peer_;               // its name, "rapidjson"
  PeerOutcome outcome_ = PeerOutcome::Rejected;
  std::string detail_;             // its message, exception text, signal
  std::string value_;              // accepted: valueText of its tree, cut
  std::uint64_t valueDigest_ = 0;  // accepted: valueDigest of its tree
  // Against the judged profile's value, when both accepted: the first
  // difference (comparePeerValues' words and place); empty: the same.
  std::string difference_;
  std::string path_;
  // What it reads differently from the judged profile, as a key (kind.h:
  // peerKind, "peer NAME: ..."); empty when it reads the document alike.
  std::string kind_;
};

// What most parsers (the judged profile, the reference and the peers)
// make of a document; judged with the verdict, from the outcomes above.
enum class Majority { None, Accept, Reject, Tie };

struct Consensus {
  std::uint32_t accepting_ = 0;     // parsers that accepted it
  std::uint32_t rejecting_ = 0;     // that rejected it (a limit too)
  Majority verdict_ = Majority::None;
  // Of those that accepted: the most that read one value (by digest), and
  // whether the judged profile's value is one of the most read.
  std::uint32_t sameValue_ = 0;
  bool valueTie_ = false;
  bool libraryInMajority_ = false;
  // Peers that read it as the library did (verdict and value) and as the
  // reference did, when the two differ.
  std::uint32_t withLibrary_ = 0;
  std::uint32_t withReference_ = 0;
};

struct Finding {
  Check check_ = Check::Parse;
  std::size_t profile_ = 0;        // Parse: index into outcomes_
  Fault fault_ = Fault::Crashed;
};

struct DocumentResult {
  std::string file_;               // file name, without directory
  // The name relative to the run's PATH (see DocumentRef::key_): what a
  // baseline is matched by. Empty in results that did not record it.
  std::string key_;
  // Why the runner could not read the document in full (too large, not a
  // regular file, changed while read, ...); empty when it was read. A
  // document not read has no outcome and is no deviation of the library.
  std::string notRead_;
  Expectation expected_ = Expectation::Either;
  // expected_ comes from the name's prefix; false: from the reference's
  // verdict, which judgeDocument puts in expected_.
  bool expectedByName_ = true;
  std::uint64_t size_ = 0;         // the document's length in bytes
  std::uint64_t digest_ = 0;       // of its bytes (digest.h), as read
  std::string head_;               // its first bytes (at most 200), raw
  // The judged profile's value as the library holds it (valueNotation of
  // value_text.h), its first 200 bytes, and its whole length; empty and 0
  // when that profile did not accept the document.
  std::string readAs_;
  std::uint64_t readAsSize_ = 0;
  std::vector<ProfileOutcome> outcomes_;  // in the run's profile order
  RoundTrip roundTrip_;
  ReferenceVerdict reference_;
  ValueComparison values_;
  TextRoundTrip text_;
  // What the library got wrong, a changed r_ text included: made by
  // judgeDocument from the outcomes above, and the one source of deviates_,
  // reasons_, kind_ and every report's places and counts.
  std::vector<Finding> findings_;
  bool deviates_ = false;          // !findings_.empty()
  std::vector<std::string> reasons_;  // the findings in words, one line each
  // Position in the run order of the whole (unsplit) run; for a shard of a
  // split run, the position the document has in the unsplit run.
  std::uint64_t index_ = 0;
  // The file name --save-findings gave the document, when it saved it.
  std::string savedAs_;
  // Why --save-findings could not save it, when it could not.
  std::string notSaved_;
  // The first rule of the RFC 8259 grammar the document breaks, when the
  // reference refused it (rfc8259_grammar.h); empty for a JSON text.
  std::string grammarRule_;
  // What a judged profile's contract may refuse though RFC 8259 allows it,
  // measured only when the judged contract refuses it (contract.h).
  bool scalarRoot_ = false;     // the top value is no array or object
  bool duplicateName_ = false;  // an object gives a name twice
  // In a run with peers, of a document that breaks no grammar rule: what
  // parsers commonly refuse of a JSON text though RFC 8259 allows it
  // (text_traits.h), which names a peer's refusal of it.
  std::string textTraits_;
  // What went wrong, as a key that is the same for the same fault on any
  // document (kind.h); empty when the document conforms.
  std::string kind_;
  // The run's peers, in its peer order; empty in a run without peers.
  std::vector<PeerRun> peers_;
  // Digests of the judged profile's and the reference's values in the
  // peers' model, measured when peers ran and the parser accepted.
  std::uint64_t libraryDigest_ = 0;
  std::uint64_t referenceDigest_ = 0;
  Consensus consensus_;            // judged, when peers ran
};

// One deviation kind of a run: how many documents had it, the first of
// them, and its minimal reproducer when --minimize made one.
struct KindEntry {
  std::string kind_;
  std::size_t count_ = 0;
  std::string example_;            // the first document's file name
  std::uint64_t exampleIndex_ = 0; // its position in the (unsplit) run
  std::size_t examplePosition_ = 0;  // and in this run's document list
  bool minimised_ = false;
  std::string reproducer_;         // raw bytes, when minimised_
  // Why --minimize made no reproducer, when it tried: e.g. "the document
  // changed during the run".
  std::string notMinimised_;
  std::uint64_t originalSize_ = 0; // the first document's size
  std::uint64_t originalDigest_ = 0;  // and its digest_
  bool known_ = false;             // listed in the --known file
  std::string knownNote_;          // its note there, if any
};

// A file the run found again under another path (the same device and
// inode): checked once, under the path it was first found under.
struct Duplicate {
  std::string path_;               // where it was found again
  std::string sameAs_;             // where it was found first, and checked
};

struct RunResults {
  std::string library_;            // jsoncpp version, e.g. "1.9.5"
  std::vector<std::string> profiles_;  // names, in run order
  // --setting KEY=VALUE as given, VALUE as JSON text, in command-line order.
  std::vector<std::pair<std::string, std::string>> settings_;
  std::string locale_ = "C";
  std::string judged_ = kJudgedProfile;  // --judge
  std::vector<DocumentResult> documents_;  // in run order
  // The deviation kinds, in the order their first documents ran; empty
  // when the run kept no tally (then the reports count documents_).
  std::vector<KindEntry> kinds_;
  // --shard K/N: this run holds the documents of an unsplit run of
  // unsplitDocuments_ documents whose index_ i has i % N == K. shardCount_
  // is 0 for a run that was not split.
  std::uint32_t shardIndex_ = 0;
  std::uint32_t shardCount_ = 0;
  std::uint64_t unsplitDocuments_ = 0;
  // What the run's documents were (DocumentList::identity): shards of one
  // run have the same. Recorded by shards; empty when not recorded.
  std::string inputs_;
  // The limits outcomes depend on, recorded by shards: --timeout in
  // nanoseconds, --memory-limit and --max-document-size in MiB.
  std::uint64_t timeoutNs_ = 0;
  std::uint64_t memoryLimitMiB_ = 0;
  std::uint64_t maxDocumentMiB_ = 0;
  // Files found twice, in the order they were found.
  std::vector<Duplicate> duplicates_;
  // A --known file gated the run: each of kinds_ says whether it is known.
  bool knownGiven_ = false;
  // The peers the run read documents with, in run order, and the versions
  // they were built with.
  std::vector<std::string> peers_;
  std::vector<std::string> peerVersions_;
  // What they read differently, "peer NAME: ..." keys, in the order their
  // first documents ran; empty when the run kept no tally.
  std::vector<KindEntry> peerKinds_;
  // --compare-with: the peer whose differences are the run's headline.
  std::string compareWith_;
};

// Each enum's names, in the reports, the JSON output and its reader: one
// table per enum, in the order of its values (the worker protocol sends a
// value as its position and checks it against the table's size).
template <typename Enum> struct EnumName {
  Enum value_;
  const char* name_;
};

inline constexpr EnumName<Expectation> kExpectationNames[] = {
    {Expectation::Accept, "accept"},
    {Expectation::Reject, "reject"},
    {Expectation::Either, "either"}};
inline constexpr EnumName<Outcome> kOutcomeNames[] = {
    {Outcome::Accepted, "accepted"}, {Outcome::Rejected, "rejected"},
    {Outcome::Threw, "threw"},       {Outcome::Crashed, "crashed"},
    {Outcome::TimedOut, "timed_out"}};
inline constexpr EnumName<RoundTripOutcome> kRoundTripNames[] = {
    {RoundTripOutcome::NotRun, "not_run"},
    {RoundTripOutcome::Same, "same"},
    {RoundTripOutcome::Changed, "changed"},
    {RoundTripOutcome::Crashed, "crashed"},
    {RoundTripOutcome::TimedOut, "timed_out"}};
inline constexpr EnumName<ReferenceOutcome> kReferenceNames[] = {
    {ReferenceOutcome::NotRun, "not_run"},
    {ReferenceOutcome::Accepted, "accepted"},
    {ReferenceOutcome::Rejected, "rejected"},
    {ReferenceOutcome::Limit, "limit"}};
inline constexpr EnumName<ValueOutcome> kValueNames[] = {
    {ValueOutcome::NotRun, "not_run"},
    {ValueOutcome::Same, "same"},
    {ValueOutcome::Differ, "differ"},
    {ValueOutcome::Crashed, "crashed"},
    {ValueOutcome::TimedOut, "timed_out"}};
inline constexpr EnumName<TextOutcome> kTextNames[] = {
    {TextOutcome::NotRun, "not_run"},
    {TextOutcome::Same, "same"},
    {TextOutcome::Changed, "changed"},
    {TextOutcome::Crashed, "crashed"},
    {TextOutcome::TimedOut, "timed_out"}};
inline constexpr EnumName<PeerOutcome> kPeerOutcomeNames[] = {
    {PeerOutcome::Accepted, "accepted"},
    {PeerOutcome::Rejected, "rejected"},
    {PeerOutcome::Threw, "threw"},
    {PeerOutcome::Crashed, "crashed"},
    {PeerOutcome::TimedOut, "timed_out"},
    {PeerOutcome::OverMemoryCap, "over_memory_cap"}};
inline constexpr EnumName<Majority> kMajorityNames[] = {
    {Majority::None, "none"},
    {Majority::Accept, "accept"},
    {Majority::Reject, "reject"},
    {Majority::Tie, "tie"}};
inline constexpr EnumName<Check> kCheckNames[] = {
    {Check::Parse, "parse"},
    {Check::RoundTrip, "roundtrip"},
    {Check::Values, "values"},
    {Check::Text, "text"}};
inline constexpr EnumName<Fault> kFaultNames[] = {
    {Fault::Threw, "threw"},
    {Fault::RejectedValid, "rejected_valid"},
    {Fault::AcceptedInvalid, "accepted_invalid"},
    {Fault::Crashed, "crashed"},
    {Fault::OverMemoryCap, "over_memory_cap"},
    {Fault::TimedOut, "timed_out"},
    {Fault::Changed, "changed"},
    {Fault::Differs, "differs"},
    {Fault::AcceptedRefused, "accepted_refused"}};

// The table of an enum, found by its type.
template <typename Enum> struct EnumNames;
#define CONFORMANCE_ENUM_NAMES(Enum, table)                                    \
  template <> struct EnumNames<Enum> {                                         \
    static constexpr const auto& names_ = table;                               \
  };
CONFORMANCE_ENUM_NAMES(Expectation, kExpectationNames)
CONFORMANCE_ENUM_NAMES(Outcome, kOutcomeNames)
CONFORMANCE_ENUM_NAMES(RoundTripOutcome, kRoundTripNames)
CONFORMANCE_ENUM_NAMES(ReferenceOutcome, kReferenceNames)
CONFORMANCE_ENUM_NAMES(ValueOutcome, kValueNames)
CONFORMANCE_ENUM_NAMES(TextOutcome, kTextNames)
CONFORMANCE_ENUM_NAMES(PeerOutcome, kPeerOutcomeNames)
CONFORMANCE_ENUM_NAMES(Majority, kMajorityNames)
CONFORMANCE_ENUM_NAMES(Check, kCheckNames)
CONFORMANCE_ENUM_NAMES(Fault, kFaultNames)
#undef CONFORMANCE_ENUM_NAMES

// How many values an enum has: a value is valid when below it.
template <typename Enum> constexpr std::size_t enumCount() {
  return sizeof EnumNames<Enum>::names_ / sizeof EnumNames<Enum>::names_[0];
}

// Whether the table lists the values 0, 1, ... in order, each once.
template <typename Enum> constexpr bool namesInValueOrder() {
  for (std::size_t i = 0; i < enumCount<Enum>(); ++i)
    if (static_cast<std::size_t>(EnumNames<Enum>::names_[i].value_) != i)
      return false;
  return true;
}

// The value's name; "" for a value outside the enum.
template <typename Enum> const char* enumName(Enum value) {
  const std::size_t at = static_cast<std::size_t>(value);
  return at < enumCount<Enum>() ? EnumNames<Enum>::names_[at].name_ : "";
}

// The value of a name; false when the enum has no value of that name.
template <typename Enum> bool enumByName(const std::string& name, Enum& value) {
  for (const EnumName<Enum>& entry : EnumNames<Enum>::names_) {
    if (name != entry.name_) continue;
    value = entry.value_;
    return true;
  }
  return false;
}

// Names used in reports and the JSON output.
const char* expectationName(Expectation expectation);  // accept/reject/either
const char* outcomeName(Outcome outcome);  // accepted/.../timed_out
const char* roundTripName(RoundTripOutcome outcome);  // not_run/same/changed/...
const char* referenceName(ReferenceOutcome outcome);  // not_run/accepted/...
const char* valueName(ValueOutcome outcome);          // not_run/same/differ/crashed/...
const char* textName(TextOutcome outcome);            // not_run/same/changed/crashed/...
const char* peerOutcomeName(PeerOutcome outcome);    // accepted/.../over_memory_cap

} // namespace conformance

#endif // CONFORMANCE_RESULTS_H_INCLUDED
