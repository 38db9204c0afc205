// What each profile is judged against under --judge: the RFC 8259 grammar,
// plus what its configuration promises to refuse beyond it, and whether it
// may accept more than the grammar allows. One table, read by the judge, the
// steps that measure what it refuses, and --help.
#ifndef CONFORMANCE_CONTRACT_H_INCLUDED
#define CONFORMANCE_CONTRACT_H_INCLUDED

#include "model/results.h"

#include <string>
#include <vector>

namespace conformance {

struct ProfileContract {
  const char* profile_;
  bool refusesScalarRoot_;     // strictRoot: only an array or object on top
  bool refusesDuplicateName_;  // rejectDupKeys
  bool mayAcceptMore_;         // a lenient reader: accepting an n_ is no fault
  const char* help_;           // one line of --help and the docs
};

// In the order of the profiles; nullptr for a name not in the table.
const std::vector<ProfileContract>& profileContracts();
const ProfileContract* contractOf(const std::string& profile);

// Whether the contract needs scalarRoot_ and duplicateName_ measured.
bool refusesBeyondGrammar(const ProfileContract& contract);

// What the judged profile must do with a document: its RFC 8259
// expectation (expected_) under the contract.
Expectation judgedExpectation(const DocumentResult& result,
                              const ProfileContract& contract);

// The trait of the document that the contract refuses though RFC 8259
// allows it, in the words of deviation kinds; empty when none.
std::string refusedTrait(const DocumentResult& result,
                         const ProfileContract& contract);

} // namespace conformance

#endif // CONFORMANCE_CONTRACT_H_INCLUDED
