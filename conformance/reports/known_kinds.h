// The known kinds file of --known and --write-known: plain text, meant to be
// edited by hand and kept under version control. One deviation kind a line,
// optionally followed by "# note" (an upstream report, a decision); blank
// lines and lines starting with '#' are comments.
//
//   # jsoncpp 1.9.5 on the bundled corpus
//   accepted: number: leading zero  # accepted by every profile; upstream #1
#ifndef CONFORMANCE_KNOWN_KINDS_H_INCLUDED
#define CONFORMANCE_KNOWN_KINDS_H_INCLUDED

#include "model/results.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace conformance {

// --known reads a regular file of at most this size (64 MiB), far more than
// any list of kinds, so that a device or a huge file is refused at once.
constexpr std::uint64_t kMaxKnownFileBytes = std::uint64_t(64) << 20;

struct KnownKind {
  std::string kind_;
  std::string note_;        // after '#', trimmed; may be empty
  std::size_t line_ = 0;    // from 1
};

// False with a message naming the line for a line that is not a kind (kind.h:
// isKindKey, the bytes raw) or a kind listed twice. A file that lists no
// kind is a gate too: no kind is known, as --write-known writes it after a
// clean run.
bool parseKnownKinds(const std::string& text, std::vector<KnownKind>& kinds,
                     std::string& error);

// The known kinds, looked up whole or by part. A kind is known by part when
// every one of its parts (kindParts, model/kind.h) is a part of some known
// kind, a whole single-part kind included: a document holding two faults each
// known on its own is no new fault. A kind known whole is known by part too.
class KnownKindSet {
public:
  KnownKindSet() = default;
  explicit KnownKindSet(const std::vector<KnownKind>& kinds);

  void add(const std::string& kind);
  bool empty() const { return kinds_.empty(); }
  bool knowsWhole(const std::string& kind) const { return kinds_.count(kind) != 0; }
  bool knowsByPart(const std::string& kind) const;

private:
  std::set<std::string> kinds_;
  std::set<std::string> parts_;  // every part of kinds_
};

// A known kinds file of the run's kinds, each with its count and first
// document as its note; heading names the run in a comment line.
std::string formatKnownKinds(const std::vector<KindEntry>& kinds,
                             const std::string& heading);

} // namespace conformance

#endif // CONFORMANCE_KNOWN_KINDS_H_INCLUDED
