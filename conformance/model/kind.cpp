#include "model/kind.h"

#include "model/contract.h"

#include <cstddef>
#include <vector>

namespace conformance {

namespace {

using namespace kind_part;

// A part start missing from this list makes isKindKey refuse keys that deviationKind writes, so a
// new constant in kind_part belongs here too. The order does not matter, as a match with any entry
// is enough.
const char* const kParts[] = {
    kAccepted, kRejected, kThrew, kCrashed, kOverMemoryCap, kTimedOut,
    kWriter, kWriterCrashed, kWriterTimedOut, kValue, kValueCrashed, kValueTimedOut,
    kTextChanged, kTextCrashed, kTextTimedOut,
};

// A byte no key holds: outside printable ASCII, or the comment's '#'.
bool isForeignByte(char byte) { return byte < 0x20 || byte >= 0x7f || byte == '#'; }

std::size_t firstForeignByte(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (isForeignByte(text[i])) return i;
  return std::string::npos;
}

// Bytes a key can show: printable ASCII, '#' (the comment of a known kinds
// file) and line ends excluded.
std::string printable(const std::string& text) {
  std::string out;
  for (char byte : text) out += isForeignByte(byte) ? '?' : byte;
  return out;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The library's own tokens in its messages: one punctuation character (',').
// A letter or digit is a name or number of the document, as longer text is.
bool isLibraryToken(const std::string& line, std::size_t open, std::size_t close) {
  // A distance of 2 between the quotes means exactly one byte inside; an empty pair has distance 1
  // and is not a token.
  if (close - open != 2) return false;
  const char byte = line[open + 1];
  const bool alphanumeric = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                            (byte >= '0' && byte <= '9');
  return !alphanumeric && byte > 0x20 && byte < 0x7f;
}

// Quoted text becomes '...' (names, numbers and tokens of the document,
// of any length), but for the library's own tokens.
std::string withoutQuotedText(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char quote = line[i];
    // Only the same quote character closes a quotation, so a " inside '...' is swallowed with the
    // rest. A quote with no partner is copied like any other byte.
    const std::size_t close =
        quote == '\'' || quote == '"' ? line.find(quote, i + 1) : std::string::npos;
    if (close == std::string::npos) {
      out += line[i];
      continue;
    }
    if (isLibraryToken(line, i, close)) {  // kept whole, so its close opens no quote
      out.append(line, i, close - i + 1);
      i = close;
      continue;
    }
    out += quote;
    out += "...";
    out += quote;
    // Continues after the closing quote, which would otherwise open a new quotation. "Missing ','
    // after 'abc'" becomes "Missing ',' after '...'".
    i = close;
  }
  return out;
}

// What a parse that never finished shows in a kind: the same end under
// several profiles is one part, with those profiles listed.
std::string profileEnd(const DocumentResult& result, const Finding& finding) {
  const ProfileOutcome& profile = result.outcomes_[finding.profile_];
  switch (finding.fault_) {
  case Fault::TimedOut: return kTimedOut;
  case Fault::OverMemoryCap: return kOverMemoryCap;
  // Callers pass only findings that isProfileEnd admits, so what is left here is a crash.
  default: return kCrashed + messageKind(profile.detail_);
  }
}

// Splits the Parse findings in two: those true here go to addProfileEnds, the others to
// addAcceptance, so none is reported twice.
bool isProfileEnd(const Finding& finding) {
  return finding.check_ == Check::Parse &&
         (finding.fault_ == Fault::Crashed || finding.fault_ == Fault::OverMemoryCap ||
          finding.fault_ == Fault::TimedOut);
}

// crashed, over the memory cap and timed out, one part per distinct end,
// in the order of the first profile with it.
void addProfileEnds(const DocumentResult& result, std::vector<std::string>& parts) {
  // Parallel lists: profiles[i] names, separated by commas, the profiles that ended as ends[i]. If
  // strict and legacy both crash with SIGSEGV, the result is the single part "crashed: SIGSEGV
  // (strict,legacy)".
  std::vector<std::string> ends;
  std::vector<std::string> profiles;
  for (const Finding& finding : result.findings_) {
    if (!isProfileEnd(finding)) continue;
    const std::string end = profileEnd(result, finding);
    std::size_t at = 0;
    while (at < ends.size() && ends[at] != end) ++at;
    if (at == ends.size()) {
      ends.push_back(end);
      profiles.emplace_back();
    }
    if (!profiles[at].empty()) profiles[at] += ',';
    profiles[at] += result.outcomes_[finding.profile_].profile_;
  }
  for (std::size_t i = 0; i < ends.size(); ++i)
    parts.push_back(ends[i] + " (" + profiles[i] + ")");
}

std::string acceptancePart(const DocumentResult& result, const Finding& finding) {
  const ProfileOutcome& judged = result.outcomes_[finding.profile_];
  switch (finding.fault_) {
  case Fault::Threw: return kThrew + messageKind(judged.detail_);
  case Fault::RejectedValid: return kRejected + messageKind(judged.detail_);
  // The profile must be in the contract table, because contractOf gives nullptr for any other
  // name.
  case Fault::AcceptedRefused: return kAccepted + refusedTrait(result, *contractOf(judged.profile_));
  default:
    // An accepted document is named by the grammar rule it breaks, with a fixed phrase when none
    // was recorded.
    return kAccepted + (result.grammarRule_.empty() ? std::string("no rule broken")
                                                       : result.grammarRule_);
  }
}

void addAcceptance(const DocumentResult& result, std::vector<std::string>& parts) {
  for (const Finding& finding : result.findings_)
    if (finding.check_ == Check::Parse && !isProfileEnd(finding))
      parts.push_back(acceptancePart(result, finding));
}

std::string roundTripPart(const DocumentResult& result, Fault fault) {
  switch (fault) {
  case Fault::Changed:
    // An empty change_ still yields a full part, so the key never ends in a bare "writer: ".
    return kWriter + (result.roundTrip_.change_.empty()
                             ? std::string("value changed")
                             : printable(result.roundTrip_.change_));
  case Fault::OverMemoryCap: return std::string(kOverMemoryCap) + " (writer)";
  case Fault::TimedOut: return kWriterTimedOut;
  default: return std::string(kWriterCrashed) + ": " + messageKind(result.roundTrip_.detail_);
  }
}

std::string valuesPart(const DocumentResult& result, Fault fault) {
  switch (fault) {
  case Fault::Differs:
    return kValue + (result.values_.difference_.empty()
                            ? std::string("differs")
                            : printable(result.values_.difference_));
  case Fault::TimedOut: return kValueTimedOut;
  default: return kValueCrashed;
  }
}

std::string textPart(const DocumentResult& result, Fault fault) {
  switch (fault) {
  case Fault::Changed:
    return kTextChanged + (result.text_.change_.empty()
                                   ? std::string("not measured")
                                   : printable(result.text_.change_));
  case Fault::TimedOut: return kTextTimedOut;
  default: return kTextCrashed;
  }
}

void addChecks(const DocumentResult& result, std::vector<std::string>& parts) {
  for (const Finding& finding : result.findings_) {
    switch (finding.check_) {
    case Check::RoundTrip: parts.push_back(roundTripPart(result, finding.fault_)); break;
    case Check::Values: parts.push_back(valuesPart(result, finding.fault_)); break;
    case Check::Text: parts.push_back(textPart(result, finding.fault_)); break;
    case Check::Parse: break;
    }
  }
}

} // namespace

std::string deviationKind(const DocumentResult& judged) {
  std::vector<std::string> parts;
  addAcceptance(judged, parts);
  addProfileEnds(judged, parts);
  addChecks(judged, parts);
  std::string key;
  for (const std::string& part : parts) {
    if (!key.empty()) key += kSeparator;
    key += part;
  }
  return key;
}

std::vector<std::string> kindParts(const std::string& kind) {
  std::vector<std::string> parts;
  const std::size_t separator = sizeof kSeparator - 1;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = kind.find(kSeparator, start);
    if (end == std::string::npos) {
      parts.push_back(kind.substr(start));
      return parts;
    }
    parts.push_back(kind.substr(start, end - start));
    start = end + separator;
  }
}

