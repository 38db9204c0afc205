// What the parent and its workers exchange: messages arrive whole whatever
// the reads, malformed bytes are refused, jobs and running steps round-trip.
#include "workers/worker_protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace conformance {
namespace {

WorkerMessage sampleResult() {
  WorkerMessage message;
  message.kind_ = MessageKind::Result;
  message.document_ = 7;
  DocumentResult& result = message.result_;
  result.size_ = 123456789012ull;
  result.head_ = std::string("[\"\0\xFF\"]", 6);
  result.outcomes_.resize(2);
  result.outcomes_[0].outcome_ = Outcome::Rejected;
  result.outcomes_[0].detail_ = "* Line 1, Column 2\n  Syntax error\n";
  result.outcomes_[1].outcome_ = Outcome::Threw;
  result.outcomes_[1].detail_ = std::string("zero \0 inside", 13);
  result.roundTrip_.outcome_ = RoundTripOutcome::Changed;
  result.roundTrip_.styled_ = "[\n\t1\n]";
  result.roundTrip_.compact_ = "[1]";
  result.roundTrip_.styledSize_ = 6;
  result.roundTrip_.compactSize_ = 3;
  result.roundTrip_.detail_ = "changed";
  result.reference_.outcome_ = ReferenceOutcome::Limit;
  result.values_.outcome_ = ValueOutcome::Differ;
  result.values_.path_ = "/a/3";
  result.text_.outcome_ = TextOutcome::TimedOut;
  result.text_.written_ = "1.0";
  result.savedAs_ = "y_gen_s1_i000007_value_differs.json";
  return message;
}

void expectSameResult(const DocumentResult& a, const DocumentResult& b) {
  EXPECT_EQ(a.size_, b.size_);
  EXPECT_EQ(a.head_, b.head_);
  ASSERT_EQ(a.outcomes_.size(), b.outcomes_.size());
  for (std::size_t i = 0; i < a.outcomes_.size(); ++i) {
    EXPECT_EQ(a.outcomes_[i].outcome_, b.outcomes_[i].outcome_);
    EXPECT_EQ(a.outcomes_[i].detail_, b.outcomes_[i].detail_);
  }
  EXPECT_EQ(a.roundTrip_.outcome_, b.roundTrip_.outcome_);
  EXPECT_EQ(a.roundTrip_.styled_, b.roundTrip_.styled_);
  EXPECT_EQ(a.roundTrip_.compact_, b.roundTrip_.compact_);
  EXPECT_EQ(a.roundTrip_.styledSize_, b.roundTrip_.styledSize_);
  EXPECT_EQ(a.roundTrip_.compactSize_, b.roundTrip_.compactSize_);
  EXPECT_EQ(a.roundTrip_.detail_, b.roundTrip_.detail_);
  EXPECT_EQ(a.reference_.outcome_, b.reference_.outcome_);
  EXPECT_EQ(a.values_.outcome_, b.values_.outcome_);
  EXPECT_EQ(a.values_.path_, b.values_.path_);
  EXPECT_EQ(a.text_.outcome_, b.text_.outcome_);
  EXPECT_EQ(a.text_.written_, b.text_.written_);
  EXPECT_EQ(a.savedAs_, b.savedAs_);
}

TEST(WorkerProtocolTest, MessagesArriveWholeWhateverTheReads) {
  const WorkerMessage sent = sampleResult();
  WorkerMessage ready;
  std::string stream;
  appendMessage(sent, stream);
  appendMessage(ready, stream);
  // Bytes arrive in pieces of any size; a message is taken only when whole.
  std::string buffer;
  std::size_t offset = 0;
  std::vector<WorkerMessage> received;
  for (char byte : stream) {
    buffer += byte;
    WorkerMessage message;
    const DecodeStatus status = takeMessage(buffer, offset, message);
    ASSERT_NE(status, DecodeStatus::Malformed);
    if (status == DecodeStatus::Message) received.push_back(message);
  }
  EXPECT_EQ(offset, stream.size());
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].kind_, MessageKind::Result);
  EXPECT_EQ(received[0].document_, 7u);
  expectSameResult(received[0].result_, sent.result_);
  EXPECT_EQ(received[1].kind_, MessageKind::Ready);
}

TEST(WorkerProtocolTest, RefusesBytesThatAreNoMessage) {
  std::string whole;
  appendMessage(sampleResult(), whole);
  std::string badKind = whole;
  badKind[4] = 9;
  std::string shortField = whole;  // the length claims fewer bytes than sent
  shortField[0] = static_cast<char>(shortField[0] - 1);
  std::string badOutcome = whole;
  badOutcome[4 + 1 + 4 + 8 + 4 + 6 + 4] = 42;  // first outcome's code
  for (const std::string& bytes : {badKind, shortField, badOutcome,
                                   std::string("\xFF\xFF\xFF\xFF", 4)}) {
    std::size_t offset = 0;
    WorkerMessage message;
    EXPECT_EQ(takeMessage(bytes, offset, message), DecodeStatus::Malformed);
    EXPECT_EQ(offset, 0u);
  }
}

TEST(WorkerProtocolTest, JobsAndRunningStepsRoundTrip) {
  Job sent;
  sent.document_ = 4000000000u;
  sent.ended_ = {{0, StepFailure::Crashed, "SIGSEGV"},
                 {31, StepFailure::TimedOut, "still running after 5 s"},
                 {4, StepFailure::OverMemoryCap, "exceeded the memory limit"}};
  std::string bytes;
  appendJob(sent, bytes);
  const std::string whole = bytes;
  // A job cut anywhere waits for the rest.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    std::size_t offset = 0;
    Job partial;
    EXPECT_EQ(takeJob(whole.substr(0, cut), offset, partial), DecodeStatus::NeedMore);
  }
  appendJob(Job(), bytes);
  std::size_t offset = 0;
  Job job;
  ASSERT_EQ(takeJob(bytes, offset, job), DecodeStatus::Message);
  EXPECT_EQ(job.document_, 4000000000u);
  EXPECT_EQ(job.skippedSteps(), 0x80000011u);
  ASSERT_EQ(job.ended_.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(job.ended_[i].step_, sent.ended_[i].step_);
    EXPECT_EQ(job.ended_[i].failure_, sent.ended_[i].failure_);
    EXPECT_EQ(job.ended_[i].detail_, sent.ended_[i].detail_);
  }
  ASSERT_EQ(takeJob(bytes, offset, job), DecodeStatus::Message);
  EXPECT_EQ(offset, bytes.size());
  EXPECT_TRUE(job.ended_.empty());
  const std::uint64_t running = runningValue(0, 0);
  EXPECT_NE(running, 0u);  // 0 means between documents
  EXPECT_EQ(runningDocument(runningValue(4000000000u, 31)), 4000000000u);
  EXPECT_EQ(runningStep(runningValue(4000000000u, 31)), 31u);
}

} // namespace
} // namespace conformance
