// A document's work as a list of steps: one parse per profile, the writer's
// round trip, the reference parser's parse, the comparison of the two trees
// and, for r_ documents, the compact text against the document. Each step fills its own part of a DocumentResult, so a
// step that crashed or ran out of time in one worker can be recorded by the
// parent while the next worker runs the rest.
#ifndef CONFORMANCE_STEPS_H_INCLUDED
#define CONFORMANCE_STEPS_H_INCLUDED

#include "checks/profiles.h"
#include "model/results.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace conformance {

enum class StepKind {
  Parse,      // the document under one profile: outcomes_[profile_]
  RoundTrip,  // the judged profile's value written and read back: roundTrip_
  Reference,  // the reference parser's verdict: reference_
  Values,     // the judged profile's tree against the reference's: values_
  Text,       // r_ documents: the judged value's compact text: text_
  Peer,       // another parser on the bytes, its value against the judged
              // profile's: peers_[peer_]
};

struct Step {
  StepKind kind_ = StepKind::Parse;
  std::size_t profile_ = 0;  // index into the run's profiles (Parse)
  std::size_t peer_ = 0;     // index into the run's peers (Peer)
};

// The judged profile's parse comes first, then the steps that use the value
// it read: the round trip, the reference's parse (every document, with or
// without the judged profile), the comparison and the text; then one step
// per peer (compared with both values); then the other profiles.
std::vector<Step> planSteps(const std::vector<Profile>& profiles,
                            const std::string& judged = kJudgedProfile,
                            std::size_t peers = 0);

// Reports keep this many bytes of a document and of a written text.
constexpr std::size_t kHeadSize = 200;
// And this many of a reader's errors or an exception's text.
constexpr std::size_t kDetailSize = 2000;

// How a step never finished: the worker died, went over the memory cap
// (the pool knows it from the exit status), or ran out of time.
enum class StepFailure { Crashed, OverMemoryCap, TimedOut };
constexpr unsigned kStepFailures = 3;  // its enumerators, for the job's bytes

// Records that a step never finished.
void recordStepFailure(const Step& step, StepFailure failure,
                       const std::string& detail, DocumentResult& result);

// Copies what a step recorded from one result to another.
void copyStepResult(const Step& step, const DocumentResult& from,
                    DocumentResult& to);

// Told as each step of a document starts and when the document is done, so
// that a step that crashed or hung can be named afterwards.
class StepListener {
public:
  virtual ~StepListener() = default;
  virtual void stepStarted(std::uint32_t document, std::uint32_t step) = 0;
  virtual void documentDone() = 0;
};

// Runs the steps on documents, one after the other, with one reader per
// profile made up front.
class StepRunner {
public:
  // judged: the profile whose value the checks use, and whose contract
  // says what to measure (contract.h).
  // peers: the names of the run's peers (peers/peer.h), in the order the
  // Peer steps index.
  StepRunner(const std::vector<Profile>& profiles,
             const std::vector<Step>& steps,
             const std::string& judged = kJudgedProfile,
             const std::vector<std::string>& peers = {});  // may throw (settings)
  ~StepRunner();

  // Runs every step not in skippedSteps on the bytes, filling result (whose
  // outcomes_ has one entry per profile, and peers_ one per peer); the Text step only when exactText.
  // Each step's start is told to listener when given. False when a
  // step went over the memory cap (std::bad_alloc): the process should end,
  // its result is incomplete.
  bool runDocument(std::uint32_t document, const std::string& bytes,
                   bool exactText, std::uint32_t skippedSteps,
                   DocumentResult& result, StepListener* listener);

  // Whether a peer's value text is made when it reads the value as the
  // library does (true by default); without report files no report shows
  // it, and making it is much of a peer's cost.
  void keepPeerTexts(bool keep);

private:
  class Work;  // the readers, the reference parser and the writers
  std::unique_ptr<Work> work_;
};

} // namespace conformance

#endif // CONFORMANCE_STEPS_H_INCLUDED
