#include "workers/worker_protocol.h"

#include "model/results_schema.h"
#include "support/clock.h"

#include <cstring>
#include <limits>

namespace conformance {

namespace {

// Bounds what a parent accepts as one message.
constexpr std::uint32_t kMaxMessageSize = 64u << 20;

// Copies the value in the machine's own byte order, which suffices because a worker is a fork of
// its parent. The argument's type sets the width on the wire, so callers cast to the width the
// reader expects.
template <typename Integer> void appendInteger(Integer value, std::string& out) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

void appendString(const std::string& text, std::string& out) {
  appendInteger(static_cast<std::uint32_t>(text.size()), out);
  out += text;
}

// Reads fields in order; any read past the end makes the whole read fail.
class FieldReader {
public:
  FieldReader(const char* data, std::size_t size) : data_(data), size_(size) {}

  // offset_ moves only after a successful check, so it stays at or below size_ and the subtraction
  // cannot wrap. A failed read yields 0, and failed_ is never cleared, so callers may read on and
  // ask ok() once at the end.
  template <typename Integer> Integer integer() {
    Integer value = 0;
    if (size_ - offset_ < sizeof value) {
      failed_ = true;
      return value;
    }
    std::memcpy(&value, data_ + offset_, sizeof value);
    offset_ += sizeof value;
    return value;
  }

  // The claimed length is compared with the bytes left before anything is allocated.
  std::string string() {
    const std::uint32_t length = integer<std::uint32_t>();
    if (failed_ || size_ - offset_ < length) {
      failed_ = true;
      return std::string();
    }
    std::string text(data_ + offset_, length);
    offset_ += length;
    return text;
  }

  // An enum stored as one byte, below the size of its name table.
  template <typename Enum> Enum enumeration() {
    // A code out of range is still cast and returned; the value must not be used unless ok() holds
    // afterwards.
    const std::uint8_t code = integer<std::uint8_t>();
    if (code >= enumCount<Enum>()) failed_ = true;
    return static_cast<Enum>(code);
  }

  void fail() { failed_ = true; }
  // Bytes left over count as a failure too: the fields must fill the frame exactly.
  bool ok() const { return !failed_ && offset_ == size_; }

private:
  const char* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
  bool failed_ = false;
};

template <typename Enum> void appendEnum(Enum value, std::string& out) {
  appendInteger(static_cast<std::uint8_t>(value), out);
}

// The schema's fields a worker measures, in the schema's order; what the
// parent knows or judges is not sent. Profile names neither: the parent
// knows them.
class ResultWriter {
public:
  explicit ResultWriter(std::string& out) : out_(out) {}

  void bytes(const Field& field, const std::string& value) { text(field, value); }
  void text(const Field& field, const std::string& value) {
    if (sent(field)) appendString(value, out_);
  }
  template <typename Integer> void number(const Field& field, Integer value) {
    if (sent(field)) appendInteger(std::uint64_t(value), out_);
  }
  void flag(const Field& field, bool value) {
    if (sent(field)) appendInteger(std::uint8_t(value ? 1 : 0), out_);
  }
  template <typename Enum> void name(const Field& field, Enum value) {
    if (sent(field)) appendEnum(value, out_);
  }
  void choice(const Field& field, bool value, const char*, const char*) {
    flag(field, value);
  }
  template <typename Part, typename Visit>
  void nested(const Field& field, const Part& part, Visit visit) {
    if (sent(field)) visit(*this, part);
  }
  void outcomes(const Field& field, const std::vector<ProfileOutcome>& items) {
    if (!sent(field)) return;
    appendInteger(static_cast<std::uint32_t>(items.size()), out_);
    for (const ProfileOutcome& outcome : items) visitProfileOutcome(*this, outcome);
  }
  template <typename Record, typename Visit>
  void records(const Field& field, const std::vector<Record>& items, Visit visit) {
    if (!sent(field)) return;
    appendInteger(static_cast<std::uint32_t>(items.size()), out_);
    for (const Record& item : items) visit(*this, item);
  }
  // Lists of the run and verdicts: the parent's.
  template <typename Items> void strings(const Field&, const Items&) {}
  template <typename Items> void settings(const Field&, const Items&) {}

private:
  // Must stay the same test as in ResultReader: a field sent but not read would shift everything
  // after it.
  static bool sent(const Field& field) { return field.source_ == Source::Worker; }
  std::string& out_;
};

class ResultReader {
public:
  explicit ResultReader(FieldReader& reader) : reader_(reader) {}

