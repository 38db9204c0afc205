// A test-only entry to the suite that, unlike suite_runner, hands its command
// line to the runner: "--list-tests", "--test NAME" and the exit statuses
// 0, 1 and 2 are then available, e.g. to run one case per CTest test.
#include <test_main.h>

int main(int argc, char* argv[]) {
  return test_main(argc, const_cast<const char**>(argv));
}
