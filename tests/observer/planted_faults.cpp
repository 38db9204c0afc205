// valueToString(double) crashes on 1.5 and throws on 2.5; other values go to
// the library's own.
#include "../deviations/original.h"

#include <json/json.h>

#include <csignal>

Json::String Json::valueToString(double value, unsigned int precision,
                                 Json::PrecisionType type) {
  if (value == 1.5) {
    // Ended by the signal itself, whatever handler a sanitizer installed.
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
  }
  if (value == 2.5) Json::throwRuntimeError("planted");
  using Fn = Json::String (*)(double, unsigned int, Json::PrecisionType);
  static const Fn original =
      originalFunction<Fn>("_ZN4Json13valueToStringB5cxx11EdjNS_13PrecisionTypeE");
  return original(value, precision, type);
}
