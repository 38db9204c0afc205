#include "checks/steps.h"

#include "checks/consensus_digest.h"
#include "checks/reference_parser.h"
#include "checks/rfc8259_grammar.h"
#include "checks/text_change.h"
#include "checks/text_traits.h"
#include "checks/value_change.h"
#include "checks/value_comparison.h"
#include "checks/value_text.h"

#include "model/contract.h"
#include "peers/peer.h"
#include "peers/peer_comparison.h"

#include <json/json.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <set>
#include <string_view>

namespace conformance {

namespace {

// Counts bytes, not characters; a text already within the size is left alone.
void cut(std::string& text, std::size_t size) {
  if (text.size() > size) text.resize(size);
}

// The size is taken before the cut, so a notation of 500 bytes is kept as its first 200 with
// readAsSize_ still 500.
void recordReadAs(const Json::Value& value, DocumentResult& result) {
  result.readAs_ = valueNotation(value);
  result.readAsSize_ = result.readAs_.size();
  cut(result.readAs_, kHeadSize);
}

std::size_t judgedIndex(const std::vector<Profile>& profiles,
                        const std::string& judged) {
  for (std::size_t i = 0; i < profiles.size(); ++i)
    if (profiles[i].name_ == judged) return i;
  // One past the last index means "no such profile". It equals no index of a profile, so
  // comparisons with it simply fail.
  return profiles.size();
}

// The array or object is held in a local: value_unsafe() of the temporary
// result would leave the loop reading a result already gone.
bool hasDuplicateName(simdjson::dom::element element) {
  simdjson::dom::array array;
  if (element.get_array().get(array) == simdjson::SUCCESS) {
    for (simdjson::dom::element item : array)
      if (hasDuplicateName(item)) return true;
    return false;
  }
  simdjson::dom::object object;
  if (element.get_object().get(object) != simdjson::SUCCESS) return false;
  std::set<std::string_view> names;
  // insert() reports false for a name already seen in this object. The set is local to one call,
  // so equal names in an outer and an inner object are no duplicate.
  for (simdjson::dom::key_value_pair member : object)
    if (!names.insert(member.key).second || hasDuplicateName(member.value))
      return true;
  return false;
}

// What a contract may refuse beyond the grammar, read from the reference's
// tree; of a text it refused for a limit, only what the first byte tells.
void measureTraits(const ReferenceParser& reference, const std::string& bytes,
                   DocumentResult& result) {
  if (reference.hasTree()) {
    const simdjson::dom::element tree = reference.tree();
    result.scalarRoot_ = !tree.is_array() && !tree.is_object();
    result.duplicateName_ = hasDuplicateName(tree);
  } else if (result.reference_.outcome_ == ReferenceOutcome::Limit) {
    // With no tree, the first byte after the whitespace decides: " [[[" starts with '[' and is no
    // scalar root. Whitespace alone gives npos, which must be tested before the index is used.
    // Duplicate names cannot be told here, so that trait is left untouched.
    const std::size_t first = bytes.find_first_not_of(" \t\n\r");
    result.scalarRoot_ = first != std::string::npos && bytes[first] != '[' &&
                         bytes[first] != '{';
  }
}

} // namespace

std::vector<Step> planSteps(const std::vector<Profile>& profiles,
                            const std::string& judgedProfile, std::size_t peers) {
  std::vector<Step> steps;
  const std::size_t judged = judgedIndex(profiles, judgedProfile);
  const bool judging = judged < profiles.size();
  if (judging) {
    steps.push_back({StepKind::Parse, judged});
    steps.push_back({StepKind::RoundTrip, judged});
  }
  steps.push_back({StepKind::Reference, 0});
  if (judging) {
    steps.push_back({StepKind::Values, judged});
    steps.push_back({StepKind::Text, judged});
  }
  for (std::size_t i = 0; i < peers; ++i) steps.push_back({StepKind::Peer, judged, i});
  for (std::size_t i = 0; i < profiles.size(); ++i)
    if (i != judged) steps.push_back({StepKind::Parse, i});
  return steps;
}

void recordStepFailure(const Step& step, StepFailure failure,
                       const std::string& detail, DocumentResult& result) {
  const bool crashed = failure != StepFailure::TimedOut;
  const bool overMemoryCap = failure == StepFailure::OverMemoryCap;
  switch (step.kind_) {
  case StepKind::Parse:
    result.outcomes_[step.profile_].outcome_ =
        crashed ? Outcome::Crashed : Outcome::TimedOut;
    result.outcomes_[step.profile_].detail_ = detail;
    result.outcomes_[step.profile_].overMemoryCap_ = overMemoryCap;
    break;
  case StepKind::RoundTrip:
    result.roundTrip_ = RoundTrip();
    result.roundTrip_.outcome_ =
        crashed ? RoundTripOutcome::Crashed : RoundTripOutcome::TimedOut;
    result.roundTrip_.detail_ = detail;
    result.roundTrip_.overMemoryCap_ = overMemoryCap;
    break;
  case StepKind::Reference:
    // Not the library's fault: the document goes without the reference.
    result.reference_ = ReferenceVerdict();
    result.reference_.detail_ =
        (crashed ? "the reference parser crashed: "
                 : "the reference parser ran past the time limit: ") +
        detail;
    break;
  case StepKind::Values:
    result.values_ = ValueComparison();
    result.values_.outcome_ =
        crashed ? ValueOutcome::Crashed : ValueOutcome::TimedOut;
    result.values_.libraryValue_ = detail;
    break;
  case StepKind::Text:
    result.text_ = TextRoundTrip();
    result.text_.outcome_ = crashed ? TextOutcome::Crashed : TextOutcome::TimedOut;
    break;
  case StepKind::Peer: {
    // The peer's outcome, never the library's.
    PeerRun& run = result.peers_[step.peer_];
    const std::string name = run.peer_;
    run = PeerRun();
    run.peer_ = name;
    run.outcome_ = overMemoryCap ? PeerOutcome::OverMemoryCap
                   : crashed     ? PeerOutcome::Crashed
                                 : PeerOutcome::TimedOut;
    run.detail_ = detail;
    break;
  }
  }
}

void copyStepResult(const Step& step, const DocumentResult& from,
                    DocumentResult& to) {
  switch (step.kind_) {
  case StepKind::Parse:
    to.outcomes_[step.profile_].outcome_ = from.outcomes_[step.profile_].outcome_;
    to.outcomes_[step.profile_].detail_ = from.outcomes_[step.profile_].detail_;
    to.outcomes_[step.profile_].overMemoryCap_ =
        from.outcomes_[step.profile_].overMemoryCap_;
    break;
  case StepKind::RoundTrip:
    to.roundTrip_ = from.roundTrip_;
    break;
  case StepKind::Reference:
    to.reference_ = from.reference_;
    break;
  case StepKind::Values:
    to.values_ = from.values_;
    break;
  case StepKind::Text:
    to.text_ = from.text_;
    break;
  case StepKind::Peer:
    to.peers_[step.peer_] = from.peers_[step.peer_];
    to.libraryDigest_ = from.libraryDigest_;
    to.referenceDigest_ = from.referenceDigest_;
    break;
  }
}

class StepRunner::Work {
public:
  Work(const std::vector<Profile>& profiles, const std::vector<Step>& steps,
       const std::string& judged, const std::vector<std::string>& peers);

