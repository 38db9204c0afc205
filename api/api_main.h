// Entry of the second case set: every family registered with one runner,
// which is handed the command line.
#ifndef API_MAIN_H_INCLUDED
#define API_MAIN_H_INCLUDED

namespace JsonTest {
class Runner;
}

// Registers every case with the runner, in the set's order.
void registerApiCases(JsonTest::Runner& runner);

// The runner's exit status: 0 all passed (or names listed, or only known
// failures failed), 1 a case failed or a known failure passed, 2 a bad
// command line or --known file.
int api_main(int argc, const char* argv[]);

#endif // API_MAIN_H_INCLUDED
