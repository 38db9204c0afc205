// Runs the cases of the library's public functions family by family, with
// the report of suite_runner; unlike it, it takes --list-tests and
// --test NAME and exits with 1 when a case fails (2 for a bad command line).
#include <api_main.h>

int main(int argc, const char* argv[]) { return api_main(argc, argv); }
