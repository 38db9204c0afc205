// The runner's exit statuses, for a run, a merge and the command line alike.
#ifndef CONFORMANCE_EXIT_STATUS_H_INCLUDED
#define CONFORMANCE_EXIT_STATUS_H_INCLUDED

namespace conformance {

enum class ExitStatus {
  AllConform = 0,  // no document deviates; under --baseline, nothing changed
  Deviations = 1,  // a document deviates; under --baseline, something changed
  Error = 2,       // a bad command line or input, or the run could not go on
};

} // namespace conformance

#endif // CONFORMANCE_EXIT_STATUS_H_INCLUDED
