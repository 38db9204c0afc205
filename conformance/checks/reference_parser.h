// The reference parser, simdjson's DOM parser, and its verdict on documents.
#ifndef CONFORMANCE_REFERENCE_PARSER_H_INCLUDED
#define CONFORMANCE_REFERENCE_PARSER_H_INCLUDED

#include "model/results.h"

#include <simdjson.h>

#include <string>

namespace conformance {

// One per process, reused for every document: it keeps its buffers.
class ReferenceParser {
public:
  // The reference's verdict on the bytes, which may be any bytes: they are
  // copied into the parser's own padded buffer. Accepted, Rejected (with
  // simdjson's error text), or Limit when simdjson refused a document that
  // is valid RFC 8259 (isJsonText) for a limit of its own: a value nested
  // deeper than 1024 levels (the top value is level 1), an integer past
  // 64 bits or a number past the range of a double (it says NUMBER_ERROR
  // for both, as for a malformed number), a document past its capacity
  // (4 GiB), or memory it could not get.
  //
  // The tree of an accepted document stays until the next call.
  ReferenceVerdict parse(const std::string& bytes);

  // Whether the last document was accepted, and its tree if so.
  bool hasTree() const { return hasTree_; }
  simdjson::dom::element tree() const { return tree_; }

private:
  simdjson::dom::parser parser_;
  simdjson::dom::element tree_;
  bool hasTree_ = false;
};

} // namespace conformance

#endif // CONFORMANCE_REFERENCE_PARSER_H_INCLUDED
