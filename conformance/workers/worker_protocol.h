// What the parent and its workers exchange. Over pipes: jobs (parent to
// worker) and messages (worker to parent), in a byte format of our own. In a
// shared memory block: what each worker is running right now, so the parent
// knows after a crash or a hang which step of which document it was, without
// a message per step.
#ifndef CONFORMANCE_WORKER_PROTOCOL_H_INCLUDED
#define CONFORMANCE_WORKER_PROTOCOL_H_INCLUDED

#include "checks/steps.h"
#include "model/results.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace conformance {

// A step of a document that an earlier worker never finished, as the parent
// recorded it: the next worker records it so too and does not run it, so
// that the document is judged once, by that worker, with everything known.
struct StepEnd {
  std::uint32_t step_ = 0;
  StepFailure failure_ = StepFailure::Crashed;
  std::string detail_;
};

// A document to run, with the steps that ended it before. A document has at
// most 32 steps.
struct Job {
  std::uint32_t document_ = 0;
  std::vector<StepEnd> ended_;

  // The steps not to run, one bit each.
  std::uint32_t skippedSteps() const;
};

void appendJob(const Job& job, std::string& out);

enum class DecodeStatus { Message, NeedMore, Malformed };

// Takes the job starting at offset in buffer and moves offset past it, as
// takeMessage takes a message.
DecodeStatus takeJob(const std::string& buffer, std::size_t& offset, Job& job);

enum class MessageKind : std::uint8_t {
  Ready = 1,        // set up, waiting for jobs
  StartFailed = 2,  // could not set up: text_ says why
  Result = 3,       // a document's results: result_
  ReadFailed = 4,   // could not read the document in full: text_ says why
};

struct WorkerMessage {
  MessageKind kind_ = MessageKind::Ready;
  std::uint32_t document_ = 0;
  std::string text_;
  DocumentResult result_;  // what the worker measured: size_, head_, steps,
                           // its findings_, savedAs_ and notSaved_
};

// Appends one whole message (a length, then the fields).
void appendMessage(const WorkerMessage& message, std::string& out);

// Takes the message starting at offset in buffer and moves offset past it.
// NeedMore when the buffer holds only its beginning; Malformed when the bytes
// are no message (a worker that wrote them cannot be trusted).
DecodeStatus takeMessage(const std::string& buffer, std::size_t& offset,
                         WorkerMessage& message);

// A worker's exit status, which the parent reads when it ends.
enum class WorkerExit : int {
  Done = 0,             // its job pipe closed
  Failed = 1,           // could not start or send: it said why
  BadJob = 2,           // sent a job it cannot run (no such document)
  OverMemoryLimit = 86, // a step or a read went over the memory cap
};

// One per worker, in memory shared with the parent. The worker stores
// startedNs_ and then running_; the parent reads running_, startedNs_ and
// running_ again, and trusts the pair when running_ has not changed.
struct WorkerProgress {
  std::atomic<std::uint64_t> running_{0};  // 0: between documents
  std::atomic<std::int64_t> startedNs_{0}; // CLOCK_MONOTONIC

  void start(std::uint32_t document, std::uint32_t step);
  void stop() { running_.store(0, std::memory_order_release); }
};

// running_ for a step of a document, and back.
std::uint64_t runningValue(std::uint32_t document, std::uint32_t step);
std::uint32_t runningDocument(std::uint64_t running);
std::uint32_t runningStep(std::uint64_t running);

} // namespace conformance

#endif // CONFORMANCE_WORKER_PROTOCOL_H_INCLUDED
