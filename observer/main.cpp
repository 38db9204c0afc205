// Prints what the library does, observation by observation, so that two
// builds can be compared line by line.
#include "observer_main.h"

int main(int argc, const char* argv[]) { return observerMain(argc, argv); }
