// --junit FILE: the results as JUnit XML, the form CI servers read.
#ifndef CONFORMANCE_JUNIT_REPORT_H_INCLUDED
#define CONFORMANCE_JUNIT_REPORT_H_INCLUDED

#include "model/results.h"

#include <functional>
#include <string>

namespace conformance {

// The deviation record of a document, as the text report prints it.
using RecordText = std::function<std::string(const DocumentResult&)>;

// One testsuite per profile, in run order, and in each one testcase per
// document, in run order (name: the escaped file name; classname:
// "conformance.PROFILE"). A testcase fails where placeDeviations puts a
// deviation: acceptance, throws and the writer and value checks under
// rfc8259, crashes and time-outs under their profile. The failure's
// message and text are the document's record. A document with no outcome
// under a profile is skipped there. A document the runner could not read
// is an error under every profile (type "not_read", the reason as message
// and text): the runner's, not a failure of the library. In a run gated by
// --known, a document that would fail but whose kind is known is skipped
// instead (message "known deviation: KIND", the file's note in parentheses
// after it), so that failures are the gate's new kinds. Each testsuite's system-out names the
// library, profile, settings and locale.
std::string formatJUnitReport(const RunResults& results,
                              const RecordText& record);

} // namespace conformance

#endif // CONFORMANCE_JUNIT_REPORT_H_INCLUDED
