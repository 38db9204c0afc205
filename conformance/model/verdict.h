// Whether a document's outcomes deviate from what RFC 8259 and the reader's
// contract ask, and why, in words for the records.
#ifndef CONFORMANCE_VERDICT_H_INCLUDED
#define CONFORMANCE_VERDICT_H_INCLUDED

#include "model/results.h"

#include <string>

namespace conformance {

// The judge: sets findings_ from the outcomes, then describes them (a
// document not read has none, and never deviates):
// - a document without a prefix (expectedByName_ false) takes the
//   reference's verdict as expected_: accept, reject, or either when the
//   reference refused it for a limit of its own or did not run;
// - under the judged profile (--judge, rfc8259 by default), a document its
//   contract (contract.h) expects to be accepted must be, one it expects to
//   be rejected must be, and no document may make it throw;
// - under every profile, a crash or a time-out deviates;
// - a round trip that changed the value, crashed or timed out deviates;
// - a tree that differs from the reference's deviates, and so does a
//   comparison that crashed or timed out;
// - an r_ document whose compact text is not its own bytes deviates (a
//   text change: one finding of its own, counted apart in the summaries),
//   and so does a text writer that crashed or timed out.
void judgeDocument(DocumentResult& result,
                   const std::string& judged = kJudgedProfile);

// Sets deviates_, reasons_ and kind_ from findings_ (and expected_ from the
// reference's verdict for a name without prefix): what a judged document
// received from a worker is described so, without judging it again.
void describeFindings(DocumentResult& result);

// One finding of a judged document in the records' words.
std::string reasonText(const DocumentResult& result, const Finding& finding);

// Whether a judged document has a finding besides a changed text.
bool deviatesBesidesText(const DocumentResult& result);

// Whether a judged r_ document's compact text was not its own bytes.
bool textChanged(const DocumentResult& result);

// When the name's prefix and the reference's verdict disagree (a fault of
// the corpus or of the reference, not of the library), says how in one line
// of words; else empty. Also says when the reference crashed or ran out of
// time. Names and texts are raw bytes: the caller escapes the line.
std::string referenceNote(const DocumentResult& result);

} // namespace conformance

#endif // CONFORMANCE_VERDICT_H_INCLUDED
