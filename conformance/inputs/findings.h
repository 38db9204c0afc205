// --save-findings: each deviating document written to a directory under a
// name made of safe characters only, which re-runs with the expectation it
// was judged by.
#ifndef CONFORMANCE_FINDINGS_H_INCLUDED
#define CONFORMANCE_FINDINGS_H_INCLUDED

#include "inputs/document_list.h"
#include "model/results.h"

#include <cstddef>
#include <string>
#include <vector>

namespace conformance {

// The names the files of a run are saved under, by position in the unsplit
// run: each file's own name, which carries its expectation already, with
// every byte outside [A-Za-z0-9._-] made '-' (so no prefix can appear or
// go), a leading '.' made '-', and ".json" added when it does not end so.
// Names that come out alike get _2, _3, ... before ".json" in run order, a
// name left as it was keeping it; a name past 255 bytes is shortened with a
// hash of it (file_names.h: fittedName): the same corpus is saved under the same
// names by every run and every shard, and two files never share one.
// Empty for generated documents.
std::vector<std::string> uniqueFindingNames(const DocumentList& documents);

// A generated document: findingName(seed, index, the reference's verdict,
// the kind's slug), e.g. y_gen_s1_i000123_value_number_other_real.json, whose prefix
// carries the expectation it was judged by. A file: its name in names.
std::string findingFileName(const DocumentList& documents,
                            const std::vector<std::string>& names,
                            std::size_t index, const DocumentResult& result);

// Writes the bytes to DIRECTORY/NAME atomically, replacing a file of that
// name whole (a finding saved again by a later run). False with a message
// when it cannot; then nothing of it is left.
bool saveFinding(const std::string& directory, const std::string& name,
                 const std::string& bytes, std::string& error);

// Creates the directory when it is missing (not its parents) and checks that
// a file can be written in it. False with a message otherwise.
bool prepareFindingsDirectory(const std::string& directory, std::string& error);

} // namespace conformance

#endif // CONFORMANCE_FINDINGS_H_INCLUDED
