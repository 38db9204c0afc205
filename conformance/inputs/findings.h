// --save-findings: each deviating document written to a directory under a
// name made of safe characters only, which re-runs with the expectation it
// was judged by.
#ifndef CONFORMANCE_FINDINGS_H_INCLUDED
#define CONFORMANCE_FINDINGS_H_INCLUDED

#include "inputs/document_list.h"
#include "model/results.h"

#include <cstddef>
#include <string>

namespace conformance {

// A generated document: findingName(seed, index, the reference's verdict,
// findingKind), e.g. y_gen_s1_i000123_value_differs.json, whose prefix
// carries the expectation it was judged by. A file: its own name, which
// carries it already, with every byte outside [A-Za-z0-9._-] made '-' (so
// no prefix can appear or go), a leading '.' made '-', and ".json" added
// when it does not end so.
std::string findingFileName(const DocumentList& documents, std::size_t index,
                            const DocumentResult& result);

// Writes the bytes to DIRECTORY/NAME, replacing a file of that name. False
// with a message when it cannot.
bool saveFinding(const std::string& directory, const std::string& name,
                 const std::string& bytes, std::string& error);

// Creates the directory when it is missing (not its parents) and checks that
// a file can be written in it. False with a message otherwise.
bool prepareFindingsDirectory(const std::string& directory, std::string& error);

} // namespace conformance

#endif // CONFORMANCE_FINDINGS_H_INCLUDED
