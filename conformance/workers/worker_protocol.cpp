#include "workers/worker_protocol.h"

#include "support/clock.h"

#include <cstring>

namespace conformance {

namespace {

// Bounds what a parent accepts as one message.
constexpr std::uint32_t kMaxMessageSize = 64u << 20;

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

  // An enum stored as one byte, checked against its last enumerator.
  template <typename Enum> Enum enumeration(Enum last) {
    const std::uint8_t code = integer<std::uint8_t>();
    if (code > static_cast<std::uint8_t>(last)) failed_ = true;
    return static_cast<Enum>(code);
  }

  void fail() { failed_ = true; }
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

void appendResult(const DocumentResult& result, std::string& out) {
  appendInteger(result.size_, out);
  appendString(result.head_, out);
  appendInteger(static_cast<std::uint32_t>(result.outcomes_.size()), out);
  for (const ProfileOutcome& outcome : result.outcomes_) {
    appendEnum(outcome.outcome_, out);
    appendString(outcome.detail_, out);
  }
  const RoundTrip& roundTrip = result.roundTrip_;
  appendEnum(roundTrip.outcome_, out);
  appendString(roundTrip.styled_, out);
  appendString(roundTrip.compact_, out);
  appendInteger(roundTrip.styledSize_, out);
  appendInteger(roundTrip.compactSize_, out);
  appendString(roundTrip.detail_, out);
  appendString(roundTrip.change_, out);
  appendEnum(result.reference_.outcome_, out);
  appendString(result.reference_.detail_, out);
  appendEnum(result.values_.outcome_, out);
  appendString(result.values_.path_, out);
  appendString(result.values_.libraryValue_, out);
  appendString(result.values_.referenceValue_, out);
  appendString(result.values_.difference_, out);
  appendEnum(result.text_.outcome_, out);
  appendString(result.text_.written_, out);
  appendString(result.savedAs_, out);
  appendString(result.grammarRule_, out);
  appendInteger(static_cast<std::uint32_t>(result.findings_.size()), out);
  for (const Finding& finding : result.findings_) {
    appendEnum(finding.check_, out);
    appendInteger(static_cast<std::uint32_t>(finding.profile_), out);
    appendEnum(finding.fault_, out);
  }
}

// Profile names are not sent: the parent knows them.
void readResult(FieldReader& reader, DocumentResult& result) {
  result.size_ = reader.integer<std::uint64_t>();
  result.head_ = reader.string();
  const std::uint32_t outcomes = reader.integer<std::uint32_t>();
  if (outcomes > 64) {
    reader.fail();
    return;
  }
  result.outcomes_.resize(outcomes);
  for (ProfileOutcome& outcome : result.outcomes_) {
    outcome.outcome_ = reader.enumeration(Outcome::TimedOut);
    outcome.detail_ = reader.string();
  }
  RoundTrip& roundTrip = result.roundTrip_;
  roundTrip.outcome_ = reader.enumeration(RoundTripOutcome::TimedOut);
  roundTrip.styled_ = reader.string();
  roundTrip.compact_ = reader.string();
  roundTrip.styledSize_ = reader.integer<std::uint64_t>();
  roundTrip.compactSize_ = reader.integer<std::uint64_t>();
  roundTrip.detail_ = reader.string();
  roundTrip.change_ = reader.string();
  result.reference_.outcome_ = reader.enumeration(ReferenceOutcome::Limit);
  result.reference_.detail_ = reader.string();
  result.values_.outcome_ = reader.enumeration(ValueOutcome::TimedOut);
  result.values_.path_ = reader.string();
  result.values_.libraryValue_ = reader.string();
  result.values_.referenceValue_ = reader.string();
  result.values_.difference_ = reader.string();
  result.text_.outcome_ = reader.enumeration(TextOutcome::TimedOut);
  result.text_.written_ = reader.string();
  result.savedAs_ = reader.string();
  result.grammarRule_ = reader.string();
  const std::uint32_t findings = reader.integer<std::uint32_t>();
  if (findings > 4 * (outcomes + 1)) {
    reader.fail();
    return;
  }
  result.findings_.resize(findings);
  for (Finding& finding : result.findings_) {
    finding.check_ = reader.enumeration(Check::Text);
    finding.profile_ = reader.integer<std::uint32_t>();
    finding.fault_ = reader.enumeration(Fault::Differs);
    if (finding.profile_ >= outcomes) reader.fail();
  }
}

} // namespace

std::uint32_t Job::skippedSteps() const {
  std::uint32_t steps = 0;
  for (const StepEnd& end : ended_) steps |= std::uint32_t(1) << end.step_;
  return steps;
}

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

DecodeStatus takeJob(const std::string& buffer, std::size_t& offset, Job& job) {
  std::uint32_t length = 0;
  if (buffer.size() - offset < sizeof length) return DecodeStatus::NeedMore;
  std::memcpy(&length, buffer.data() + offset, sizeof length);
  if (length > kMaxMessageSize) return DecodeStatus::Malformed;
  if (buffer.size() - offset - sizeof length < length) return DecodeStatus::NeedMore;
  FieldReader reader(buffer.data() + offset + sizeof length, length);
  job = Job();
  job.document_ = reader.integer<std::uint32_t>();
  const std::uint32_t count = reader.integer<std::uint32_t>();
  if (count > 32) return DecodeStatus::Malformed;
  job.ended_.resize(count);
  for (StepEnd& end : job.ended_) {
    end.step_ = reader.integer<std::uint32_t>();
    end.failure_ = reader.enumeration(StepFailure::TimedOut);
    end.detail_ = reader.string();
    if (end.step_ >= 32) reader.fail();
  }
  if (!reader.ok()) return DecodeStatus::Malformed;
  offset += sizeof length + length;
  return DecodeStatus::Message;
}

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
  message = WorkerMessage();
  message.kind_ = reader.enumeration(MessageKind::SaveFailed);
  if (message.kind_ < MessageKind::Ready) return DecodeStatus::Malformed;
  message.document_ = reader.integer<std::uint32_t>();
  if (message.kind_ == MessageKind::Result)
    readResult(reader, message.result_);
  else
    message.text_ = reader.string();
  if (!reader.ok()) return DecodeStatus::Malformed;
  offset += sizeof length + length;
  return DecodeStatus::Message;
}

void WorkerProgress::start(std::uint32_t document, std::uint32_t step) {
  startedNs_.store(monotonicNanoseconds(), std::memory_order_relaxed);
  running_.store(runningValue(document, step), std::memory_order_release);
}

std::uint64_t runningValue(std::uint32_t document, std::uint32_t step) {
  return (std::uint64_t(document) + 1) << 16 | (step & 0xFFFF);
}

std::uint32_t runningDocument(std::uint64_t running) {
  return static_cast<std::uint32_t>((running >> 16) - 1);
}

std::uint32_t runningStep(std::uint64_t running) {
  return static_cast<std::uint32_t>(running & 0xFFFF);
}

} // namespace conformance