  bool runDocument(std::uint32_t document, const std::string& bytes,
                   bool exactText, std::uint32_t skippedSteps,
                   DocumentResult& result, StepListener* listener);

private:
  void runRoundTrip(const Json::Value& value, RoundTrip& roundTrip);
  void runText(const Json::Value& value, const std::string& bytes,
               TextRoundTrip& text);
  bool readsBackAs(const std::string& text, const Json::Value& value,
                   const char* which, std::string& detail, std::string& change);
  void runPeer(std::size_t peer, const std::string& bytes, const Json::Value* judged,
               bool referenceAccepted, DocumentResult& result);

  std::vector<Step> steps_;
  std::vector<std::unique_ptr<ProfileReader>> readers_;  // per profile
  ReferenceParser reference_;
  // Made once: a builder's defaults cost as much as writing a small value.
  Json::StreamWriterBuilder styledWriter_;
  Json::StreamWriterBuilder compactWriter_;  // "indentation" ""
  std::size_t judged_;  // index of the judged profile, or readers_.size()
  bool measureTraits_;  // the judged contract refuses more than the grammar
  std::vector<std::unique_ptr<Peer>> peers_;
  // The judged value and the reference's tree in the peers' model, made
  // for the first peer step of a document.
  PeerValue libraryValue_;
  PeerValue referenceValue_;
  bool treesMade_ = false;
  bool libraryMade_ = false;
  bool referenceMade_ = false;
  bool keepPeerTexts_ = true;

public:
  void keepPeerTexts(bool keep) { keepPeerTexts_ = keep; }
};

StepRunner::StepRunner(const std::vector<Profile>& profiles,
                       const std::vector<Step>& steps,
                       const std::string& judged,
                       const std::vector<std::string>& peers)
    : work_(std::make_unique<Work>(profiles, steps, judged, peers)) {}

// Defined here, where Work is complete: a unique_ptr cannot destroy a type that is only declared,
// as it is in the header.
StepRunner::~StepRunner() = default;

void StepRunner::keepPeerTexts(bool keep) { work_->keepPeerTexts(keep); }

bool StepRunner::runDocument(std::uint32_t document, const std::string& bytes,
                             bool exactText, std::uint32_t skippedSteps,
                             DocumentResult& result, StepListener* listener) {
  return work_->runDocument(document, bytes, exactText, skippedSteps, result,
                            listener);
}

StepRunner::Work::Work(const std::vector<Profile>& profiles,
                       const std::vector<Step>& steps, const std::string& judged,
                       const std::vector<std::string>& peers)
    : steps_(steps), judged_(judgedIndex(profiles, judged)),
      measureTraits_(contractOf(judged) && refusesBeyondGrammar(*contractOf(judged))) {
  compactWriter_["indentation"] = "";
  for (const Profile& profile : profiles)
    readers_.push_back(std::make_unique<ProfileReader>(profile));
  for (const std::string& name : peers) {
    peers_.push_back(makePeer(name));
    if (!peers_.back()) throw std::runtime_error("no peer " + name + " was built");
  }
}

bool StepRunner::Work::runDocument(std::uint32_t document,
                                   const std::string& bytes, bool exactText,
                                   std::uint32_t skippedSteps,
                                   DocumentResult& result,
                                   StepListener* listener) {
  // The judged profile's value and the reference's tree, for the steps that
  // use them. A skipped step (it crashed or hung before) leaves its value
  // unread, and the steps that need it unrun.
  Json::Value judgedValue;
  bool judgedAccepted = false;
  bool referenceAccepted = false;
  treesMade_ = libraryMade_ = referenceMade_ = false;
  try {
    for (std::size_t index = 0; index < steps_.size(); ++index) {
      if (skippedSteps & (std::uint32_t(1) << index)) continue;
      const Step& step = steps_[index];
      const bool needsValue = step.kind_ == StepKind::RoundTrip ||
                              step.kind_ == StepKind::Values ||
                              step.kind_ == StepKind::Text;
      if (needsValue && !judgedAccepted) continue;
      if (step.kind_ == StepKind::Peer && step.peer_ >= peers_.size()) continue;
      if (step.kind_ == StepKind::Values && !referenceAccepted) continue;
      if (step.kind_ == StepKind::Text && !exactText) continue;
      if (listener) listener->stepStarted(document, static_cast<std::uint32_t>(index));
      switch (step.kind_) {
      case StepKind::Parse: {
        ProfileOutcome& outcome = result.outcomes_[step.profile_];
        Json::Value value;
        outcome.outcome_ = readers_[step.profile_]->parse(bytes, value,
                                                          outcome.detail_);
        cut(outcome.detail_, kDetailSize);
        if (step.profile_ == judged_ && outcome.outcome_ == Outcome::Accepted) {
          judgedAccepted = true;
          judgedValue.swap(value);
          recordReadAs(judgedValue, result);
        }
        break;
      }
      case StepKind::RoundTrip:
        runRoundTrip(judgedValue, result.roundTrip_);
        break;
      case StepKind::Reference:
        result.reference_ = reference_.parse(bytes);
        if (result.reference_.outcome_ == ReferenceOutcome::Rejected)
          result.grammarRule_ = brokenRule(bytes.data(), bytes.size());
        if (!peers_.empty() && result.grammarRule_.empty())
          result.textTraits_ = textTraits(bytes.data(), bytes.size());
        referenceAccepted =
            result.reference_.outcome_ == ReferenceOutcome::Accepted;
        if (measureTraits_) measureTraits(reference_, bytes, result);
        break;
      case StepKind::Values:
        result.values_ = compareValues(judgedValue, reference_.tree());
        cut(result.values_.libraryValue_, kDetailSize);
        cut(result.values_.referenceValue_, kDetailSize);
        break;
      case StepKind::Text:
        runText(judgedValue, bytes, result.text_);
        break;
      case StepKind::Peer:
        runPeer(step.peer_, bytes, judgedAccepted ? &judgedValue : nullptr,
                referenceAccepted, result);
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (listener) listener->documentDone();
  return true;
}

// The value is written in both styles, and each text is read back and compared with the value. A
// writer that throws also gives Changed.
void StepRunner::Work::runRoundTrip(const Json::Value& value, RoundTrip& roundTrip) {
  roundTrip = RoundTrip();
  std::string styled;
  std::string compact;
  std::string detail;
  bool same = true;
  try {
    styled = Json::writeString(styledWriter_, value);
    compact = Json::writeString(compactWriter_, value);
  } catch (const std::bad_alloc&) {
    // bad_alloc is a std::exception, so it needs this handler ahead of the next one. Otherwise it
    // would be recorded as a writer's fault and never reach the handler in runDocument().
    throw;
  } catch (const std::exception& exception) {
    same = false;
    detail = std::string("the writer threw: ") + exception.what();
    roundTrip.change_ = "the writer threw";
  } catch (...) {
    same = false;
    detail = "the writer threw: unknown exception";
    roundTrip.change_ = "the writer threw";
  }
  if (same) {
    // Styled goes first and && stops at the first failure, so detail and change describe one text,
    // not a mix of both.
    same = readsBackAs(styled, value, "styled", detail, roundTrip.change_) &&
           readsBackAs(compact, value, "compact", detail, roundTrip.change_);
  }
  roundTrip.outcome_ = same ? RoundTripOutcome::Same : RoundTripOutcome::Changed;
  // Full sizes are taken before the cuts below. If the compact writer threw, the styled text is
  // still kept.
  roundTrip.styledSize_ = styled.size();
  roundTrip.compactSize_ = compact.size();
  cut(styled, kHeadSize);
  cut(compact, kHeadSize);
  cut(detail, kDetailSize);
  roundTrip.styled_.swap(styled);
  roundTrip.compact_.swap(compact);
  roundTrip.detail_.swap(detail);
}

void StepRunner::Work::runText(const Json::Value& value,
                               const std::string& bytes, TextRoundTrip& text) {
  text = TextRoundTrip();
  std::string written;
  try {
    written = Json::writeString(compactWriter_, value);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // No text: it differs from the document. The round trip tells what the
    // writer threw.
  } catch (...) {
  }
  text.outcome_ = written == bytes ? TextOutcome::Same : TextOutcome::Changed;
  // Compared and described on the whole texts; the cut comes after. Cutting first would make a
  // long document differ at byte 200.
  if (text.outcome_ == TextOutcome::Changed) text.change_ = describeTextChange(bytes, written);
  cut(written, kHeadSize);
  text.written_.swap(written);
}

namespace {

// An integer's canonical text ("-12", "0") of at most 15 digits: below 2^53,
// so a double of that shortest text holds exactly that integer.
bool isShortIntegerText(const std::string& text) {
  const std::size_t digits = text.size() - (!text.empty() && text[0] == '-');
  if (digits == 0 || digits > 15) return false;
  const std::size_t first = text.size() - digits;
  if (text[first] == '0' && (digits > 1 || first > 0)) return false;  // "01", "-0"
  for (std::size_t i = first; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// One number to every user, with one digest key: one form and text, or an
// integer and a double (cJSON's) of one short integer's text.
bool sameNumberText(const PeerValue& a, const PeerValue& b) {
  if (a.text_ != b.text_) return false;
  if (a.numberForm_ == b.numberForm_) return true;
  const bool integerAndDouble =
      (a.numberForm_ == NumberForm::Integer && b.numberForm_ == NumberForm::Double) ||
      (a.numberForm_ == NumberForm::Double && b.numberForm_ == NumberForm::Integer);
  return integerAndDouble && isShortIntegerText(a.text_);
}

// Whether two trees are one value to every parser's user: the same shape,
// numbers alike by sameNumberText (a double's text is its shortest, so one
// text is one double), objects with the same names, each once, and the same
// values. Then they have one digest, which is made once: a digest reads
// every number's exact value, which costs far more than this.
bool sameTree(const PeerValue& a, const PeerValue& b) {
  if (a.type_ != b.type_ || a.cut_ || b.cut_) return false;
  switch (a.type_) {
  case ValueType::Null:
  case ValueType::False:
  case ValueType::True: return true;
  case ValueType::Number: return sameNumberText(a, b);
  case ValueType::String: return a.text_ == b.text_;
  case ValueType::Array:
    if (a.elements_.size() != b.elements_.size()) return false;
    for (std::size_t i = 0; i < a.elements_.size(); ++i)
      if (!sameTree(a.elements_[i], b.elements_[i])) return false;
    return true;
  case ValueType::Object: break;
  }
  const auto& x = a.members_;
  const auto& y = b.members_;
  if (x.size() != y.size()) return false;
  // In one order (the same parser's, or a document's names in order)...
  bool inOrder = true;
  for (std::size_t i = 0; i < x.size() && inOrder; ++i) inOrder = x[i].first == y[i].first;
  if (inOrder) {
    for (std::size_t i = 1; i < x.size(); ++i)
      if (!(x[i - 1].first < x[i].first)) return false;  // a name given twice, maybe
    for (std::size_t i = 0; i < x.size(); ++i)
      if (!sameTree(x[i].second, y[i].second)) return false;
    return true;
  }
  // ... or by name, each name once.
  std::vector<std::size_t> xs(x.size()), ys(y.size());
  for (std::size_t i = 0; i < x.size(); ++i) xs[i] = ys[i] = i;
  std::sort(xs.begin(), xs.end(), [&](std::size_t l, std::size_t r) { return x[l].first < x[r].first; });
  std::sort(ys.begin(), ys.end(), [&](std::size_t l, std::size_t r) { return y[l].first < y[r].first; });
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (x[xs[i]].first != y[ys[i]].first) return false;
    if (i > 0 && x[xs[i - 1]].first == x[xs[i]].first) return false;
    if (!sameTree(x[xs[i]].second, y[ys[i]].second)) return false;
  }
  return true;
}

} // namespace

// The peer reads the bytes; its tree is compared with the judged value,
// and digested for the consensus (with the library's and the reference's,
// made once per document). A throw is its outcome; bad_alloc is the memory
// cap's, as for every step.
void StepRunner::Work::runPeer(std::size_t index, const std::string& bytes,
                               const Json::Value* judged, bool referenceAccepted,
                               DocumentResult& result) {
  Peer& peer = *peers_[index];
  PeerRun& run = result.peers_[index];
  const std::string name = run.peer_;
  run = PeerRun();
  run.peer_ = name;
  if (!treesMade_) {
    treesMade_ = true;
    libraryMade_ = judged != nullptr;
    referenceMade_ = referenceAccepted && reference_.hasTree();
    if (libraryMade_) {
      libraryValue_ = libraryPeerValue(*judged);
      result.libraryDigest_ = consensusDigest(libraryValue_, DuplicateNames::KeepsLast);
    }
    if (referenceMade_) {
      referenceValue_ = referencePeerValue(reference_.tree());
      result.referenceDigest_ =
          libraryMade_ && sameTree(referenceValue_, libraryValue_)
              ? result.libraryDigest_
              : consensusDigest(referenceValue_, DuplicateNames::KeepsFirst);
    }
  }
  PeerParse parse;
  try {
    parse = peer.parse(bytes);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& exception) {
    run.outcome_ = PeerOutcome::Threw;
    run.detail_ = exception.what();
    cut(run.detail_, kDetailSize);
    return;
  } catch (...) {
    run.outcome_ = PeerOutcome::Threw;
    run.detail_ = "unknown exception";
    return;
  }
  if (!parse.accepted_) {
    run.outcome_ = PeerOutcome::Rejected;
    run.detail_.swap(parse.error_);
    cut(run.detail_, kDetailSize);
    return;
  }
  run.outcome_ = PeerOutcome::Accepted;
  const bool asLibrary = libraryMade_ && sameTree(parse.value_, libraryValue_);
  run.valueDigest_ = asLibrary ? result.libraryDigest_
                     : referenceMade_ && sameTree(parse.value_, referenceValue_)
                         ? result.referenceDigest_
                         : consensusDigest(parse.value_, peer.duplicateNames());
  // Equal digests are equal values as users of both see them; only values
  // that may differ are compared, for the words and the place.
  if (libraryMade_ && run.valueDigest_ != result.libraryDigest_) {
    const PeerValueDifference difference =
        comparePeerValues(libraryValue_, parse.value_, peer.name(), peer.duplicateNames());
    if (!difference.same_) {
      run.difference_ = difference.difference_;
      run.path_ = difference.path_;
    }
  }
  // Without report files, only the texts of a peer that reads it otherwise
  // are shown.
  if (keepPeerTexts_ || !asLibrary) run.value_ = valueText(parse.value_, kHeadSize);
}

// Reads with the judged profile's own reader, so judged_ must be a real index; it is, since the
// round trip runs only after that profile accepted the document. The detail names the styled or
// compact text where reading fails or the value differs, while change leaves the style out, so the
// same fault gets the same words in both.
bool StepRunner::Work::readsBackAs(const std::string& text,
                                   const Json::Value& value, const char* which,
                                   std::string& detail, std::string& change) {
  Json::Value readBack;
  std::string errors;
  const Outcome outcome = readers_[judged_]->parse(text, readBack, errors);
  if (outcome == Outcome::Rejected) {
    detail = std::string("the ") + which + " text is rejected:\n" + errors;
    change = "written text rejected";
    return false;
  }
  if (outcome == Outcome::Threw) {
    detail = std::string("reading the ") + which + " text back threw: " + errors;
    change = "reading the written text threw";
    return false;
  }
  bool equal = false;
  try {
    // JsonCpp compares types before contents, so an integer that reads back as a real is a change
    // even when the number is equal.
    equal = readBack == value;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& exception) {
    detail = std::string("comparing the values threw: ") + exception.what();
    change = "comparing the values threw";
    return false;
  }
  if (!equal) {
    detail = std::string("the ") + which + " text reads back as another value";
    change = describeChange(value, readBack);
    return false;
  }
  return true;
}

} // namespace conformance