std::string messageKind(const std::string& detail) {
  std::size_t start = 0;
  while (start < detail.size()) {
    std::size_t end = detail.find('\n', start);
    if (end == std::string::npos) end = detail.size();
    const std::string line = trimmed(detail.substr(start, end - start));
    start = end + 1;
    if (line.empty() || startsWith(line, "* Line ") || startsWith(line, "See Line "))
      continue;
    return printable(withoutQuotedText(line));
  }
  return "no message";
}

bool holdsKindBytes(const std::string& text, std::string& why) {
  const std::size_t bad = firstForeignByte(text);
  if (bad == std::string::npos) return true;
  // Quotes at most 8 adjacent foreign bytes, so a run of 20 shows its first 8.
  std::size_t end = bad;
  while (end < text.size() && end - bad < 8 && isForeignByte(text[end])) ++end;
  why = std::string(end - bad == 1 ? "a byte" : "bytes") + " that no kind holds (" +
        text.substr(bad, end - bad) + ")";
  return false;
}

bool startsWithPart(const std::string& kind, const char* part) {
  return startsWith(kind, part);
}

bool isKindKey(const std::string& text, std::string& why) {
  if (text.empty()) {
    why = "an empty kind";
    return false;
  }
  if (!holdsKindBytes(text, why)) return false;
  for (const std::string& part : kindParts(text)) {
    bool known = false;
    for (const char* prefix : kParts) known = known || startsWith(part, prefix);
    if (!known) {
      why = "no kind starts as '" + part + "'";
      return false;
    }
  }
  return true;
}

std::string kindSlug(const std::string& kind) {
  std::string slug;
  for (char byte : kind) {
    const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                      (byte >= '0' && byte <= '9');
    // A '-' is added only after a kept character, so the slug never starts with one and never has
    // two in a row: "accepted: number: leading zero" gives "accepted-number-leading-zero".
    if (kept) slug += byte;
    else if (!slug.empty() && slug.back() != '-') slug += '-';
    // The cut at 120 can fall right after a '-', which the loop below removes.
    if (slug.size() >= 120) break;
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

std::string kindFileName(const DocumentResult& judged) {
  std::string prefix = "i_";
  // Tested before expected_, because an r_ document also expects Accept and would otherwise be
  // named y_ and lose its exact text check when run again.
  if (judged.text_.outcome_ != TextOutcome::NotRun) prefix = "r_";
  else if (judged.expected_ == Expectation::Accept) prefix = "y_";
  else if (judged.expected_ == Expectation::Reject) prefix = "n_";
  return prefix + kindSlug(judged.kind_) + ".json";
}

std::string notMinimisedText(const KindEntry& entry) {
  if (entry.notMinimised_.empty()) return std::string();
  return "not minimised: " + entry.notMinimised_;
}

} // namespace conformance
