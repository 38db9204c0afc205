// The documents of --generate N [--seed S]: valid RFC 8259 texts weighted
// toward what breaks readers, and single-byte mutations of them, which the
// reference parser judges.
#ifndef CONFORMANCE_GENERATOR_H_INCLUDED
#define CONFORMANCE_GENERATOR_H_INCLUDED

#include "model/results.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace conformance {

enum class Mutation { None, Insert, Delete, Flip };

const char* mutationName(Mutation mutation);  // "none", "insert", ...

struct GeneratedDocument {
  std::string bytes_;
  Mutation mutation_ = Mutation::None;
  std::size_t position_ = 0;  // of the byte inserted, deleted or flipped
  // Before any mutation the document held an integer past 64 bits, a number
  // past a double's range or a value nested deeper than 1024 levels, which
  // the reference refuses as a limit of its own (a few in a hundred).
  bool pastReferenceLimits_ = false;
};

// Document "index" of the set for "seed", made alone, so that any worker can
// make any document, and the same on every machine: a splitmix64 stream
// seeded from both numbers, integer arithmetic and std::to_chars only. About
// a third are mutations. Tens to hundreds of bytes on average; rarely a few
// thousand (deep nesting, wide containers, long exact numbers).
GeneratedDocument generatedDocument(std::uint64_t seed, std::uint64_t index);

// The document's name in reports: gen_s42_i000123.json.
std::string generatedName(std::uint64_t seed, std::uint64_t index);

// The file name of a saved finding, which carries the reference's verdict
// as its expectation so that the file re-runs as it was judged:
// y_gen_s42_i000123_value_differs.json when the reference accepted,
// n_... when it rejected, i_... when it hit a limit, and no prefix when it
// did not run. "what" names the finding; it is written in [a-z0-9_] only.
std::string findingName(std::uint64_t seed, std::uint64_t index,
                        ReferenceOutcome reference, const std::string& what);

} // namespace conformance

#endif // CONFORMANCE_GENERATOR_H_INCLUDED
