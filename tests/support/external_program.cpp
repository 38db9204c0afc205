#include "support/external_program.h"

#include "support/test_files.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace external_program {

std::string quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int run(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return -1;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, got);
  const int status = pclose(pipe);
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int dumpDom(const std::string& chromium, const std::string& page,
            const std::string& dom, const std::string& log) {
  // The sandbox refuses to run as root; a fresh profile keeps the run
  // apart from any other.
  std::string output;
  return run("timeout 120 " + quote(chromium) +
                 " --headless --disable-gpu --disable-quic --no-first-run"
                 " --disable-background-networking --disable-component-update"
                 " --disable-sync" +
                 (geteuid() == 0 ? " --no-sandbox" : "") + " --user-data-dir=" +
                 quote(test_files::freshDirectory("profile_")) + " --dump-dom " +
                 quote("file://" + page) + " >" + quote(dom) + " 2>" +
                 quote(log),
             output);
}

std::string xpath(const std::string& xmllint, const std::string& file,
                  const std::string& expression, bool html, int& status) {
  std::string output;
  status = run(quote(xmllint) + (html ? " --html" : "") + " --xpath " +
                   quote(expression) + " " + quote(file) +
                   (html ? " 2>/dev/null" : ""),
               output);
  if (!output.empty() && output.back() == '\n')
    output.pop_back();
  return output;
}

} // namespace external_program
