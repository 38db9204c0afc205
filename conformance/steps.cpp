/*
 * Plans and runs the checks made on one document: a parse under each profile, and a round trip of
 * the value the judged profile accepted. planSteps orders the steps and StepRunner walks them,
 * filling a DocumentResult through one reader per profile. The judged parse has to come before the
 * round trip, which takes its value from that parse in the same runDocument call.
 * recordStepFailure and copyStepResult fill in the part of a result that belongs to one step, for
 * a step that did not finish or whose result lies in another DocumentResult.
 */
#include "steps.h"

#include <new>

namespace conformance {

namespace {

// Counts bytes, not characters, so a multi-byte character at the limit may be split.
void cut(std::string& text, std::size_t size) {
  if (text.size() > size) text.resize(size);
}

// Gives the first match; profiles.size() means that no profile is the judged one.
std::size_t judgedIndex(const std::vector<Profile>& profiles) {
  for (std::size_t i = 0; i < profiles.size(); ++i)
    if (profiles[i].name_ == kJudgedProfile) return i;
  return profiles.size();
}

} // namespace

std::vector<Step> planSteps(const std::vector<Profile>& profiles) {
  std::vector<Step> steps;
  // With three profiles and the judged one at index 1, the plan is Parse 1, RoundTrip 1, Parse 0,
  // Parse 2. Without a judged profile no index equals judged, so each profile gets a parse and no
  // round trip is planned.
  const std::size_t judged = judgedIndex(profiles);
  if (judged < profiles.size()) {
    steps.push_back({StepKind::Parse, judged});
    steps.push_back({StepKind::RoundTrip, judged});
  }
  for (std::size_t i = 0; i < profiles.size(); ++i)
    if (i != judged) steps.push_back({StepKind::Parse, i});
  return steps;
}

void recordStepFailure(const Step& step, StepFailure failure,
                       const std::string& detail, DocumentResult& result) {
  const bool crashed = failure == StepFailure::Crashed;
  switch (step.kind_) {
  case StepKind::Parse:
    result.outcomes_[step.profile_].outcome_ =
        crashed ? Outcome::Crashed : Outcome::TimedOut;
    result.outcomes_[step.profile_].detail_ = detail;
    break;
  case StepKind::RoundTrip:
    // Starts afresh so that texts and sizes from an earlier run do not stand beside the failure.
    result.roundTrip_ = RoundTrip();
    result.roundTrip_.outcome_ =
        crashed ? RoundTripOutcome::Crashed : RoundTripOutcome::TimedOut;
    result.roundTrip_.detail_ = detail;
    break;
  }
}

// Both results need an entry at step.profile_ for a parse step; the entries of other profiles stay
// as they are.
void copyStepResult(const Step& step, const DocumentResult& from,
                    DocumentResult& to) {
  switch (step.kind_) {
  case StepKind::Parse:
    to.outcomes_[step.profile_].outcome_ = from.outcomes_[step.profile_].outcome_;
    to.outcomes_[step.profile_].detail_ = from.outcomes_[step.profile_].detail_;
    break;
  case StepKind::RoundTrip:
    to.roundTrip_ = from.roundTrip_;
    break;
  }
}

// Readers are kept in profile order, so that step.profile_ indexes readers_ as well as outcomes_.
// Without a judged profile judged_ is one past the last reader, so the steps must then hold no
// round trip, as planSteps ensures.
StepRunner::StepRunner(const std::vector<Profile>& profiles,
                       const std::vector<Step>& steps)
    : steps_(steps), judged_(judgedIndex(profiles)) {
  for (const Profile& profile : profiles)
    readers_.push_back(std::make_unique<ProfileReader>(profile));
}

StepRunner::~StepRunner() = default;

// False means memory ran out: the steps done so far stay in result, and progress is not stopped
// but left at the last step started.
bool StepRunner::runDocument(std::uint32_t document, const std::string& bytes,
                             std::uint32_t skippedSteps, DocumentResult& result,
                             WorkerProgress* progress) {
  // The judged profile's value, for the round trip. A skipped parse (it
  // crashed or hung before) leaves it unread, and the round trip unrun.
  Json::Value judgedValue;
  bool judgedAccepted = false;
  try {
    for (std::size_t index = 0; index < steps_.size(); ++index) {
      // Bit n stands for step n: a mask of 5 (binary 101) skips steps 0 and 2. The mask has room
      // for 32 steps, and a shift by 32 or more would be undefined.
      if (skippedSteps & (std::uint32_t(1) << index)) continue;
      const Step& step = steps_[index];
      // Tested before progress is told, so a round trip that cannot run is never reported as
      // started.
      if (step.kind_ == StepKind::RoundTrip && !judgedAccepted) continue;
      if (progress) progress->start(document, static_cast<std::uint32_t>(index));
      if (step.kind_ == StepKind::Parse) {
        ProfileOutcome& outcome = result.outcomes_[step.profile_];
        Json::Value value;
        outcome.outcome_ = readers_[step.profile_]->parse(bytes, value,
                                                          outcome.detail_);
        cut(outcome.detail_, kDetailSize);
        if (step.profile_ == judged_ && outcome.outcome_ == Outcome::Accepted) {
          judgedAccepted = true;
          judgedValue.swap(value);
        }
      } else {
        runRoundTrip(judgedValue, result.roundTrip_);
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (progress) progress->stop();
  return true;
}

void StepRunner::runRoundTrip(const Json::Value& value, RoundTrip& roundTrip) {
  roundTrip = RoundTrip();
  std::string styled;
  std::string compact;
  std::string detail;
  bool same = true;
  try {
    Json::StreamWriterBuilder styledBuilder;
    styled = Json::writeString(styledBuilder, value);
    Json::StreamWriterBuilder compactBuilder;
    compactBuilder["indentation"] = "";
    compact = Json::writeString(compactBuilder, value);
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about the document, so it goes up to runDocument instead
    // of being recorded as a change.
    throw;
  } catch (const std::exception& exception) {
    same = false;
    detail = std::string("the writer threw: ") + exception.what();
  } catch (...) {
    same = false;
    detail = "the writer threw: unknown exception";
  }
  if (same) {
    // The compact text is read only if the styled one came back equal, so detail describes the
    // first failure.
    same = readsBackAs(styled, value, "styled", detail) &&
           readsBackAs(compact, value, "compact", detail);
  }
  roundTrip.outcome_ = same ? RoundTripOutcome::Same : RoundTripOutcome::Changed;
  // Sizes are taken before the texts are cut, and so give the full length written.
  roundTrip.styledSize_ = styled.size();
  roundTrip.compactSize_ = compact.size();
  cut(styled, kHeadSize);
  cut(compact, kHeadSize);
  cut(detail, kDetailSize);
  roundTrip.styled_.swap(styled);
  roundTrip.compact_.swap(compact);
  roundTrip.detail_.swap(detail);
}

// Reads with the judged profile's own reader, since the value was accepted under its rules. Each
// false return sets detail.
bool StepRunner::readsBackAs(const std::string& text, const Json::Value& value,
                             const char* which, std::string& detail) {
  Json::Value readBack;
  std::string errors;
  const Outcome outcome = readers_[judged_]->parse(text, readBack, errors);
  if (outcome == Outcome::Rejected) {
    detail = std::string("the ") + which + " text is rejected:\n" + errors;
    return false;
  }
  if (outcome == Outcome::Threw) {
    detail = std::string("reading the ") + which + " text back threw: " + errors;
    return false;
  }
  bool equal = false;
  try {
    equal = readBack == value;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& exception) {
    detail = std::string("comparing the values threw: ") + exception.what();
    return false;
  }
  if (!equal) {
    detail = std::string("the ") + which + " text reads back as another value";
    return false;
  }
  return true;
}

} // namespace conformance
