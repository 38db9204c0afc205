// --html FILE: one self-contained page (no script, no file from elsewhere)
// with the matrix public comparisons of JSON parsers show: one row per
// document, one column per profile, each cell coloured by outcome.
#ifndef CONFORMANCE_HTML_REPORT_H_INCLUDED
#define CONFORMANCE_HTML_REPORT_H_INCLUDED

#include "model/results.h"

#include <cstddef>
#include <string>

namespace conformance {

// Rows are cut into <details> groups of this many at most, so that a run of
// 100,000 documents is a list of groups rather than one wall of rows.
constexpr std::size_t kHtmlGroupRows = 500;
// Groups starting within the first this many rows are open: all of a small
// run, and the first deviations of a large one.
constexpr std::size_t kHtmlOpenRows = 1000;

// The page. At the top the library, profiles, settings, locale (and shard)
// and a legend; then the deviating documents, then the others, each part
// sorted bytewise by file name. A row (<tr class="doc">, with "deviating"
// when it deviates) holds the escaped file name, the expectation, one cell
// per profile with the class "cell" and the outcome's name (accepted,
// rejected, threw, crashed, timed_out), cells for the round trip, value and
// text checks when the run has them, and the document's escaped text, cut.
// A cell where placeDeviations puts a deviation also has the class
// "deviates" and a visible mark. A document the runner could not read sits
// between the two parts, in a row with the class "not_read" whose one cell
// (class "not_read") says why in place of the outcomes and checks; the
// summary counts it apart. In a large run (more than kHtmlOpenRows
// documents) only the deviations and those not read start open.
std::string formatHtmlReport(const RunResults& results);

} // namespace conformance

#endif // CONFORMANCE_HTML_REPORT_H_INCLUDED
