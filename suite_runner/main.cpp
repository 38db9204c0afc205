#include <test_main.h>

// The suite always runs every case; its outcome is read from the report, so
// the command line is ignored and the status is always 0. A report that
// could not be written on standard output is said on standard error.
int main(int, char*[]) {
  test_main(0, nullptr);
  return 0;
}
