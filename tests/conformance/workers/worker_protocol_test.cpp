// What the parent and its workers exchange: messages arrive whole whatever
// the reads, malformed bytes are refused, jobs and running steps round-trip.
#include "workers/worker_protocol.h"

#include <gtest/gtest.h>

#include "workers/schema_dump.h"

#include <string>

namespace conformance {
namespace {

WorkerMessage sampleResult() {
  WorkerMessage message;
  message.kind_ = MessageKind::Result;
  message.document_ = 7;
  DocumentResult& result = message.result_;
  result.size_ = 123456789012ull;
  result.digest_ = 0x0123456789abcdefull;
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
  result.text_.change_ = "number: other value";
  result.readAs_ = std::string("[\"\0\xFF\"]", 6);
  result.readAsSize_ = 6;
  result.outcomes_[1].overMemoryCap_ = true;
  result.roundTrip_.change_ = "number: other real";
  result.roundTrip_.overMemoryCap_ = true;
  result.reference_.detail_ = "DEPTH_ERROR";
  result.values_.libraryValue_ = "1.5";
  result.values_.referenceValue_ = "1.25";
  result.values_.difference_ = "number: other real";
  result.savedAs_ = "y_gen_s1_i000007_value_differs.json";
  result.grammarRule_ = "number: leading zero";
  result.peers_.resize(2);
  result.peers_[0].outcome_ = PeerOutcome::Accepted;
  result.peers_[0].value_ = std::string("[\"\0\"]", 5);
  result.peers_[0].valueDigest_ = 0xfedcba9876543210ull;
  result.peers_[0].difference_ = "string: other bytes";
  result.peers_[0].path_ = "/0";
  result.peers_[1].outcome_ = PeerOutcome::OverMemoryCap;
  result.peers_[1].detail_ = "over the memory cap";
  result.libraryDigest_ = 17;
  result.referenceDigest_ = 18;
  return message;
}

// Every field a worker measures, as the schema lists them.
std::string measured(const DocumentResult& result) {
  // A named variable, because the dump keeps its address until the visit is over.
  const Source worker = Source::Worker;
  fixture::SchemaDump dump(&worker);
  visitDocument(dump, result, false);
  return dump.out_;
}

// Each measured field apart from the outcome names is set, and differs
// from its default, so a field lost on the way shows.
TEST(WorkerProtocolTest, SampleSetsEveryMeasuredField) {
  const std::string sample = measured(sampleResult().result_);
  const std::string defaults = measured(DocumentResult());
  // Two positions, one in each dump, so that a line of the sample is held against the line of the
  // same field in the defaults.
  std::size_t from = 0, fromDefault = 0;
  while (from < sample.size()) {
    const std::size_t end = sample.find('\n', from);
    const std::size_t endDefault = defaults.find('\n', fromDefault);
    const std::string line = sample.substr(from, end - from);
    if (line.rfind("outcomes=", 0) != 0 && fromDefault < defaults.size()) {
      EXPECT_NE(line, defaults.substr(fromDefault, endDefault - fromDefault));
    }
    from = end + 1;
    if (line.rfind("outcomes=", 0) == 0)
      fromDefault = defaults.size();  // the defaults have no outcome
    else
      fromDefault = endDefault + 1;
  }
}

TEST(WorkerProtocolTest, MessagesArriveWholeWhateverTheReads) {
  const WorkerMessage sent = sampleResult();
  WorkerMessage ready;
  std::string stream;
  appendMessage(sent, stream);
  appendMessage(ready, stream);
  // Bytes arrive in pieces of any size; a message is taken only when whole.
  std::string buffer;
  // Where the next message starts. takeMessage moves it past each message taken; the buffer itself
  // is never trimmed, so at the end the offset equals the length of the stream.
  std::size_t offset = 0;
  std::vector<WorkerMessage> received;
  for (char byte : stream) {
    buffer += byte;
    WorkerMessage message;
    const DecodeStatus status = takeMessage(buffer, offset, message);
    // A message cut short is one to wait for, not an error.
    ASSERT_NE(status, DecodeStatus::Malformed);
    if (status == DecodeStatus::Message) received.push_back(message);
  }
  EXPECT_EQ(offset, stream.size());
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].kind_, MessageKind::Result);
  EXPECT_EQ(received[0].document_, 7u);
  EXPECT_EQ(measured(received[0].result_), measured(sent.result_));
  EXPECT_EQ(received[1].kind_, MessageKind::Ready);
}

TEST(WorkerProtocolTest, RefusesBytesThatAreNoMessage) {
  std::string whole;
  appendMessage(sampleResult(), whole);
  std::string badKind = whole;
  // Bytes 0 to 3 are the length, so byte 4 is the message's kind.
  badKind[4] = 9;
  std::string shortField = whole;  // the length claims fewer bytes than sent
  shortField[0] = static_cast<char>(shortField[0] - 1);
  std::string badOutcome = whole;
  // Skips the length (4), kind (1), document (4), size (8), digest (8), the head's length (4) and
  // its 6 bytes, and the number of outcomes (4): position 39. A head_ of another length in
  // sampleResult() moves it.
  badOutcome[4 + 1 + 4 + 8 + 8 + 4 + 6 + 4] = 42;  // first outcome's code
  for (const std::string& bytes : {badKind, shortField, badOutcome,
                                   std::string("\xFF\xFF\xFF\xFF", 4)}) {
    std::size_t offset = 0;
    WorkerMessage message;
    // Four 0xFF bytes claim a length of 4294967295. That must be refused at once, as a reader
    // answering NeedMore would wait for bytes that never come.
    EXPECT_EQ(takeMessage(bytes, offset, message), DecodeStatus::Malformed);
    EXPECT_EQ(offset, 0u);
  }
}

TEST(WorkerProtocolTest, JobsAndRunningStepsRoundTrip) {
  Job sent;
  // Above 2147483647, so a number passed through a signed 32-bit type would not come back.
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
  // A second, empty job right behind the first shows that takeJob stops at the end of the one it
  // takes.
  appendJob(Job(), bytes);
  std::size_t offset = 0;
  Job job;
  ASSERT_EQ(takeJob(bytes, offset, job), DecodeStatus::Message);
  EXPECT_EQ(job.document_, 4000000000u);
  // One bit for each ended step: steps 0, 4 and 31 give 0x1 + 0x10 + 0x80000000.
  EXPECT_EQ(job.skippedSteps(), 0x80000011u);
  ASSERT_EQ(job.ended_.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(job.ended_[i].step_, sent.ended_[i].step_);
    EXPECT_EQ(job.ended_[i].failure_, sent.ended_[i].failure_);
    EXPECT_EQ(job.ended_[i].detail_, sent.ended_[i].detail_);
  }
  // The same object is filled again: the three ended steps of the first job must be gone from it.
  ASSERT_EQ(takeJob(bytes, offset, job), DecodeStatus::Message);
  EXPECT_EQ(offset, bytes.size());
  EXPECT_TRUE(job.ended_.empty());
  const std::uint64_t running = runningValue(0, 0);
  EXPECT_NE(running, 0u);  // 0 means between documents
  // A large document number together with step 31 shows that neither part spills into the other
  // when both are packed into one value.
  EXPECT_EQ(runningDocument(runningValue(4000000000u, 31)), 4000000000u);
  EXPECT_EQ(runningStep(runningValue(4000000000u, 31)), 31u);
}

} // namespace
} // namespace conformance
