// The parent's side of worker isolation: forks the workers, hands them
// document indices in batches, collects their results, and turns a crash, a
// hang past the time limit or a worker over its memory cap into the outcome
// of the step that was running, then replaces the worker and goes on.
#ifndef CONFORMANCE_WORKER_POOL_H_INCLUDED
#define CONFORMANCE_WORKER_POOL_H_INCLUDED

#include "model/results.h"
#include "workers/worker.h"
#include "workers/worker_protocol.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace conformance {

class WorkerPool {
public:
  // setup must outlive the pool. At most one worker per document is started.
  WorkerPool(const WorkerSetup& setup, unsigned workerCount,
             double timeoutSeconds);
  ~WorkerPool();  // ends the workers still running
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Starts the workers and sends them their first documents. False with a
  // message when a process or a pipe cannot be made.
  bool start(std::string& error);

  // From this CLOCK_MONOTONIC time on, a step still running is ended as
  // over its time limit, however long it has run: --minimize's deadline.
  void stopAt(std::int64_t nanoseconds) { stopAtNs_ = nanoseconds; }

  // Runs every document, and calls documentDone(i, result) as soon as
  // documents 0..i are complete, in document order; the result is the
  // pool's until the call returns, and may be moved from. Only the results
  // of documents sent and not yet handed on are held. False with a message
  // when the run cannot go on, for example when a worker cannot start
  // (under too low a memory cap); documentDone has then not been called for
  // every document. A document that cannot be read in full is a result with
  // notRead_ set, a finding that cannot be saved one with notSaved_.
  bool run(const std::function<void(std::size_t, DocumentResult&)>& documentDone,
           std::string& error);

private:
  struct Worker {
    pid_t pid_ = -1;
    int jobFd_ = -1;
    int messageFd_ = -1;
    WorkerProgress* progress_ = nullptr;
    std::deque<Job> sent_;      // sent, no result yet, in the order sent
    std::string received_;      // bytes not yet a whole message
    bool ready_ = false;
    bool distrusted_ = false;   // sent bytes that are no message
    std::uint64_t killedFor_ = 0;  // running_ when killed for overrunning
  };

  bool spawn(Worker& worker, std::string& error);
  void dispatch();
  bool takeJob(Job& job);
  int checkDeadlines();
  void readFrom(Worker& worker);
  void handleMessage(Worker& worker, WorkerMessage& message);
  void acceptNotRead(Worker& worker, const WorkerMessage& message);
  void acceptResult(const Job& job, WorkerMessage& message);
  void handleEnd(Worker& worker);
  DocumentResult& resultOf(std::size_t document);
  void markDone(std::size_t document);
  void stopWorker(Worker& worker);
  void fail(const std::string& error);

  const WorkerSetup& setup_;
  std::int64_t timeoutNs_;
  std::int64_t stopAtNs_ = INT64_MAX;
  std::string timeoutText_;
  std::vector<Worker> workers_;
  WorkerProgress* progressBlock_ = nullptr;
  std::size_t progressBlockSize_ = 0;

  // A document sent and not yet handed on.
  struct Slot {
    DocumentResult result_;
    bool begun_ = false;           // result_ set up by startResult
    bool done_ = false;
  };

  // The run in progress.
  const std::function<void(std::size_t, DocumentResult&)>* documentDone_ =
      nullptr;
  std::size_t nextDocument_ = 0;   // first document never sent
  std::deque<Job> requeued_;       // taken back from ended workers
  std::deque<Slot> slots_;         // documents nextReported_.. nextDocument_-1
  std::vector<std::string> profileNames_;
  std::size_t nextReported_ = 0;
  unsigned failuresInARow_ = 0;    // workers that ended without a result
  bool failed_ = false;
  std::string error_;
};

} // namespace conformance

#endif // CONFORMANCE_WORKER_POOL_H_INCLUDED
