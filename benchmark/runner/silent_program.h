// Starts a program with its standard output and error sent to /dev/null, as
// the benchmarks run the runner and the one-document program.
#ifndef CONFORMANCE_BENCHMARK_SILENT_PROGRAM_H_INCLUDED
#define CONFORMANCE_BENCHMARK_SILENT_PROGRAM_H_INCLUDED

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// The program's process, or -1 when it could not be started.
inline pid_t startSilentProgram(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

#endif // CONFORMANCE_BENCHMARK_SILENT_PROGRAM_H_INCLUDED
