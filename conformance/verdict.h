// Whether a document's outcomes deviate from what RFC 8259 and the reader's
// contract ask, and why, in words for the records.
#ifndef CONFORMANCE_VERDICT_H_INCLUDED
#define CONFORMANCE_VERDICT_H_INCLUDED

#include "results.h"

namespace conformance {

// Sets deviates_ and reasons_ from the outcomes:
// - under the judged profile (rfc8259, when run), "y_" documents must be
//   accepted, "n_" documents rejected, and no document may make it throw;
// - under every profile, a crash or a time-out deviates;
// - a round trip that changed the value, crashed or timed out deviates.
void judgeDocument(DocumentResult& result);

} // namespace conformance

#endif // CONFORMANCE_VERDICT_H_INCLUDED
