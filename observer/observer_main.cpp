/*
 * Prints usage when given an argument; otherwise runs every group in turn under the classic locale
 * and returns 1 if the output stream failed.
 */
#include "observer_main.h"

#include "groups.h"

#include <clocale>
#include <cstring>
#include <iostream>
#include <locale>

int observerMain(int argc, const char* argv[]) {
  if (argc > 1) {
    bool help = std::strcmp(argv[1], "--help") == 0;
    (help ? std::cout : std::cerr)
        << "usage: library_observer\n"
           "Prints what the installed jsoncpp does, one \"name: value\" line per "
           "observation.\n";
    return help ? 0 : 2;
  }
  // The output must not depend on the environment's locale.
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  for (const auto& group : observer::groups()) observer::runGroup(group, std::cout);
  // Flushed here so that a late write error still shows in the stream's state.
  std::cout.flush();
  return std::cout ? 0 : 1;
}
