// Results for the reports' tests, built in code, and a plain text form of
// RunResults that tests compare (a difference then shows line by line).
#ifndef CONFORMANCE_TESTS_RESULTS_FIXTURE_H_INCLUDED
#define CONFORMANCE_TESTS_RESULTS_FIXTURE_H_INCLUDED

#include "model/results.h"

#include <cstddef>
#include <initializer_list>
#include <string>

namespace fixture {

// Every field, one per line, bytes escaped.
std::string dump(const conformance::RunResults& results);

// A document with outcomes under the given profiles, in that order.
conformance::DocumentResult document(
    const std::string& file, conformance::Expectation expected,
    const std::string& head,
    std::initializer_list<std::pair<const char*, conformance::Outcome>>
        outcomes);

// A run of ten documents under the four profiles, with a deviation of each
// kind (acceptance, a throw, a crash, a time-out, the round trip, values,
// text) and one document whose name and text hold a zero byte, invalid
// UTF-8, markup characters and "]]>". index_ set as the runner sets it.
conformance::RunResults smallRun();

// The name of smallRun's hostile document.
extern const char kHostileFile[];

// smallRun and one more document the runner could not read, kNotReadFile,
// its outcomes left as startResult leaves them (rejected under every
// profile, which a y_ document must not be): what no report may show.
conformance::RunResults runWithNotRead();
extern const char kNotReadFile[];    // "y_fifo.json"
extern const char kNotReadReason[];  // with markup characters

// A run of `documents` documents with names and outcomes like those of a
// real corpus, always the same for the same count.
conformance::RunResults realisticRun(std::size_t documents);

} // namespace fixture

#endif // CONFORMANCE_TESTS_RESULTS_FIXTURE_H_INCLUDED
