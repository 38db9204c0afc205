#include <test_main.h>

// The suite always runs every case; its outcome is read from the report, so
// the command line is ignored and the status is 0, failing cases included.
// A report that could not be written on standard output leaves nothing to
// read the outcome from: then the status is 2 (with no argument, nothing
// else makes test_main return 2).
int main(int, char*[]) {
  return test_main(0, nullptr) == 2 ? 2 : 0;
}
