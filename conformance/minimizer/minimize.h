// --minimize: the first document of every deviation kind reduced to a small
// document of the same kind and the same outcome under every profile. Every candidate runs in the same isolated
// workers as the run, with the same profiles, settings, locale, time limit
// and memory cap, so a crash minimises to a crash and a hang to a hang.
#ifndef CONFORMANCE_MINIMIZE_H_INCLUDED
#define CONFORMANCE_MINIMIZE_H_INCLUDED

#include "model/document.h"
#include "model/results.h"
#include "workers/worker.h"

#include <string>

namespace conformance {

// The workers a run's documents ran in, for its candidates to run in alike.
struct MinimizeWorkers {
  const WorkerSetup& setup_;  // its documents_ are the run's
  unsigned jobs_;
  double timeoutSeconds_;
};

// What a reproducer must keep of the document it reduces: the kind and
// every profile's outcome (accepted, rejected, threw, crashed, timed out),
// so that it shows the same under each reader the run used. One line each.
std::string outcomeSignature(const DocumentResult& judged);

// What a reproducer of a peer's kind must keep: the peer's kind and
// outcome (peers_[peer]) and every profile's outcome.
std::string peerSignature(const DocumentResult& judged, std::size_t peer);

// Reduces bytes, judged as document is, while their outcomeSignature stays
// that of judged (bytes' result as the run judged it, which becomes the last
// candidate taken), for at most seconds. Deterministic: the same bytes give
// the same result, however the workers' timing falls. False with a message
// when workers cannot run.
bool minimizeDocument(const MinimizeWorkers& workers,
                      const DocumentRef& document, double seconds,
                      std::string& bytes, DocumentResult& judged,
                      std::string& error);

// DIR/kinds, where minimizeKinds saves the reproducers of findings
// directory DIR.
std::string reproducerDirectory(const std::string& findingsDirectory);
// And DIR/peer-kinds, where it saves those of the peers' kinds, apart, so
// that DIR/kinds re-runs the library's kinds alone.
std::string peerReproducerDirectory(const std::string& findingsDirectory);

// Minimises every kind of the results (results.kinds_, whose first
// documents are found in results.documents_, then results.peerKinds_, each
// keeping its peer's difference) for at most seconds each and,
// with a findings directory DIR, saves each reproducer as DIR/kinds/NAME (kind.h:
// kindFileName; NAME_2.json, NAME_3.json... for kinds whose names coincide).
// False with a message when workers cannot run or a file
// cannot be written.
bool minimizeKinds(const MinimizeWorkers& workers, double seconds,
                   const std::string& findingsDirectory, RunResults& results,
                   std::string& error);

} // namespace conformance

#endif // CONFORMANCE_MINIMIZE_H_INCLUDED
