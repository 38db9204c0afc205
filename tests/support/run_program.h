// Runs a program from a test: an argument vector (no shell), changes to the
// environment, standard streams captured, inherited, on a pseudo-terminal
// or (standard output) in a file, limits and ignored signals set in the
// child, and the way it ended.
#ifndef CONFORMANCE_TESTS_RUN_PROGRAM_H_INCLUDED
#define CONFORMANCE_TESTS_RUN_PROGRAM_H_INCLUDED

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace run_program {

// The variables by which the runner would run one shard only; a test runs
// the whole unless it sets them.
const std::vector<std::string>& shardingVariables();

// Where one of the child's output streams goes.
enum class Output {
  Capture,   // a pipe, read into the result
  Terminal,  // a pseudo-terminal of its own, read into the result
  Inherit,   // the test's own stream
  File,      // standard output only: the file or node at stdoutPath_
  Descriptor,  // standard output only: stdoutFd_, a pipe end the test made
};

// A resource limit (setrlimit) of the child, soft and hard.
struct Limit {
  int resource_;
  rlim_t value_;
};

struct Options {
  std::vector<std::string> argv_;  // program first; looked up in PATH
  std::vector<std::string> set_;   // NAME=VALUE, set after unset_
  std::vector<std::string> unset_ = shardingVariables();
  std::string workingDirectory_;   // empty: the test's
  std::string preload_;            // a library for LD_PRELOAD, when given
  std::optional<std::string> stdin_;  // written to a pipe; unset: inherited
  Output stdout_ = Output::Capture;
  Output stderr_ = Output::Capture;
  // Opened for writing (created, or truncated when a regular file) before
  // the program starts; a node is written as it is.
  std::string stdoutPath_;
  int stdoutFd_ = -1;  // the test's own descriptor, left open in the test
  std::vector<Limit> limits_;        // set in the child before exec
  std::vector<int> ignoredSignals_;  // SIG_IGN in the child, which exec keeps
  bool ownProcessGroup_ = false;     // the child leads a process group
  // Runs as this user, with the group of the same number and no others
  // (a root test's unprivileged user; root can write anything).
  std::optional<uid_t> user_;
  // When above 0, a program still running after this long is killed; a
  // sanity bound for a program that must not hang, not a measurement.
  double timeLimitSeconds_ = 0;
};

struct Result {
  int status_ = -1;  // exit status; -1 when it did not exit
  int signal_ = 0;   // the signal that ended it, or 0
  bool killedAtTimeLimit_ = false;
  std::string out_;  // what it wrote, when captured or on a terminal
  std::string err_;
};

// A started program; waited for (and killed first, when still running) at
// the latest when destroyed.
class Program {
public:
  explicit Program(const Options& options);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Reads until the captured standard output holds text; false when the
  // output ended first.
  bool readOutputUntil(const std::string& text);
  void kill(int signal);
  // The child's process group (ownProcessGroup_), as a terminal signals it.
  void killGroup(int signal);
  // False once the program has ended; it can still be waited for.
  bool running() const;
  // Reads the outputs to their end and waits for the program.
  Result wait();

private:
  bool readOnce(int timeoutMs);
  void writeInput();
  double secondsLeft() const;

  pid_t pid_ = -1;
  int fds_[2] = {-1, -1};  // the parent's ends of stdout and stderr
  int inFd_ = -1;
  std::string input_;
  std::size_t inputWritten_ = 0;
  double deadline_ = 0;  // monotonic seconds, 0 for none
  bool done_ = false;
  Result result_;
};

// Starts the program and waits for it.
Result run(const Options& options);

} // namespace run_program

#endif // CONFORMANCE_TESTS_RUN_PROGRAM_H_INCLUDED
