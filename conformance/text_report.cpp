/*
 * Builds the report's text as strings and leaves the output to the caller. The record is assembled
 * by helpers that append to one string: a padded field line first, then any message lines or size
 * note indented under its value.
 */
#include "text_report.h"

#include "escape.h"

namespace conformance {

namespace {

// Two leading spaces, ten of label and two for ": " make 14.
const std::string kIndent(14, ' ');  // under a field's value

// The value is added as given, so document bytes must be escaped before the call.
void addField(const std::string& label, const std::string& value,
              std::string& out) {
  out += "  ";
  out += label;
  // The test also keeps the unsigned subtraction from wrapping. "Reason" gets four spaces; a label
  // over ten characters is not cut and pushes its value right.
  if (label.size() < 10) out.append(10 - label.size(), ' ');
  out += ": ";
  out += value;
  out += '\n';
}

// A message's lines, each escaped; its last line feed is not shown.
void addMessageLines(const std::string& message, std::string& out) {
  // "a\n\nb\n" gives three lines, the middle one blank but for the indent; an empty message adds
  // nothing.
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find('\n', start);
    if (end == std::string::npos) end = message.size();
    out += kIndent;
    out += escapeBytes(message.substr(start, end - start));
    out += '\n';
    start = end + 1;
  }
}

// Escaped bytes on the field's line; below them, whether they were cut.
void addBytesField(const std::string& label, const std::string& head,
                   std::uint64_t size, std::string& out) {
  // Here size is the full length and head may be only its start: 64 bytes of 1000 get the note,
  // while equal lengths get none.
  addField(label, escapeBytes(head), out);
  if (size == 0)
    out += kIndent + "(empty)\n";
  else if (size > head.size())
    out += kIndent + "(the first " + std::to_string(head.size()) + " of " +
           std::to_string(size) + " bytes)\n";
}

} // namespace

std::string formatProgressLine(const DocumentResult& result) {
  return "Checking " + escapeBytes(result.file_) +
         (result.deviates_ ? ": DEVIATES\n" : ": OK\n");
}

std::string formatRecord(const DocumentResult& result) {
  std::string out = "* Detail of " + escapeBytes(result.file_) + " deviation:\n";
  for (const std::string& reason : result.reasons_) addField("Reason", reason, out);
  addBytesField("Document", result.head_, result.size_, out);
  addField("Expected", expectationName(result.expected_), out);
  for (const ProfileOutcome& outcome : result.outcomes_) {
    addField(outcome.profile_, outcomeName(outcome.outcome_), out);
    addMessageLines(outcome.detail_, out);
  }
  const RoundTrip& roundTrip = result.roundTrip_;
  // A round trip that was not run leaves no line, and the two written texts appear only when the
  // value changed.
  if (roundTrip.outcome_ != RoundTripOutcome::NotRun) {
    addField("Round trip", roundTripName(roundTrip.outcome_), out);
    addMessageLines(roundTrip.detail_, out);
    if (roundTrip.outcome_ == RoundTripOutcome::Changed) {
      addBytesField("Styled", roundTrip.styled_, roundTrip.styledSize_, out);
      addBytesField("Compact", roundTrip.compact_, roundTrip.compactSize_, out);
    }
  }
  return out;
}

std::string formatSummary(const std::vector<DocumentResult>& documents) {
  std::size_t deviations = 0;
  for (const DocumentResult& document : documents)
    if (document.deviates_) ++deviations;
  const std::string total = std::to_string(documents.size());
  // An empty list also ends here, as "All 0 documents conform".
  if (deviations == 0) return "All " + total + " documents conform\n";
  return std::to_string(documents.size() - deviations) + "/" + total +
         " documents conform (" + std::to_string(deviations) +
         " deviation(s))\n";
}

} // namespace conformance
