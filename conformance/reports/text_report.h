// The report on standard output, in three parts: one progress line per
// document (or, on a terminal, one line that updates: progress_line.h), one
// record per deviating document, one summary line.
#ifndef CONFORMANCE_TEXT_REPORT_H_INCLUDED
#define CONFORMANCE_TEXT_REPORT_H_INCLUDED

#include "model/results.h"
#include "model/summary.h"

#include <string>
#include <vector>

namespace conformance {

// "Checking NAME: OK", "Checking NAME: DEVIATES" or "Checking NAME: NOT
// READ", with a line feed.
std::string formatProgressLine(const DocumentResult& result);

// The record of a deviating document: a heading, then one field per line,
// labels padded to one width. Bytes of documents, texts and library messages
// are escaped (escape.h); a message's lines each get a line of their own,
// indented under the field's value.
//
//   * Detail of n_number_leading_zero.json deviation:
//     Reason    : accepted a document RFC 8259 forbids
//     Document  : 012
//     Expected  : reject
//     rfc8259   : accepted
//     legacy    : rejected
//                 * Line 1, Column 2
//                   Extra non-whitespace after JSON value.
//     Reference : rejected
//                 TAPE_ERROR: The JSON document has an improper structure...
//
// A document the runner could not read has a record of its own:
//
//   * y_huge.json not read:
//     Reason    : larger than the read limit of 1024 MiB (3221225472 bytes)
//
// Then, when they ran, the comparison with the reference's tree ("Values",
// with the path of the first difference, "(root)" for the whole document,
// and both values below it), the r_ text ("Text", and the "Written" text
// when it changed), and where --save-findings saved the document.
std::string formatRecord(const DocumentResult& result);

// The summary line (summaryLine in model/summary.h) with a line feed.
std::string formatSummary(const RunSummary& counts);

// "Note: corpus/y_b.json is the same file as corpus/y_a.json: checked once",
// paths escaped, with a line feed.
std::string formatDuplicateNote(const Duplicate& duplicate);

// "Deviation kinds (K):" and per kind its count, its key, its first document
// and its minimal reproducer when minimised; under --known (known true)
// whether the kind is known or new. Empty without kinds.
//
//   Deviation kinds (2):
//        31  accepted: number: leading zero
//            first: n_number_leading_zero.json
//            reproducer: 01 (2 of 3 bytes)
std::string formatKindsTable(const std::vector<KindEntry>& kinds, bool known);

// After the kinds, in a run with peers: per peer (with its version), the
// number of documents it reads differently from the judged profile, and
// its kinds as the kinds table gives them. Empty without peers.
//
//   Interoperability: documents each peer reads differently from jsoncpp's rfc8259 profile (2 peer(s)):
//     cjson 1.7.15: 3 document(s) read differently
//           3  peer cjson: value: duplicate name: jsoncpp keeps the last, cjson the first
//              first: y_object_duplicate.json
//     rapidjson 1.1.0: none read differently
std::string formatInteroperability(const RunResults& results, bool known);

// --compare-with's headline, with a line feed: "N document(s) jsoncpp and
// PEER read differently", under --known with the new kinds of PEER.
std::string compareHeadline(const RunResults& results, bool known,
                            const std::vector<std::string>& newKinds);

// "Known kinds not seen (N):" and the kinds, one a line; empty for none.
std::string formatNotSeen(const std::vector<std::string>& kinds);

} // namespace conformance

#endif // CONFORMANCE_TEXT_REPORT_H_INCLUDED
