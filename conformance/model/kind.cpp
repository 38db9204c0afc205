#include "model/kind.h"

#include <cstddef>
#include <vector>

namespace conformance {

namespace {

const char* const kParts[] = {
    "accepted: ",  "rejected: ", "threw: ",  "crashed: ",  "over the memory cap",
    "timed out",   "writer: ",   "writer crashed", "writer timed out",
    "value: ",     "value comparison crashed", "value comparison timed out",
    "text changed: ", "text writer crashed", "text writer timed out",
};

// Bytes a key can show: printable ASCII, '#' (the comment of a known kinds
// file) and line ends excluded.
std::string printable(const std::string& text) {
  std::string out;
  for (char byte : text)
    out += byte >= 0x20 && byte < 0x7f && byte != '#' ? byte : '?';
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

// Quoted text of more than one character becomes '...': names, numbers and
// tokens of the document; one quoted character is the library's own (',').
std::string withoutQuotedText(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char quote = line[i];
    const std::size_t close =
        quote == '\'' || quote == '"' ? line.find(quote, i + 1) : std::string::npos;
    if (close == std::string::npos || close - i <= 2) {
      out += line[i];
      continue;
    }
    out += quote;
    out += "...";
    out += quote;
    i = close;
  }
  return out;
}

// The profiles whose outcome is the given one, "(a,b)".
std::string profilesWith(const DocumentResult& result, Outcome outcome,
                         const std::string& detail) {
  std::string names;
  for (const ProfileOutcome& profile : result.outcomes_) {
    if (profile.outcome_ != outcome || messageKind(profile.detail_) != detail) continue;
    if (!names.empty()) names += ',';
    names += profile.profile_;
  }
  return "(" + names + ")";
}

bool isMemoryCap(const std::string& detail) {
  return detail.find("exceeded the memory limit") != std::string::npos;
}

// crashed, over the memory cap and timed out, one part per distinct end.
void addProfileEnds(const DocumentResult& result, std::vector<std::string>& parts) {
  std::vector<std::string> seen;
  for (const ProfileOutcome& profile : result.outcomes_) {
    if (profile.outcome_ != Outcome::Crashed && profile.outcome_ != Outcome::TimedOut)
      continue;
    const std::string detail = messageKind(profile.detail_);
    const std::string key = outcomeName(profile.outcome_) + detail;
    bool known = false;
    for (const std::string& one : seen) known = known || one == key;
    if (known) continue;
    seen.push_back(key);
    const std::string profiles = profilesWith(result, profile.outcome_, detail);
    if (profile.outcome_ == Outcome::TimedOut)
      parts.push_back("timed out " + profiles);
    else if (isMemoryCap(profile.detail_))
      parts.push_back("over the memory cap " + profiles);
    else
      parts.push_back("crashed: " + detail + " " + profiles);
  }
}

void addAcceptance(const DocumentResult& result, std::vector<std::string>& parts) {
  for (const ProfileOutcome& judged : result.outcomes_) {
    if (judged.profile_ != kJudgedProfile) continue;
    if (judged.outcome_ == Outcome::Threw)
      parts.push_back("threw: " + messageKind(judged.detail_));
    else if (result.expected_ == Expectation::Accept &&
             judged.outcome_ == Outcome::Rejected)
      parts.push_back("rejected: " + messageKind(judged.detail_));
    else if (result.expected_ == Expectation::Reject &&
             judged.outcome_ == Outcome::Accepted)
      parts.push_back("accepted: " + (result.grammarRule_.empty()
                                          ? std::string("no rule broken")
                                          : result.grammarRule_));
  }
}

bool isNumberByte(char byte) {
  return (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' ||
         byte == '+' || byte == 'e' || byte == 'E';
}

// Where an r_ text first changed: in a number, a string, whitespace.
std::string textChange(const DocumentResult& result) {
  const std::string& before = result.head_;
  const std::string& after = result.text_.written_;
  std::size_t at = 0;
  while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
  if (at == before.size() && at == after.size()) return "past the bytes kept";
  bool inString = false;
  for (std::size_t i = 0; i < at; ++i) {
    if (before[i] == '\\') ++i;
    else if (before[i] == '"') inString = !inString;
  }
  if (inString) return "string";
  const char byte = at < before.size() ? before[at] : after[at];
  if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r') return "whitespace";
  if (isNumberByte(byte) || (at > 0 && isNumberByte(before[at - 1]))) return "number";
  return "other";
}

void addWriterAndValues(const DocumentResult& result,
                        std::vector<std::string>& parts) {
  switch (result.roundTrip_.outcome_) {
  case RoundTripOutcome::Changed:
    parts.push_back("writer: " + (result.roundTrip_.change_.empty()
                                      ? std::string("value changed")
                                      : printable(result.roundTrip_.change_)));
    break;
  case RoundTripOutcome::Crashed:
    parts.push_back(isMemoryCap(result.roundTrip_.detail_)
                        ? "over the memory cap (writer)"
                        : "writer crashed: " + messageKind(result.roundTrip_.detail_));
    break;
  case RoundTripOutcome::TimedOut: parts.push_back("writer timed out"); break;
  case RoundTripOutcome::NotRun:
  case RoundTripOutcome::Same: break;
  }
  switch (result.values_.outcome_) {
  case ValueOutcome::Differ:
    parts.push_back("value: " + (result.values_.difference_.empty()
                                     ? std::string("differs")
                                     : printable(result.values_.difference_)));
    break;
  case ValueOutcome::Crashed: parts.push_back("value comparison crashed"); break;
  case ValueOutcome::TimedOut: parts.push_back("value comparison timed out"); break;
  case ValueOutcome::NotRun:
  case ValueOutcome::Same: break;
  }
  switch (result.text_.outcome_) {
  case TextOutcome::Changed: parts.push_back("text changed: " + textChange(result)); break;
  case TextOutcome::Crashed: parts.push_back("text writer crashed"); break;
  case TextOutcome::TimedOut: parts.push_back("text writer timed out"); break;
  case TextOutcome::NotRun:
  case TextOutcome::Same: break;
  }
}

} // namespace

std::string deviationKind(const DocumentResult& judged) {
  std::vector<std::string> parts;
  addAcceptance(judged, parts);
  addProfileEnds(judged, parts);
  addWriterAndValues(judged, parts);
  std::string key;
  for (const std::string& part : parts) {
    if (!key.empty()) key += " + ";
    key += part;
  }
  return key;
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

bool isKindKey(const std::string& text, std::string& why) {
  if (text.empty()) {
    why = "an empty kind";
    return false;
  }
  for (char byte : text) {
    if (byte < 0x20 || byte >= 0x7f || byte == '#') {
      why = "a byte that no kind holds";
      return false;
    }
  }
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(" + ", start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    bool known = false;
    for (const char* prefix : kParts) known = known || startsWith(part, prefix);
    if (!known) {
      why = "no kind starts as '" + part + "'";
      return false;
    }
    if (end == text.size()) return true;
    start = end + 3;
  }
}

std::string kindSlug(const std::string& kind) {
  std::string slug;
  for (char byte : kind) {
    const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                      (byte >= '0' && byte <= '9');
    if (kept) slug += byte;
    else if (!slug.empty() && slug.back() != '-') slug += '-';
    if (slug.size() >= 120) break;
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

std::string kindFileName(const DocumentResult& judged) {
  std::string prefix = "i_";
  if (judged.text_.outcome_ != TextOutcome::NotRun) prefix = "r_";
  else if (judged.expected_ == Expectation::Accept) prefix = "y_";
  else if (judged.expected_ == Expectation::Reject) prefix = "n_";
  return prefix + kindSlug(judged.kind_) + ".json";
}

} // namespace conformance