  void bytes(const Field& field, std::string& value) { text(field, value); }
  void text(const Field& field, std::string& value) {
    if (sent(field)) value = reader_.string();
  }
  template <typename Integer> void number(const Field& field, Integer& value) {
    if (!sent(field)) return;
    const std::uint64_t wide = reader_.integer<std::uint64_t>();
    if (wide > std::numeric_limits<Integer>::max()) reader_.fail();
    value = static_cast<Integer>(wide);
  }
  void flag(const Field& field, bool& value) {
    if (!sent(field)) return;
    const std::uint8_t code = reader_.integer<std::uint8_t>();
    if (code > 1) reader_.fail();
    value = code == 1;
  }
  template <typename Enum> void name(const Field& field, Enum& value) {
    if (sent(field)) value = reader_.enumeration<Enum>();
  }
  void choice(const Field& field, bool& value, const char*, const char*) {
    flag(field, value);
  }
  template <typename Part, typename Visit>
  void nested(const Field& field, Part& part, Visit visit) {
    if (sent(field)) visit(*this, part);
  }
  void outcomes(const Field& field, std::vector<ProfileOutcome>& items) {
    if (!sent(field)) return;
    const std::uint32_t count = reader_.integer<std::uint32_t>();
    if (count > 64) {
      reader_.fail();
      return;
    }
    items.resize(count);
    for (ProfileOutcome& outcome : items) visitProfileOutcome(*this, outcome);
  }
  // The parent made the list (one record per peer of the run): the count
  // must be its size.
  template <typename Record, typename Visit>
  void records(const Field& field, std::vector<Record>& items, Visit visit) {
    if (!sent(field)) return;
    const std::uint32_t count = reader_.integer<std::uint32_t>();
    if (count > 64) {
      reader_.fail();
      return;
    }
    items.resize(count);
    for (Record& item : items) visit(*this, item);
  }
  template <typename Items> void strings(const Field&, Items&) {}
  template <typename Items> void settings(const Field&, Items&) {}

private:
  static bool sent(const Field& field) { return field.source_ == Source::Worker; }
  FieldReader& reader_;
};

// After the measurements, the worker's verdict: its findings, which the
// parent describes without judging again.
void appendResult(const DocumentResult& result, std::string& out) {
  ResultWriter writer(out);
  visitDocument(writer, result, false);
  appendInteger(static_cast<std::uint32_t>(result.findings_.size()), out);
  for (const Finding& finding : result.findings_) {
    appendEnum(finding.check_, out);
    appendInteger(static_cast<std::uint32_t>(finding.profile_), out);
    appendEnum(finding.fault_, out);
  }
  // And what it judged of the peers.
  for (const PeerRun& run : result.peers_) appendString(run.kind_, out);
  if (result.peers_.empty()) return;
  const Consensus& consensus = result.consensus_;
  appendEnum(consensus.verdict_, out);
  for (const std::uint32_t count :
       {consensus.accepting_, consensus.rejecting_, consensus.sameValue_,
        consensus.withLibrary_, consensus.withReference_})
    appendInteger(count, out);
  appendInteger(std::uint8_t(consensus.valueTie_ ? 1 : 0), out);
  appendInteger(std::uint8_t(consensus.libraryInMajority_ ? 1 : 0), out);
}

void readResult(FieldReader& reader, DocumentResult& result) {
  ResultReader fields(reader);
  visitDocument(fields, result, false);
  // At most one finding per profile and one per check.
  const std::uint32_t findings = reader.integer<std::uint32_t>();
  if (findings > result.outcomes_.size() + 3) {
    reader.fail();
    return;
  }
  result.findings_.resize(findings);
  for (Finding& finding : result.findings_) {
    finding.check_ = reader.enumeration<Check>();
    finding.profile_ = reader.integer<std::uint32_t>();
    finding.fault_ = reader.enumeration<Fault>();
    if (finding.profile_ >= result.outcomes_.size()) reader.fail();
  }
  for (PeerRun& run : result.peers_) run.kind_ = reader.string();
  if (result.peers_.empty()) return;
  Consensus& consensus = result.consensus_;
  consensus.verdict_ = reader.enumeration<Majority>();
  for (std::uint32_t* count :
       {&consensus.accepting_, &consensus.rejecting_, &consensus.sameValue_,
        &consensus.withLibrary_, &consensus.withReference_})
    *count = reader.integer<std::uint32_t>();
  consensus.valueTie_ = reader.integer<std::uint8_t>() == 1;
  consensus.libraryInMajority_ = reader.integer<std::uint8_t>() == 1;
}

} // namespace

// One bit per ended step: steps 0 and 3 give 1 | 8 = 9, and a step listed twice changes nothing.
// The shift needs step numbers below 32, which takeJob enforces.
std::uint32_t Job::skippedSteps() const {
  std::uint32_t steps = 0;
  for (const StepEnd& end : ended_) steps |= std::uint32_t(1) << end.step_;
  return steps;
}

// Appends to whatever out holds, since the pool batches several jobs into one write. The length is
// reserved as 0 and patched once the size is known, by position because out may reallocate. It
// excludes itself: a job without ended steps has length 8 and takes 12 bytes.
void appendJob(const Job& job, std::string& out) {
  const std::size_t lengthAt = out.size();
  appendInteger(std::uint32_t(0), out);
  appendInteger(job.document_, out);
  appendInteger(static_cast<std::uint32_t>(job.ended_.size()), out);
  for (const StepEnd& end : job.ended_) {
    appendInteger(end.step_, out);
    appendEnum(end.failure_, out);
    appendString(end.detail_, out);
  }
  const std::uint32_t length =
      static_cast<std::uint32_t>(out.size() - lengthAt - sizeof length);
  std::memcpy(&out[lengthAt], &length, sizeof length);
}

// On NeedMore or Malformed offset stays put, so the caller can add bytes and try again from the
// same place; job may be partly filled after Malformed.
DecodeStatus takeJob(const std::string& buffer, std::size_t& offset, Job& job) {
  std::uint32_t length = 0;
  if (buffer.size() - offset < sizeof length) return DecodeStatus::NeedMore;
  std::memcpy(&length, buffer.data() + offset, sizeof length);
  // Refused before waiting for the rest, or a garbled length would keep the caller buffering for a
  // frame that never completes.
  if (length > kMaxMessageSize) return DecodeStatus::Malformed;
  if (buffer.size() - offset - sizeof length < length) return DecodeStatus::NeedMore;
  FieldReader reader(buffer.data() + offset + sizeof length, length);
  job = Job();
  job.document_ = reader.integer<std::uint32_t>();
  const std::uint32_t count = reader.integer<std::uint32_t>();
  // No more entries than the 32 bits of skippedSteps.
  if (count > 32) return DecodeStatus::Malformed;
  job.ended_.resize(count);
  for (StepEnd& end : job.ended_) {
    end.step_ = reader.integer<std::uint32_t>();
    const std::uint8_t failure = reader.integer<std::uint8_t>();
    if (failure >= kStepFailures) reader.fail();
    end.failure_ = static_cast<StepFailure>(failure);
    end.detail_ = reader.string();
    if (end.step_ >= 32) reader.fail();
  }
  if (!reader.ok()) return DecodeStatus::Malformed;
  offset += sizeof length + length;
  return DecodeStatus::Message;
}

// Framed like a job: length, kind, document, then a result or, for the other kinds, a text that
// may be empty.
void appendMessage(const WorkerMessage& message, std::string& out) {
  const std::size_t lengthAt = out.size();
  appendInteger(std::uint32_t(0), out);
  appendEnum(message.kind_, out);
  appendInteger(message.document_, out);
  if (message.kind_ == MessageKind::Result)
    appendResult(message.result_, out);
  else
    appendString(message.text_, out);
  const std::uint32_t length =
      static_cast<std::uint32_t>(out.size() - lengthAt - sizeof length);
  std::memcpy(&out[lengthAt], &length, sizeof length);
}

DecodeStatus takeMessage(const std::string& buffer, std::size_t& offset,
                         WorkerMessage& message) {
  std::uint32_t length = 0;
  if (buffer.size() - offset < sizeof length) return DecodeStatus::NeedMore;
  std::memcpy(&length, buffer.data() + offset, sizeof length);
  if (length > kMaxMessageSize) return DecodeStatus::Malformed;
  if (buffer.size() - offset - sizeof length < length)
    return DecodeStatus::NeedMore;
  FieldReader reader(buffer.data() + offset + sizeof length, length);
  // The pool decodes into one object in a loop; this drops what the previous message left in it.
  message = WorkerMessage();
  const std::uint8_t kind = reader.integer<std::uint8_t>();
  // Relies on Ready being the lowest and ReadFailed the highest kind; a kind added outside them
  // would be refused.
  if (kind < std::uint8_t(MessageKind::Ready) ||
      kind > std::uint8_t(MessageKind::ReadFailed))
    return DecodeStatus::Malformed;
  message.kind_ = static_cast<MessageKind>(kind);
  message.document_ = reader.integer<std::uint32_t>();
  if (message.kind_ == MessageKind::Result)
    readResult(reader, message.result_);
  else
    message.text_ = reader.string();
  if (!reader.ok()) return DecodeStatus::Malformed;
  offset += sizeof length + length;
  return DecodeStatus::Message;
}

// The time is stored before the step is released, so a parent that acquires the new step also sees
// its start time. The other way round, a fresh step could be judged by an older start and killed
// too early.
void WorkerProgress::start(std::uint32_t document, std::uint32_t step) {
  startedNs_.store(monotonicNanoseconds(), std::memory_order_relaxed);
  running_.store(runningValue(document, step), std::memory_order_release);
}

// The document is stored plus one, which leaves 0 to mean that nothing is running. Document 4 at
// step 2 gives 5 << 16 | 2 = 327682. Widening before the addition keeps the highest index from
// wrapping.
std::uint64_t runningValue(std::uint32_t document, std::uint32_t step) {
  return (std::uint64_t(document) + 1) << 16 | (step & 0xFFFF);
}

// Valid only for a value other than 0, which handleEnd checks first: 327682 >> 16 is 5, hence
// document 4.
std::uint32_t runningDocument(std::uint64_t running) {
  return static_cast<std::uint32_t>((running >> 16) - 1);
}

// kReadingStep fills all 16 bits and comes back unchanged, so real steps must stay below it.
std::uint32_t runningStep(std::uint64_t running) {
  return static_cast<std::uint32_t>(running & 0xFFFF);
}

} // namespace conformance
