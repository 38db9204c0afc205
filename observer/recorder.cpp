/*
 * Runs a group in forked children and turns what each child writes to a pipe into output lines. In
 * the child, Recorder::observe writes a '?' line with the name before the observation runs and a
 * '=' line with the result after it. The parent reads the pipe to its end, parses the report and
 * then reaps the child. A '?' without its '=' names the observation that ended the child; runGroup
 * prints that ending and forks again past it, until a child leaves nothing pending.
 */
#include "recorder.h"

#include "escape.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace observer {

namespace {

// A child that hangs is ended by this alarm, and recorded as crashed.
const unsigned childSecondsLimit = 120;

std::string valueOf(const Recorder::Observation& observation) {
  try {
    return observation();
  } catch (const std::exception& e) {
    return std::string("threw: ") + e.what();
  } catch (...) {
    return "threw: an exception not derived from std::exception";
  }
}

// A write may take only part of the text, so the loop goes on from done. Any other failure ends
// the child with code 3.
void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(3);
    done += static_cast<std::size_t>(n);
  }
}

std::string signalName(int signal) {
  switch (signal) {
  case SIGSEGV: return "SIGSEGV";
  case SIGABRT: return "SIGABRT";
  case SIGBUS: return "SIGBUS";
  case SIGFPE: return "SIGFPE";
  case SIGILL: return "SIGILL";
  case SIGALRM: return "SIGALRM (ran past the time limit)";
  case SIGKILL: return "SIGKILL";
  default: return "signal " + std::to_string(signal);
  }
}

// How a child ended that did not finish its group normally.
std::string endingOf(int status) {
  if (WIFSIGNALED(status)) return "crashed: " + signalName(WTERMSIG(status));
  return "exited: " + std::to_string(WEXITSTATUS(status));
}

// Returns at end of file or on a read error. End of file comes only once every write end of the
// pipe is closed.
std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// One child's run: the lines it finished, and the observation it started
// without finishing, if any.
struct ChildRun {
  std::string lines_;
  std::string pending_;
  // Counts the unfinished observation too, so that adding it to skip steps over that one. A
  // status_ of -1 means that no child's status was obtained.
  std::size_t started_ = 0;
  int status_ = 0;
};

// Relies on escapeLine keeping each entry on one line. The report "?a", "=a: 1", "?b" gives lines_
// "a: 1", pending_ "b" and started_ 2.
ChildRun parseReport(const std::string& report) {
  ChildRun run;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '?') {
      run.pending_ = line.substr(1);
      ++run.started_;
    } else {
      run.lines_ += line.substr(1) + "\n";
      run.pending_.clear();
    }
  }
  return run;
}

[[noreturn]] void runChild(const Group& group, int fd, std::size_t skip) {
  // A crash is recorded, not dumped into the working directory.
  struct rlimit noCore = {0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  // Limits the child's whole run, not a single observation.
  alarm(childSecondsLimit);
  Recorder recorder(fd, skip);
  group.run_(recorder);
  // Leaves without exit handlers or stream flushing, so output buffered before the fork is not
  // written a second time.
  _exit(0);
}

ChildRun forkGroup(const Group& group, std::size_t skip) {
  int fds[2];
  if (::pipe(fds) != 0) {
    ChildRun failed;
    failed.status_ = -1;
    return failed;
  }
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    runChild(group, fds[1], skip);
  }
  ::close(fds[1]);
  // Read before waiting: a child with a full pipe would block in write while the parent waited for
  // it to end. The write end is closed first, or the read would never see end of file.
  ChildRun run = parseReport(readAll(fds[0]));
  ::close(fds[0]);
  if (pid < 0 || ::waitpid(pid, &run.status_, 0) != pid) run.status_ = -1;
  return run;
}

} // namespace

void Recorder::observe(const std::string& name, const Observation& observation) {
  // Skipped calls are counted as well, so a group must make the same observations in the same
  // order in each child.
  if (index_++ < skip_) return;
  report('?', escapeLine(name));
  report('=', escapeLine(name) + ": " + escapeLine(valueOf(observation)));
}

void Recorder::report(char kind, const std::string& text) const {
  writeAll(fd_, kind + text + "\n");
}

void runGroup(const Group& group, std::ostream& out) {
  std::size_t skip = 0;
  for (;;) {
    out.flush();
    ChildRun run = forkGroup(group, skip);
    out << run.lines_;
    if (run.status_ == -1) {
      out << group.name_ << ".(group): could not start a child: "
          << std::strerror(errno) << "\n";
      return;
    }
    bool finished = WIFEXITED(run.status_) && WEXITSTATUS(run.status_) == 0;
    if (run.pending_.empty()) {
      if (!finished)
        out << group.name_ << ".(after the last observation): "
            << endingOf(run.status_) << "\n";
      return;
    }
    out << run.pending_ << ": " << endingOf(run.status_) << "\n";
    // If a first child dies in its third observation, skip becomes 3 and the next child begins
    // with the fourth. A pending observation means started_ is at least 1, so the loop advances.
    skip += run.started_;
  }
}

} // namespace observer
