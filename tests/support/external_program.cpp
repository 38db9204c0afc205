/*
 * Builds an argument list for each outside program, runs it to its end through run_program::run
 * and hands back its exit status. The browser's DOM goes straight to a file, while the XPath value
 * is captured in memory and returned.
 */
#include "support/external_program.h"

#include "support/run_program.h"
#include "support/test_files.h"

#include <unistd.h>

namespace external_program {

int dumpDom(const std::string& chromium, const std::string& page,
            const std::string& dom, const std::string& log) {
  run_program::Options options;
  options.argv_ = {chromium, "--headless", "--disable-gpu", "--disable-quic",
                   "--no-first-run", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync"};
  // The sandbox refuses to run as root; a fresh profile keeps the run
  // apart from any other.
  if (geteuid() == 0) options.argv_.push_back("--no-sandbox");
  options.argv_.push_back("--user-data-dir=" + test_files::freshDirectory("profile_"));
  options.argv_.push_back("--dump-dom");
  options.argv_.push_back("file://" + page);
  options.stdoutPath_ = dom;
  options.stdout_ = run_program::Output::File;
  // A browser killed after these 120 seconds has no exit status, so status_ keeps its initial -1.
  options.timeLimitSeconds_ = 120;
  const run_program::Result result = run_program::run(options);
  test_files::write(log, result.err_);
  return result.status_;
}

std::string xpath(const std::string& xmllint, const std::string& file,
                  const std::string& expression, bool html, int& status) {
  run_program::Options options;
  options.argv_ = {xmllint};
  if (html) options.argv_.push_back("--html");
  options.argv_.insert(options.argv_.end(), {"--xpath", expression, file});
  // For HTML the default Capture stays in force and err_ is dropped unread.
  if (!html) options.stderr_ = run_program::Output::Inherit;
  run_program::Result result = run_program::run(options);
  status = result.status_;
  // The emptiness test comes first because back() on an empty string is undefined.
  if (!result.out_.empty() && result.out_.back() == '\n')
    result.out_.pop_back();
  return result.out_;
}

} // namespace external_program
