// Records observations of one group, in a forked child that reports each
// one as it starts and as it ends: a crash is then pinned on the observation
// that was running, and the group goes on after it in a new child.
#ifndef OBSERVER_RECORDER_H_INCLUDED
#define OBSERVER_RECORDER_H_INCLUDED

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace observer {

class Recorder {
public:
  using Observation = std::function<std::string()>;

  // Reports to the descriptor fd, running nothing before the first skip
  // observations.
  Recorder(int fd, std::size_t skip) : fd_(fd), skip_(skip) {}

  // Runs the observation; an exception it lets out is its value.
  void observe(const std::string& name, const Observation& observation);

private:
  void report(char kind, const std::string& text) const;

  int fd_;
  std::size_t skip_;
  std::size_t index_ = 0;
};

struct Group {
  const char* name_;
  void (*run_)(Recorder&);
};

// Runs the group's observations in children and prints their lines to out.
void runGroup(const Group& group, std::ostream& out);

} // namespace observer

#endif // OBSERVER_RECORDER_H_INCLUDED
