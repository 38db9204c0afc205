// The results format, stated once: which fields a run and a document record
// have, in which order, of which type, when they are written and who sets
// them. The JSON writer (json_report.cpp), its reader (results_reader.cpp)
// and the worker protocol (worker_protocol.cpp) are visitors of these
// functions, so none of them can leave a field out.
//
// A visitor has one member per type of field, each taking a Field and the
// member it describes (const for writers):
//   bytes(f, string)   raw bytes (JSON: the escaped form of escape.h)
//   text(f, string)    UTF-8 text
//   number(f, integer) a non-negative integer
//   flag(f, bool)
//   name(f, enum)      by its name in results.h
//   choice(f, bool, nameIfTrue, nameIfFalse)
//   nested(f, part, visitPart)       a nested record
//   outcomes(f, vector<ProfileOutcome>)  keyed by profile name
//   strings(f, vector<string>), settings(f, vector<pair>)
//   records(f, vector<T>, visitT)    an array of records
#ifndef CONFORMANCE_RESULTS_SCHEMA_H_INCLUDED
#define CONFORMANCE_RESULTS_SCHEMA_H_INCLUDED

#include "model/results.h"

#include <cstdint>

namespace conformance {

constexpr char kResultsFormat[] = "jsoncpp-conformance-results";
// 2: the measurements a verdict is made from (over_memory_cap, change,
// difference, grammar_rule, expected_by), so a reader can judge again.
constexpr std::uint64_t kResultsVersion = 2;
// 3: a run with peers (their outcomes, values, kinds and the consensus).
// A run without them writes version 2, as it did before peers were.
constexpr std::uint64_t kPeerResultsVersion = 3;

inline std::uint64_t resultsVersionOf(const RunResults& run) {
  return run.peers_.empty() ? kResultsVersion : kPeerResultsVersion;
}

// Who sets a field: a worker measures it (and sends it to the parent), the
// parent knows it, or judgeDocument makes it from the measurements.
enum class Source { Worker, Parent, Judged };

struct Field {
  const char* name_;
  Source source_;
  bool required_ = false;  // a reader refuses a record without it
  bool shown_ = true;      // a writer writes it
  bool* found_ = nullptr;  // a reader sets it true when the field is there
};

inline Field always(const char* name, Source source) {
  return {name, source, false, true};
}
inline Field required(const char* name, Source source) {
  return {name, source, true, true};
}
inline Field when(bool shown, const char* name, Source source) {
  return {name, source, false, shown};
}

// Nested records are written when their check ran.
template <typename V, typename P> void visitProfileOutcome(V& v, P& outcome) {
  v.name(required("outcome", Source::Worker), outcome.outcome_);
  v.text(always("detail", Source::Worker), outcome.detail_);
  v.flag(when(outcome.overMemoryCap_, "over_memory_cap", Source::Worker),
         outcome.overMemoryCap_);
}

template <typename V, typename R> void visitRoundTrip(V& v, R& roundTrip) {
  v.name(required("outcome", Source::Worker), roundTrip.outcome_);
  v.bytes(always("styled", Source::Worker), roundTrip.styled_);
  v.bytes(always("compact", Source::Worker), roundTrip.compact_);
  v.text(always("detail", Source::Worker), roundTrip.detail_);
  v.number(always("styled_size", Source::Worker), roundTrip.styledSize_);
  v.number(always("compact_size", Source::Worker), roundTrip.compactSize_);
  v.text(when(!roundTrip.change_.empty(), "change", Source::Worker),
         roundTrip.change_);
  v.flag(when(roundTrip.overMemoryCap_, "over_memory_cap", Source::Worker),
         roundTrip.overMemoryCap_);
}

template <typename V, typename R> void visitReference(V& v, R& reference) {
  v.name(required("outcome", Source::Worker), reference.outcome_);
  v.text(always("detail", Source::Worker), reference.detail_);
}

template <typename V, typename C> void visitValues(V& v, C& values) {
  v.name(required("outcome", Source::Worker), values.outcome_);
  v.text(always("path", Source::Worker), values.path_);
  v.bytes(always("library", Source::Worker), values.libraryValue_);
  v.bytes(always("reference", Source::Worker), values.referenceValue_);
  v.text(when(!values.difference_.empty(), "difference", Source::Worker),
         values.difference_);
}

template <typename V, typename T> void visitText(V& v, T& text) {
  v.name(required("outcome", Source::Worker), text.outcome_);
  v.bytes(always("written", Source::Worker), text.written_);
  v.text(when(!text.change_.empty(), "change", Source::Worker), text.change_);
}

// A peer's reading of a document; its name is the run's.
template <typename V, typename P> void visitPeerRun(V& v, P& run) {
  v.text(required("peer", Source::Parent), run.peer_);
  v.name(required("outcome", Source::Worker), run.outcome_);
  v.bytes(always("detail", Source::Worker), run.detail_);
  const bool accepted = run.outcome_ == PeerOutcome::Accepted;
  v.bytes(when(accepted, "value", Source::Worker), run.value_);
  v.number(when(accepted, "value_digest", Source::Worker), run.valueDigest_);
  v.text(when(!run.difference_.empty(), "difference", Source::Worker),
         run.difference_);
  v.bytes(when(!run.difference_.empty(), "path", Source::Worker), run.path_);
  v.text(when(!run.kind_.empty(), "kind", Source::Judged), run.kind_);
}

template <typename V, typename C> void visitConsensus(V& v, C& consensus) {
  v.name(required("verdict", Source::Judged), consensus.verdict_);
  v.number(always("accepting", Source::Judged), consensus.accepting_);
  v.number(always("rejecting", Source::Judged), consensus.rejecting_);
  v.number(always("same_value", Source::Judged), consensus.sameValue_);
  v.flag(when(consensus.valueTie_, "value_tie", Source::Judged), consensus.valueTie_);
  v.flag(always("library_in_majority", Source::Judged), consensus.libraryInMajority_);
  v.number(always("with_library", Source::Judged), consensus.withLibrary_);
  v.number(always("with_reference", Source::Judged), consensus.withReference_);
}

// A shard's documents also say where they stand in the unsplit run; "path"
// only where it says more than the name.
template <typename V, typename D>
void visitDocument(V& v, D& d, bool sharded) {
  v.bytes(required("file", Source::Parent), d.file_);
  v.bytes(when(!d.key_.empty() && d.key_ != d.file_, "path", Source::Parent),
          d.key_);
  Field index = when(sharded, "index", Source::Parent);
  index.required_ = sharded;
  v.number(index, d.index_);
  v.name(required("expected", Source::Parent), d.expected_);
  v.number(always("size", Source::Worker), d.size_);
  // Sent by the worker, for --minimize to know the bytes judged; no report
  // shows it.
  Field digest = always("digest", Source::Worker);
  digest.shown_ = false;
  v.number(digest, d.digest_);
  v.bytes(always("head", Source::Worker), d.head_);
  v.outcomes(required("outcomes", Source::Worker), d.outcomes_);
  v.bytes(when(d.readAsSize_ != 0, "read_as", Source::Worker), d.readAs_);
  v.number(when(d.readAsSize_ != 0, "read_as_size", Source::Worker), d.readAsSize_);
  v.nested(when(d.roundTrip_.outcome_ != RoundTripOutcome::NotRun,
                "roundtrip", Source::Worker),
           d.roundTrip_, [](auto& w, auto& part) { visitRoundTrip(w, part); });
  v.nested(when(d.reference_.outcome_ != ReferenceOutcome::NotRun,
                "reference", Source::Worker),
           d.reference_, [](auto& w, auto& part) { visitReference(w, part); });
  v.nested(when(d.values_.outcome_ != ValueOutcome::NotRun, "values",
                Source::Worker),
           d.values_, [](auto& w, auto& part) { visitValues(w, part); });
  v.nested(when(d.text_.outcome_ != TextOutcome::NotRun, "text",
                Source::Worker),
           d.text_, [](auto& w, auto& part) { visitText(w, part); });
  v.text(when(!d.notRead_.empty(), "not_read", Source::Parent), d.notRead_);
  v.flag(required("deviates", Source::Judged), d.deviates_);
  v.strings(always("reasons", Source::Judged), d.reasons_);
  v.text(when(!d.kind_.empty(), "kind", Source::Judged), d.kind_);
  v.bytes(when(!d.savedAs_.empty(), "saved_as", Source::Worker), d.savedAs_);
  v.text(when(!d.notSaved_.empty(), "not_saved", Source::Worker), d.notSaved_);
  v.text(when(!d.grammarRule_.empty(), "grammar_rule", Source::Worker),
         d.grammarRule_);
  v.flag(when(d.scalarRoot_, "scalar_root", Source::Worker), d.scalarRoot_);
  v.flag(when(d.duplicateName_, "duplicate_name", Source::Worker),
         d.duplicateName_);
  v.text(when(!d.textTraits_.empty(), "text_traits", Source::Worker), d.textTraits_);
  v.choice(when(!d.expectedByName_, "expected_by", Source::Parent),
           d.expectedByName_, "name", "reference");
  // Only in a run with peers, so that a run without them writes as before.
  const bool peers = !d.peers_.empty();
  v.records(when(peers, "peers", Source::Worker), d.peers_,
            [](auto& w, auto& run) { visitPeerRun(w, run); });
  v.number(when(peers, "library_digest", Source::Worker), d.libraryDigest_);
  v.number(when(peers, "reference_digest", Source::Worker), d.referenceDigest_);
  v.nested(when(peers, "consensus", Source::Judged), d.consensus_,
           [](auto& w, auto& part) { visitConsensus(w, part); });
}

template <typename V, typename D> void visitDuplicate(V& v, D& duplicate) {
  v.bytes(required("path", Source::Parent), duplicate.path_);
  v.bytes(required("same_as", Source::Parent), duplicate.sameAs_);
}

// A writer's records are const: nothing to tell it.
inline bool* foundFlag(bool& flag) { return &flag; }
inline bool* foundFlag(const bool&) { return nullptr; }

// "reproducer" only for a kind --minimize reduced, "not_minimised" for one
// it could not; "known" only in a run gated by --known.
template <typename V, typename K> void visitKind(V& v, K& entry, bool gated) {
  v.text(required("kind", Source::Judged), entry.kind_);
  v.number(required("count", Source::Judged), entry.count_);
  v.bytes(required("example", Source::Judged), entry.example_);
  Field reproducer = when(entry.minimised_, "reproducer", Source::Judged);
  reproducer.found_ = foundFlag(entry.minimised_);
  v.bytes(reproducer, entry.reproducer_);
  v.text(when(!entry.notMinimised_.empty(), "not_minimised", Source::Parent),
         entry.notMinimised_);
  Field known = when(gated, "known", Source::Parent);
  known.required_ = gated;
  v.flag(known, entry.known_);
}

template <typename V, typename R> void visitShard(V& v, R& run) {
  v.number(required("index", Source::Parent), run.shardIndex_);
  v.number(required("count", Source::Parent), run.shardCount_);
  v.number(required("documents", Source::Parent), run.unsplitDocuments_);
  v.text(always("inputs", Source::Parent), run.inputs_);
  v.number(always("timeout_ns", Source::Parent), run.timeoutNs_);
  v.number(always("memory_limit_mib", Source::Parent), run.memoryLimitMiB_);
  v.number(always("max_document_mib", Source::Parent), run.maxDocumentMiB_);
}

// The run, after "format" and "version" and before the derived "summary".
// `kinds` is the run's kinds (kindsOf for a writer, kinds_ for a reader),
// `peerKinds` its peers' (peerKindsOf, peerKinds_).
template <typename V, typename R, typename K>
void visitRun(V& v, R& run, K& kinds, K& peerKinds) {
  v.text(required("library", Source::Parent), run.library_);
  v.strings(required("profiles", Source::Parent), run.profiles_);
  v.settings(always("settings", Source::Parent), run.settings_);
  v.text(always("locale", Source::Parent), run.locale_);
  // Only when not the default, so that a default run's output stays as it was.
  v.text(when(run.judged_ != kJudgedProfile, "judged", Source::Parent),
         run.judged_);
  v.nested(when(run.shardCount_ != 0, "shard", Source::Parent), run,
           [](auto& w, auto& part) { visitShard(w, part); });
  // After "shard": a reader knows by then whether the run was split.
  const bool sharded = run.shardCount_ != 0;
  v.records(required("documents", Source::Parent), run.documents_,
            [sharded](auto& w, auto& document) {
              visitDocument(w, document, sharded);
            });
  v.records(when(!run.duplicates_.empty(), "duplicates", Source::Parent),
            run.duplicates_,
            [](auto& w, auto& duplicate) { visitDuplicate(w, duplicate); });
  // Before "kinds": a reader knows by then whether they say "known".
  v.flag(when(run.knownGiven_, "known_gate", Source::Parent), run.knownGiven_);
  const bool gated = run.knownGiven_;
  v.records(always("kinds", Source::Judged), kinds,
            [gated](auto& w, auto& entry) { visitKind(w, entry, gated); });
  const bool peers = !run.peers_.empty();
  v.strings(when(peers, "peers", Source::Parent), run.peers_);
  v.strings(when(peers, "peer_versions", Source::Parent), run.peerVersions_);
  v.text(when(!run.compareWith_.empty(), "compare_with", Source::Parent),
         run.compareWith_);
  v.records(when(peers, "peer_kinds", Source::Judged), peerKinds,
            [gated](auto& w, auto& entry) { visitKind(w, entry, gated); });
}

} // namespace conformance

#endif // CONFORMANCE_RESULTS_SCHEMA_H_INCLUDED
