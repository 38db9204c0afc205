/*
 * Starts a child process with its own environment, streams and limits, feeds its input and
 * collects its output until it ends. The constructor builds the argument and environment arrays,
 * forks, and leaves the parent's pipe ends in fds_ and inFd_. readOnce moves data through them and
 * a finished stream becomes -1; wait repeats this until all three are -1, and only then collects
 * the exit status. done_ means that no child is left to signal or wait for.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

extern char** environ;

namespace run_program {

namespace {

// The steady clock keeps deadlines unaffected by changes to the system time.
double nowSeconds() {
  return std::chrono::duration<double>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string nameOf(const std::string& variable) {
  return variable.substr(0, variable.find('='));
}

// Entries of the same name go first, so the child finds one value even when the name was there
// twice.
void setVariable(std::vector<std::string>& environment, const std::string& variable) {
  const std::string name = nameOf(variable);
  environment.erase(std::remove_if(environment.begin(), environment.end(),
                                   [&](const std::string& entry) {
                                     return nameOf(entry) == name;
                                   }),
                    environment.end());
  environment.push_back(variable);
}

std::string valueOf(const std::vector<std::string>& environment, const std::string& name) {
  for (const std::string& entry : environment)
    if (nameOf(entry) == name) return entry.substr(name.size() + 1);
  return std::string();
}

// The test's environment with the options' changes, NAME=VALUE each.
std::vector<std::string> childEnvironment(const Options& options) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = nameOf(variable);
    if (std::find(options.unset_.begin(), options.unset_.end(), name) == options.unset_.end())
      environment.push_back(variable);
  }
  for (const std::string& variable : options.set_) setVariable(environment, variable);
  if (!options.preload_.empty()) {
    setVariable(environment, "LD_PRELOAD=" + options.preload_);
    // AddressSanitizer wants its runtime first; the preloaded library is.
    const std::string asan = valueOf(environment, "ASAN_OPTIONS");
    // Settings already present are kept: "a=1" becomes "a=1:verify_asan_link_order=0".
    setVariable(environment, "ASAN_OPTIONS=" + (asan.empty() ? "" : asan + ":") +
                                 "verify_asan_link_order=0");
  }
  return environment;
}

// The result points into strings, which must stay alive and unchanged until exec; the closing null
// is the end mark exec needs.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The parent's and the child's end of where an output goes; -1 for both
// when inherited.
bool openOutput(const Options& options, Output output, int ends[2]) {
  ends[0] = ends[1] = -1;
  if (output == Output::Inherit) return true;
  if (output == Output::Descriptor) {
    // The constructor closes the child's end after the fork, so a duplicate is handed over and the
    // test's own descriptor stays open. The minimum of 3 keeps it clear of the standard streams.
    ends[1] = fcntl(options.stdoutFd_, F_DUPFD_CLOEXEC, 3);
    return ends[1] >= 0;
  }
  const std::string& path = options.stdoutPath_;
  if (output == Output::File) {
    ends[1] = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return ends[1] >= 0;
  }
  if (output == Output::Capture) return pipe2(ends, O_CLOEXEC) == 0;
  if (openpty(&ends[0], &ends[1], nullptr, nullptr, nullptr) != 0) return false;
  // openpty sets no close-on-exec flag itself. The copies dup2 makes in the child lack the flag,
  // so they survive exec.
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  fcntl(ends[1], F_SETFD, FD_CLOEXEC);
  return true;
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

} // namespace

const std::vector<std::string>& shardingVariables() {
  static const std::vector<std::string> names = {
      "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "TEST_SHARD_INDEX",
      "TEST_TOTAL_SHARDS", "TEST_SHARD_STATUS_FILE"};
  return names;
}

Program::Program(const Options& options) {
  std::vector<std::string> environment = childEnvironment(options);
  std::vector<std::string> argv = options.argv_;
  int out[2];
  int err[2];
  int in[2] = {-1, -1};
  if (argv.empty() || !openOutput(options, options.stdout_, out) ||
      !openOutput(options, options.stderr_, err) ||
      (options.stdin_ && pipe2(in, O_CLOEXEC) != 0)) {
    done_ = true;
    return;
  }
  std::vector<char*> argvPointers = pointers(argv);
  std::vector<char*> environmentPointers = pointers(environment);
  pid_ = fork();
  // Parent and child both set the group, so it exists whichever of them runs first.
  if (pid_ > 0 && options.ownProcessGroup_) setpgid(pid_, pid_);
  if (pid_ == 0) {
    if (options.ownProcessGroup_) setpgid(0, 0);
    if (!options.workingDirectory_.empty() && chdir(options.workingDirectory_.c_str()) != 0)
      _exit(127);
    if (in[0] >= 0) dup2(in[0], 0);
    if (out[1] >= 0) dup2(out[1], 1);
    if (err[1] >= 0) dup2(err[1], 2);
    for (const Limit& limit : options.limits_) {
      // Limits are set before the user changes, while a root test may still raise a hard limit.
      const rlimit value{limit.value_, limit.value_};
      if (setrlimit(limit.resource_, &value) != 0) _exit(127);
    }
    // The test ignores SIGPIPE for its own writes; the program starts as
    // from a shell, with its default.
    ::signal(SIGPIPE, SIG_DFL);
    // This follows the reset above, so a SIGPIPE listed here stays ignored.
    for (const int signal : options.ignoredSignals_) ::signal(signal, SIG_IGN);
    // setuid comes last because giving up root also gives up the right to change groups.
    if (options.user_ && (setgroups(0, nullptr) != 0 || setgid(*options.user_) != 0 ||
                          setuid(*options.user_) != 0))
      _exit(127);
    execvpe(argvPointers[0], argvPointers.data(), environmentPointers.data());
    _exit(127);
  }
  // The parent must drop its copies of the child's ends: an open write end here would keep the
  // output pipe from ever reaching its end.
  closeFd(in[0]);
  closeFd(out[1]);
  closeFd(err[1]);
  fds_[0] = out[0];
  fds_[1] = err[0];
  inFd_ = in[1];
  if (options.stdin_) {
    input_ = *options.stdin_;
    // A program that does not read it all must not end the test.
    signal(SIGPIPE, SIG_IGN);
  }
  if (pid_ < 0) {
    closeFd(fds_[0]);
    closeFd(fds_[1]);
    closeFd(inFd_);
    done_ = true;
  }
  if (options.timeLimitSeconds_ > 0) deadline_ = nowSeconds() + options.timeLimitSeconds_;
}

Program::~Program() {
  if (done_) return;
  kill(SIGKILL);
  wait();
}

double Program::secondsLeft() const {
  return deadline_ == 0 ? -1 : std::max(0.0, deadline_ - nowSeconds());
}

void Program::writeInput() {
  const ssize_t count =
      write(inFd_, input_.data() + inputWritten_, input_.size() - inputWritten_);
  if (count > 0) inputWritten_ += static_cast<std::size_t>(count);
  if (count < 0 && errno == EINTR) return;
  // An error such as EPIPE, when the program has closed its input, drops the rest. Closing the
  // pipe also gives the program its end of input.
  if (count <= 0 || inputWritten_ == input_.size()) closeFd(inFd_);
}

// One wait for something to read or write; false at the time limit, when
// the program has been killed.
bool Program::readOnce(int timeoutMs) {
  // Empty input is complete from the start, so the pipe closes without a write.
  if (inFd_ >= 0 && inputWritten_ == input_.size()) closeFd(inFd_);
  // poll skips negative descriptors, so closed streams can stay in the array.
  pollfd entries[3] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}, {inFd_, POLLOUT, 0}};
  const int ready = poll(entries, 3, timeoutMs);
  if (ready == 0) {
    kill(SIGKILL);
    result_.killedAtTimeLimit_ = true;
    // With the deadline cleared, later calls wait without limit for the killed program's streams
    // to end.
    deadline_ = 0;
    return false;
  }
  std::string* sinks[2] = {&result_.out_, &result_.err_};
  for (int i = 0; i < 2; ++i) {
    if (fds_[i] < 0 || entries[i].revents == 0) continue;
    char buffer[65536];
    const ssize_t count = read(fds_[i], buffer, sizeof buffer);
    if (count > 0)
      sinks[i]->append(buffer, static_cast<std::size_t>(count));
    else if (count == 0 || errno != EINTR)
      closeFd(fds_[i]);  // a terminal reads EIO once the program has ended
  }
  if (inFd_ >= 0 && entries[2].revents != 0) writeInput();
  return true;
}

bool Program::readOutputUntil(const std::string& text) {
  while (result_.out_.find(text) == std::string::npos) {
    if (fds_[0] < 0) return false;
    const double left = secondsLeft();
    // Adding 1 rounds up: 0.2504 seconds left gives 251 ms, so poll does not wake just before the
    // deadline. A negative timeout waits without limit.
    readOnce(left < 0 ? -1 : static_cast<int>(left * 1000) + 1);
  }
  return true;
}

// Once the child has been waited for, its number may belong to another process, hence the done_
// check.
void Program::kill(int signal) {
  if (pid_ > 0 && !done_) ::kill(pid_, signal);
}

void Program::killGroup(int signal) {
  if (pid_ > 0 && !done_) ::kill(-pid_, signal);
}

bool Program::running() const {
  if (pid_ <= 0 || done_) return false;
  siginfo_t info{};
  // WNOWAIT leaves an ended program for wait() to collect.
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return false;
  // With WNOHANG, waitid succeeds and leaves si_pid at 0 while the child still runs.
  return info.si_pid == 0;
}

Result Program::wait() {
  if (done_) return result_;
  // Outputs are drained before waitpid, since a child blocked on a full pipe would not exit.
  while (fds_[0] >= 0 || fds_[1] >= 0 || inFd_ >= 0) {
    const double left = secondsLeft();
    readOnce(left < 0 ? -1 : static_cast<int>(left * 1000) + 1);
  }
  int status = 0;
  for (;;) {
    // Without a deadline this blocks; with one it returns 0 for a running child, and the loop
    // looks again every 10 ms. After the kill the deadline is 0, so the next turn blocks until the
    // child is gone.
    const pid_t ended = waitpid(pid_, &status, deadline_ == 0 ? 0 : WNOHANG);
    if (ended == pid_ || (ended < 0 && errno != EINTR)) break;
    if (ended < 0) continue;
    if (secondsLeft() == 0) {
      kill(SIGKILL);
      result_.killedAtTimeLimit_ = true;
      deadline_ = 0;
    } else {
      poll(nullptr, 0, 10);
    }
  }
  done_ = true;
  // A child ended by a signal leaves status_ at -1 and sets signal_ instead.
  if (WIFEXITED(status)) result_.status_ = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result_.signal_ = WTERMSIG(status);
  return result_;
}

Result run(const Options& options) {
  return Program(options).wait();
}

} // namespace run_program
