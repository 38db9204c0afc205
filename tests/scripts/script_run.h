// A script of scripts/ run through its command line by bash, as a user
// runs it, its outputs captured.
#ifndef CONFORMANCE_TESTS_SCRIPTS_SCRIPT_RUN_H_INCLUDED
#define CONFORMANCE_TESTS_SCRIPTS_SCRIPT_RUN_H_INCLUDED

#include <string>
#include <vector>

#include "support/run_program.h"

namespace script_run {

// scripts/NAME ARGS..., from workingDirectory, with the NAME=VALUE settings
// of environment after the variables of unset are removed.
inline run_program::Result run(const std::string& name,
                               const std::vector<std::string>& args,
                               const std::vector<std::string>& environment,
                               const std::string& workingDirectory,
                               const std::vector<std::string>& unset = {}) {
  run_program::Options options;
  options.argv_ = {"bash", SOURCE_DIR "/scripts/" + name};
  options.argv_.insert(options.argv_.end(), args.begin(), args.end());
  options.workingDirectory_ = workingDirectory;
  options.unset_.insert(options.unset_.end(), unset.begin(), unset.end());
  options.set_ = environment;
  return run_program::run(options);
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

} // namespace script_run

#endif // CONFORMANCE_TESTS_SCRIPTS_SCRIPT_RUN_H_INCLUDED
