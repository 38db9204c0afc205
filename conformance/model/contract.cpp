/*
 * Keeps one fixed table of what each profile promises and answers questions from it. A caller
 * finds a row by name with contractOf, then passes it with a measured document to
 * judgedExpectation, which bends the grammar's expectation to that row. The refusals beyond the
 * grammar come from refusedTrait, so the verdict and the wording of a kind rest on the same test.
 */
#include "model/contract.h"

namespace conformance {

const std::vector<ProfileContract>& profileContracts() {
  static const std::vector<ProfileContract> contracts = {
      {"rfc8259", false, false, false,
       "the RFC 8259 grammar: valid documents\n"
       "accepted, invalid ones refused"},
      {"strict", true, true, false,
       "the grammar, and refused besides (as\n"
       "strictMode promises): a scalar at the\n"
       "top, a name given twice"},
      {"default", false, false, true,
       "every valid document accepted; it may\n"
       "accept more"},
      {"legacy", true, false, true,
       "every valid document with an array or\n"
       "object at the top accepted, a scalar at\n"
       "the top refused (strictRoot); it may\n"
       "accept more"},
  };
  return contracts;
}

// The pointer leads into the static table, so it stays valid after the call and must not be freed.
const ProfileContract* contractOf(const std::string& profile) {
  for (const ProfileContract& contract : profileContracts())
    if (profile == contract.profile_) return &contract;
  return nullptr;
}

bool refusesBeyondGrammar(const ProfileContract& contract) {
  return contract.refusesScalarRoot_ || contract.refusesDuplicateName_;
}

std::string refusedTrait(const DocumentResult& result,
                         const ProfileContract& contract) {
  if (contract.refusesScalarRoot_ && result.scalarRoot_) return "scalar at the top";
  if (contract.refusesDuplicateName_ && result.duplicateName_)
    return "duplicate name";
  return std::string();
}

Expectation judgedExpectation(const DocumentResult& result,
                              const ProfileContract& contract) {
  // Decided before the traits are looked at: an n_ document becomes Either under "default" but
  // stays Reject under "strict".
  if (result.expected_ == Expectation::Reject)
    return contract.mayAcceptMore_ ? Expectation::Either : Expectation::Reject;
  // This overrides Either as well as Accept: an i_ document with a scalar at the top must be
  // refused under "strict".
  if (!refusedTrait(result, contract).empty()) return Expectation::Reject;
  return result.expected_;
}

} // namespace conformance
