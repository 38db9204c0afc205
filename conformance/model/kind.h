// Deviation kinds: a short key for what went wrong on a document, not where,
// so that the same fault gets the same key on any document, corpus, seed or
// run, and different faults get different keys. Made from plain data the
// workers measured: the reasons, the grammar rule the document breaks, what
// the writer changed, what differs from the reference's value, the profiles
// that crashed or hung, and the library's message without its positions and
// quoted text.
//
// A key is one part per reason, joined by " + ", for example
//   accepted: number: leading zero
//   accepted: string: invalid UTF-8 (overlong form) + writer: string: invalid UTF-8 rewritten
//   threw: Exceeded stackLimit in readValue().
//   crashed: SIGSEGV (strict,legacy)
#ifndef CONFORMANCE_KIND_H_INCLUDED
#define CONFORMANCE_KIND_H_INCLUDED

#include "model/results.h"

#include <string>
#include <vector>

namespace conformance {

// How each part of a key starts: the one spelling deviationKind writes and
// isKindKey, the minimiser and the reports read.
namespace kind_part {
constexpr char kAccepted[] = "accepted: ";
constexpr char kRejected[] = "rejected: ";
constexpr char kThrew[] = "threw: ";
constexpr char kCrashed[] = "crashed: ";
constexpr char kOverMemoryCap[] = "over the memory cap";
constexpr char kTimedOut[] = "timed out";
constexpr char kWriter[] = "writer: ";
constexpr char kWriterCrashed[] = "writer crashed";
constexpr char kWriterTimedOut[] = "writer timed out";
constexpr char kValue[] = "value: ";
constexpr char kValueCrashed[] = "value comparison crashed";
constexpr char kValueTimedOut[] = "value comparison timed out";
constexpr char kTextChanged[] = "text changed: ";
constexpr char kTextCrashed[] = "text writer crashed";
constexpr char kTextTimedOut[] = "text writer timed out";
// Between the parts of a key.
constexpr char kSeparator[] = " + ";
} // namespace kind_part

// A key's parts, split at each kind_part::kSeparator as deviationKind joined
// them; a part may hold '+' and spaces otherwise. One part for a key without
// a separator; "" gives one empty part.
std::vector<std::string> kindParts(const std::string& kind);

// Whether a key's first part starts as part does.
bool startsWithPart(const std::string& kind, const char* part);

// The kind of a judged, deviating document (judgeDocument sets kind_ with it).
std::string deviationKind(const DocumentResult& judged);

// A library's message as kinds show it: its first line that is not a
// position ("* Line 1, Column 2", "See Line ..."), with quoted text taken
// out ('...') unless it is one punctuation character, a token of the
// library's own (','); "no message" when there is none.
std::string messageKind(const std::string& detail);

// Whether a line of text is a kind key: printable ASCII without '#', each
// part starting as deviationKind starts one. Else false, with why, which
// quotes the bytes raw ("bytes that no kind holds (BYTES)"): messages are
// escaped where they are printed.
bool isKindKey(const std::string& text, std::string& why);

// Whether text holds only bytes a kind key holds (a part of one: a grammar
// rule, a change, a difference). Else false, with why, as isKindKey says it.
bool holdsKindBytes(const std::string& text, std::string& why);

// A file name for a kind's reproducer: the prefix that re-runs the document
// with the expectation it was judged by (y_, n_, i_, r_), the key with every
// run of bytes outside [A-Za-z0-9] made one '-', and ".json".
std::string kindFileName(const DocumentResult& judged);

// The key's letters and digits, runs of anything else made '-', at most 120
// bytes: a part of a file name.
std::string kindSlug(const std::string& kind);

// What --minimize made of a kind, as the reports show it: "not minimised:
// " and why, for a kind it could not reduce; empty otherwise.
std::string notMinimisedText(const KindEntry& entry);

} // namespace conformance

#endif // CONFORMANCE_KIND_H_INCLUDED
