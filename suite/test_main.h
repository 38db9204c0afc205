// Entry of the conformance suite: registers every case with one runner and
// hands it the command line.
#ifndef SUITE_TEST_MAIN_H_INCLUDED
#define SUITE_TEST_MAIN_H_INCLUDED

namespace JsonTest {
class Runner;
}

// Returns the runner's exit status: 0 all passed (or names listed), 1 a case
// failed, 2 a bad command line.
int test_main(int argc, const char* argv[]);

// Registers every case with the runner, in the suite's order.
void registerSuiteCases(JsonTest::Runner& runner);

// The library's largest 32-bit signed and unsigned values converted to float
// (rounded to nearest), computed at start-up.
extern const float kfint32max;
extern const float kfuint32max;

#endif // SUITE_TEST_MAIN_H_INCLUDED
