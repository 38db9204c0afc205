// A worker process: reads (or makes) the documents it is sent, runs their
// steps, saves the deviating ones when asked to and sends back one message
// per document. Forked by the pool after the document list is built, so it
// has the list and is sent only indices.
#ifndef CONFORMANCE_WORKER_H_INCLUDED
#define CONFORMANCE_WORKER_H_INCLUDED

#include "inputs/document_list.h"
#include "checks/profiles.h"
#include "checks/steps.h"
#include "workers/worker_protocol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace conformance {

// What a worker needs; made by the parent before forking.
struct WorkerSetup {
  const DocumentList* documents_ = nullptr;
  std::vector<Profile> profiles_;
  std::vector<Step> steps_;
  std::string judged_ = kJudgedProfile;  // --judge: one of profiles_
  std::uint64_t memoryLimitMiB_ = 0;  // address-space cap; 0: none
  // Set as the C and C++ global locales before anything is read or
  // written; empty: the "C" locale every program starts in.
  std::string locale_;
  // --save-findings: deviating documents are written here; empty: nowhere.
  std::string findingsDirectory_;
  // The files' names there (uniqueFindingNames), by unsplit position.
  std::vector<std::string> findingNames_;
  // Only the records of deviating documents are reported (no --json): of a
  // conforming document, only what its verdict and the reference's note
  // need is sent, which spares the parent most of its work per document.
  bool slimResults_ = false;
};

// The address-space cap a worker can really have when requestedMiB is
// asked for (0: none): the process's hard RLIMIT_AS, in whole MiB, when it
// is lower, since a worker cannot raise it (its soft limit it raises to the
// cap). requestedMiB itself where no cap applies (AddressSanitizer builds).
std::uint64_t memoryCapInForce(std::uint64_t requestedMiB);

// While reading a document, running_ holds this step number: no step has
// started yet.
constexpr std::uint32_t kReadingStep = 0xFFFF;

// The result a document's steps fill in: what its name says it must do,
// its size, its digest and its first bytes.
DocumentResult startDocumentResult(const DocumentRef& document,
                                   const std::vector<std::string>& profileNames,
                                   const std::string& bytes);

// What a worker does with a document's bytes, shared with the fuzz target:
// the steps not in skippedSteps, then the one verdict (judgeDocument, which
// also gives a deviating document its kind). False when a step went over
// the memory cap (std::bad_alloc): result is incomplete and not judged.
// index: the document's position in the run, as listener is told it.
bool judgeBytes(StepRunner& runner, std::uint32_t index,
                const DocumentRef& document, const std::string& bytes,
                std::uint32_t skippedSteps, const std::string& judged,
                DocumentResult& result, StepListener* listener);

// The worker's whole life, in the child after fork: jobs come from jobFd,
// messages go to messageFd. Ends the process (status 0 when jobFd closes).
[[noreturn]] void runWorker(const WorkerSetup& setup, int jobFd, int messageFd,
                            WorkerProgress& progress);

} // namespace conformance

#endif // CONFORMANCE_WORKER_H_INCLUDED
