#include "reports/text_report.h"

#include "support/escape.h"
#include "model/consensus.h"
#include "model/kind.h"
#include "model/kind_tally.h"
#include "model/verdict.h"

namespace conformance {

namespace {

// Must equal the width addField puts before a value: two spaces, a label padded to ten and ": "
// make 14. Change one and the lines below a value no longer line up with it.
const std::string kIndent(14, ' ');  // under a field's value
// A reproducer longer than this shows its first bytes only.
const std::size_t kHeadShown = 200;

// The value is written as it comes, so callers escape whatever may hold raw bytes. A label of more
// than ten characters, such as a long profile name, is kept whole and pushes its own value to the
// right.
void addField(const std::string& label, const std::string& value,
              std::string& out) {
  out += "  ";
  out += label;
  if (label.size() < 10) out.append(10 - label.size(), ' ');
  out += ": ";
  out += value;
  out += '\n';
}

// A message's lines, each escaped; its last line feed is not shown.
void addMessageLines(const std::string& message, std::string& out) {
  // Splits before escaping, so line feeds break lines instead of being escaped. "a\nb\n" gives two
  // lines, since start then equals the size and the loop ends; "a\n\nb" keeps its blank middle
  // line; an empty message adds nothing.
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
  addField(label, escapeBytes(head), out);
  // The head may be only the start of the data, while size counts the whole. With a head of 200
  // bytes and a size of 5000 the note reads "(the first 200 of 5000 bytes)"; when both are equal
  // there is no note.
  if (size == 0)
    out += kIndent + "(empty)\n";
  else if (size > head.size())
    out += kIndent + "(the first " + std::to_string(head.size()) + " of " +
           std::to_string(size) + " bytes)\n";
}

// Each peer's outcome under its name, its message or how its value
// differs below, then the consensus.
void addPeerFields(const DocumentResult& result, std::string& out) {
  if (result.peers_.empty()) return;
  for (const PeerRun& run : result.peers_) {
    addField(escapeBytes(run.peer_), peerOutcomeName(run.outcome_), out);
    if (run.outcome_ != PeerOutcome::Accepted) {
      addMessageLines(run.detail_, out);
    } else if (!run.difference_.empty()) {
      out += kIndent + "differs at " +
             escapeBytes(run.path_.empty() ? "(root)" : run.path_) + ": " +
             escapeBytes(run.difference_) + "\n";
      out += kIndent + "read as  : " + escapeBytes(run.value_) + "\n";
    }
  }
  addField("Consensus", consensusText(result), out);
}

// A kind's lines in the kinds table, under --known marked known or new.
void addKindLines(const KindEntry& entry, bool known, std::string& out) {
  std::string count = std::to_string(entry.count_);
  if (count.size() < 7) count.insert(0, 7 - count.size(), ' ');
  out += count + "  " + entry.kind_;
  if (known) out += entry.known_ ? "  (known)" : "  (new)";
  out += "\n         first: " + escapeBytes(entry.example_) + "\n";
  if (entry.minimised_)
    out += "         reproducer: " + escapeBytes(entry.reproducer_.substr(0, kHeadShown)) +
           (entry.reproducer_.size() > kHeadShown ? "..." : "") + " (" +
           std::to_string(entry.reproducer_.size()) + " of " +
           std::to_string(entry.originalSize_) + " bytes)\n";
  if (!entry.notMinimised_.empty()) out += "         " + notMinimisedText(entry) + "\n";
}

} // namespace

// The unread case is tested first, so a document that is also marked as deviating still shows NOT
// READ.
std::string formatProgressLine(const DocumentResult& result) {
  const char* verdict = !result.notRead_.empty() ? ": NOT READ\n"
                        : result.deviates_       ? ": DEVIATES\n"
                                                 : ": OK\n";
  return "Checking " + escapeBytes(result.file_) + verdict;
}

std::string formatRecord(const DocumentResult& result) {
  if (!result.notRead_.empty()) {
    std::string out = "* " + escapeBytes(result.key_.empty() ? result.file_
                                                             : result.key_) +
                      " not read:\n";
    addField("Reason", escapeBytes(result.notRead_), out);
    return out;
  }
  std::string out = "* Detail of " + escapeBytes(result.file_) + " deviation:\n";
  for (const std::string& reason : result.reasons_) addField("Reason", reason, out);
  if (!result.kind_.empty()) addField("Kind", result.kind_, out);
  addBytesField("Document", result.head_, result.size_, out);
  // What the library holds, so an accepted n_ document shows its value: the
  // worker notes it when the judged profile accepted.
  if (result.readAsSize_ > 0)
    addBytesField("Read as", result.readAs_, result.readAsSize_, out);
  addField("Expected", std::string(expectationName(result.expected_)) +
                           (result.expectedByName_ ? "" : " (the reference's verdict)"),
           out);
  for (const ProfileOutcome& outcome : result.outcomes_) {
    addField(outcome.profile_, outcomeName(outcome.outcome_), out);
    addMessageLines(outcome.detail_, out);
  }
  const RoundTrip& roundTrip = result.roundTrip_;
  if (roundTrip.outcome_ != RoundTripOutcome::NotRun) {
    addField("Round trip", roundTripName(roundTrip.outcome_), out);
    addMessageLines(roundTrip.detail_, out);
    if (roundTrip.outcome_ == RoundTripOutcome::Changed) {
      addBytesField("Styled", roundTrip.styled_, roundTrip.styledSize_, out);
      addBytesField("Compact", roundTrip.compact_, roundTrip.compactSize_, out);
    }
  }
  const ReferenceVerdict& reference = result.reference_;
  if (reference.outcome_ != ReferenceOutcome::NotRun ||
      !reference.detail_.empty()) {
    addField("Reference", referenceName(reference.outcome_), out);
    addMessageLines(reference.detail_, out);
  }
  const ValueComparison& values = result.values_;
  if (values.outcome_ == ValueOutcome::Differ) {
    addField("Values", "differ at " +
                           escapeBytes(values.path_.empty() ? "(root)" : values.path_),
             out);
    // Escaped whole: a line feed in a string stays on the value's line.
    out += kIndent + "library  : " + escapeBytes(values.libraryValue_) + "\n";
    out += kIndent + "reference: " + escapeBytes(values.referenceValue_) + "\n";
  } else if (values.outcome_ != ValueOutcome::NotRun) {
    addField("Values", valueName(values.outcome_), out);
    if (values.outcome_ == ValueOutcome::Crashed)
      addMessageLines(values.libraryValue_, out);
  }
  addPeerFields(result, out);
  const TextRoundTrip& text = result.text_;
  if (text.outcome_ != TextOutcome::NotRun) {
    addField("Text", textName(text.outcome_), out);
    if (text.outcome_ == TextOutcome::Changed)
      addField("Written", escapeBytes(text.written_), out);
  }
  if (!result.savedAs_.empty()) addField("Saved as", escapeBytes(result.savedAs_), out);
  if (!result.notSaved_.empty()) addField("Not saved", escapeBytes(result.notSaved_), out);
  return out;
}

std::string formatSummary(const RunSummary& counts) {
  return summaryLine(counts) + "\n";
}

std::string formatDuplicateNote(const Duplicate& duplicate) {
  return "Note: " + escapeBytes(duplicate.path_) + " is the same file as " +
         escapeBytes(duplicate.sameAs_) + ": checked once\n";
}

std::string formatKindsTable(const std::vector<KindEntry>& kinds, bool known) {
  if (kinds.empty()) return std::string();
  std::string out = "Deviation kinds (" + std::to_string(kinds.size()) + "):\n";
  for (const KindEntry& entry : kinds) addKindLines(entry, known, out);
  return out;
}

std::string formatInteroperability(const RunResults& results, bool known) {
  if (results.peers_.empty()) return std::string();
  const std::vector<KindEntry> kinds = peerKindsOf(results);
  std::string out = "Interoperability: documents each peer reads differently from jsoncpp's " +
                    results.judged_ + " profile (" + std::to_string(results.peers_.size()) +
                    " peer(s)):\n";
  for (std::size_t i = 0; i < results.peers_.size(); ++i) {
    const std::string& peer = results.peers_[i];
    const std::string version =
        i < results.peerVersions_.size() ? results.peerVersions_[i] : std::string();
    const std::size_t count = peerDifferences(kinds, peer);
    out += "  " + escapeBytes(peer) + (version.empty() ? "" : " " + escapeBytes(version)) +
           ": " + (count == 0 ? std::string("none") : std::to_string(count) + " document(s)") +
           " read differently\n";
    const std::string prefix = peerKindPrefix(peer);
    for (const KindEntry& entry : kinds)
      if (entry.kind_.compare(0, prefix.size(), prefix) == 0)
        addKindLines(entry, known, out);
  }
  return out;
}

std::string compareHeadline(const RunResults& results, bool known,
                            const std::vector<std::string>& newKinds) {
  const std::string& peer = results.compareWith_;
  const std::size_t count = peerDifferences(peerKindsOf(results), peer);
  std::string line = std::to_string(count) + " document(s) jsoncpp and " +
                     escapeBytes(peer) + " read differently";
  if (known && count > 0) {
    if (newKinds.empty()) {
      line += " (all of known kinds)";
    } else {
      line += " (" + std::to_string(newKinds.size()) + " new kind(s):";
      for (std::size_t i = 0; i < newKinds.size(); ++i)
        line += (i == 0 ? " " : "; ") + newKinds[i];
      line += ")";
    }
  }
  return line + "\n";
}

std::string formatNotSeen(const std::vector<std::string>& kinds) {
  if (kinds.empty()) return std::string();
  std::string out = "Known kinds not seen (" + std::to_string(kinds.size()) + "):\n";
  for (const std::string& kind : kinds) out += "         " + kind + "\n";
  return out;
}

} // namespace conformance
