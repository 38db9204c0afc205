// Runs a function with standard output and standard error redirected to
// temporary files, so tests can compare exactly what the harness printed.
#ifndef TESTS_CAPTURE_H_INCLUDED
#define TESTS_CAPTURE_H_INCLUDED

#include <cstdio>
#include <regex>
#include <string>

#include <unistd.h>

namespace capture {

class Redirect {
public:
  explicit Redirect(FILE* stream)
      : stream_(stream), saved_(-1), file_(std::tmpfile()) {
    std::fflush(stream_);
    saved_ = dup(fileno(stream_));
    dup2(fileno(file_), fileno(stream_));
  }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;
  ~Redirect() { finish(); }

  // Restores the stream and returns what was written to it.
  std::string finish() {
    if (saved_ < 0)
      return text_;
    std::fflush(stream_);
    dup2(saved_, fileno(stream_));
    close(saved_);
    saved_ = -1;
    std::rewind(file_);
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
      text_.append(buffer, count);
    std::fclose(file_);
    return text_;
  }

private:
  FILE* stream_;
  int saved_;
  FILE* file_;
  std::string text_;
};

struct Output {
  std::string out;
  std::string err;
};

template <typename Function> Output run(Function function) {
  Redirect out(stdout);
  Redirect err(stderr);
  function();
  Output output;
  output.err = err.finish();
  output.out = out.finish();
  return output;
}

// Source locations are ours to choose; reports are compared without them.
inline std::string normaliseLocations(const std::string& text) {
  static const std::regex location("[^ \n]+\\([0-9]+\\): ");
  return std::regex_replace(text, location, "FILE(LINE): ");
}

} // namespace capture

#endif // TESTS_CAPTURE_H_INCLUDED
