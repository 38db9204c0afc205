// The report on standard output, in three parts: one progress line per
// document, one record per deviating document, one summary line.
#ifndef CONFORMANCE_TEXT_REPORT_H_INCLUDED
#define CONFORMANCE_TEXT_REPORT_H_INCLUDED

#include "results.h"

#include <string>
#include <vector>

namespace conformance {

// "Checking NAME: OK" or "Checking NAME: DEVIATES", with a line feed.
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
std::string formatRecord(const DocumentResult& result);

// "All 212 documents conform" or "204/212 documents conform (8
// deviation(s))", with a line feed.
std::string formatSummary(const std::vector<DocumentResult>& documents);

} // namespace conformance

#endif // CONFORMANCE_TEXT_REPORT_H_INCLUDED
