#include "checks/reference_parser.h"

#include "checks/rfc8259_grammar.h"

namespace conformance {
namespace {

// Errors simdjson also gives for a valid text that is past one of its limits.
bool mayBeLimit(simdjson::error_code error) {
  switch (error) {
  case simdjson::DEPTH_ERROR:
  case simdjson::NUMBER_ERROR:
  case simdjson::CAPACITY:
  case simdjson::MEMALLOC:
    return true;
  default:
    return false;
  }
}

} // namespace

ReferenceVerdict ReferenceParser::parse(const std::string& bytes) {
  hasTree_ = false;
  ReferenceVerdict verdict;
  // "true": copy into the parser's padded buffer, which grows only when a
  // document is larger than any before.
  const simdjson::error_code error =
      parser_.parse(bytes.data(), bytes.size(), true).get(tree_);
  if (!error) {
    hasTree_ = true;
    verdict.outcome_ = ReferenceOutcome::Accepted;
    return verdict;
  }
  verdict.detail_ = simdjson::error_message(error);
  verdict.outcome_ = mayBeLimit(error) && isJsonText(bytes.data(), bytes.size())
                         ? ReferenceOutcome::Limit
                         : ReferenceOutcome::Rejected;
  return verdict;
}

} // namespace conformance
