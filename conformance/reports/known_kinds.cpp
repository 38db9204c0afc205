#include "reports/known_kinds.h"

#include "model/kind.h"
#include "support/escape.h"

#include <set>

namespace conformance {

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

} // namespace

bool parseKnownKinds(const std::string& text, std::vector<KnownKind>& kinds,
                     std::string& error) {
  // On false, kinds still holds the entries read before the bad line.
  kinds.clear();
  std::set<std::string> seen;
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // For a last line without a line feed this passes the text's size and ends the loop; a final
    // line feed adds no empty line.
    start = end + 1;
    ++number;
    const std::size_t hash = line.find('#');
    KnownKind known;
    // Without a '#', hash is npos and the whole line is taken.
    known.kind_ = trimmed(line.substr(0, hash));
    if (known.kind_.empty()) continue;  // a blank or comment line
    if (hash != std::string::npos) known.note_ = trimmed(line.substr(hash + 1));
    known.line_ = number;
    std::string why;
    if (!isKindKey(known.kind_, why)) {
      error = "line " + std::to_string(number) + ": not a deviation kind (" +
              why + ")";
      return false;
    }
    if (!seen.insert(known.kind_).second) {
      error = "line " + std::to_string(number) + ": " + known.kind_ +
              " is listed already";
      return false;
    }
    kinds.push_back(known);
  }
  return true;
}

KnownKindSet::KnownKindSet(const std::vector<KnownKind>& kinds) {
  for (const KnownKind& known : kinds) add(known.kind_);
}

void KnownKindSet::add(const std::string& kind) {
  kinds_.insert(kind);
  for (const std::string& part : kindParts(kind)) parts_.insert(part);
}

bool KnownKindSet::knowsByPart(const std::string& kind) const {
  for (const std::string& part : kindParts(kind))
    if (parts_.count(part) == 0) return false;
  return true;
}

std::string formatKnownKinds(const std::vector<KindEntry>& kinds,
                             const std::string& heading) {
  std::string out = "# " + heading + "\n"
                    "# One deviation kind a line; after '#', a note.\n";
  for (const KindEntry& entry : kinds)
    out += entry.kind_ + "  # " + std::to_string(entry.count_) +
           " document(s), first " + escapeBytes(entry.example_) + "\n";
  return out;
}

} // namespace conformance
