/*
 * Compares two recorded runs and words the differences for a report. baselineDifferences gathers
 * them as data: notes on the setup, the share of each run that can be compared, the documents
 * matched by key, then the deviation kinds of those same shares. formatBaselineDifferences lays
 * that data out, and compareWithBaseline joins the two and adds whether anything changed. The
 * baseline stands left of each arrow. The keyed lists point into the RunResults passed in, but
 * BaselineDifferences holds copies and may outlive both runs.
 */
#include "reports/baseline.h"

#include "support/escape.h"
#include "model/shard.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace conformance {

namespace {

// A linear search, so that callers can keep their lists in the order the runs recorded them.
bool contains(const std::vector<std::string>& items, const std::string& item) {
  for (const std::string& candidate : items) {
    if (candidate == item)
      return true;
  }
  return false;
}

// "a, b" of the profiles of `from` that `other` lacks.
std::string missingFrom(const std::vector<std::string>& from,
                        const std::vector<std::string>& other) {
  // Keeps the order of from: with rfc8259 and legacy in from and rfc8259 alone in other, the
  // result is "legacy". It is empty when nothing is missing, which is what setupNotes tests.
  std::string names;
  for (const std::string& profile : from) {
    if (!contains(other, profile))
      names += (names.empty() ? "" : ", ") + profile;
  }
  return names;
}

std::string settingsChanges(const RunResults& baseline,
                            const RunResults& current) {
  // The last of a repeated key is the one that holds.
  std::map<std::string, std::string> before(baseline.settings_.begin(),
                                            baseline.settings_.end());
  std::map<std::string, std::string> after;
  // Fixes the order of the text: the baseline's keys as it recorded them, then those only this run
  // has. Walking the maps instead would sort the keys and need a merge.
  std::vector<std::string> keys;
  for (const auto& setting : baseline.settings_) {
    if (!contains(keys, setting.first))
      keys.push_back(setting.first);
  }
  for (const auto& setting : current.settings_) {
    after[setting.first] = setting.second;
    if (!contains(keys, setting.first))
      keys.push_back(setting.first);
  }
  std::string changes;
  for (const std::string& key : keys) {
    const auto was = before.find(key);
    const auto is = after.find(key);
    // A key that only one run recorded counts as a change: an indent of 2 set only in this run
    // reads "indent (unset) -> 2".
    const std::string wasText = was == before.end() ? "(unset)" : was->second;
    const std::string isText = is == after.end() ? "(unset)" : is->second;
    if (wasText != isText)
      changes += (changes.empty() ? "" : ", ") + key + " " + wasText + " -> " +
                 isText;
  }
  return changes;
}

// Null when the document has no outcome under the profile. Otherwise the pointer leads into
// document.outcomes_ and holds only as long as that vector is unchanged.
const ProfileOutcome* outcomeUnder(const DocumentResult& document,
                                   const std::string& profile) {
  for (const ProfileOutcome& outcome : document.outcomes_) {
    if (outcome.profile_ == profile)
      return &outcome;
  }
  return nullptr;
}

// "not_run" reads better as "not run" in a sentence.
std::string spoken(const char* name) {
  std::string text = name;
  for (char& c : text) {
    if (c == '_')
      c = ' ';
  }
  return text;
}

// The lines "what: before -> after" of one matched document.
std::vector<std::string> changes(const DocumentResult& before,
                                 const DocumentResult& after,
                                 const std::vector<std::string>& profiles,
                                 bool compareChecks) {
  // The order is fixed: profiles, round trip, reference, values, text, and the verdict last. It
  // matters to the report, because formatRecords puts the first line beside the document's key and
  // indents the others below it.
  std::vector<std::string> lines;
  // Compares the words and not the enums, so a line appears exactly when its two sides read
  // differently.
  const auto note = [&lines](const std::string& what, const std::string& was,
                             const std::string& is) {
    if (was != is)
      lines.push_back(what + ": " + was + " -> " + is);
  };
  // A document not read has no outcome to compare.
  if (!before.notRead_.empty() || !after.notRead_.empty()) {
    // Unread on both sides gives no line. Unread in this run only gives "read: read -> not read",
    // and the early return keeps a verdict line from following it.
    note("read", before.notRead_.empty() ? "read" : "not read",
         after.notRead_.empty() ? "read" : "not read");
    return lines;
  }
  for (const std::string& profile : profiles) {
    const ProfileOutcome* was = outcomeUnder(before, profile);
    const ProfileOutcome* is = outcomeUnder(after, profile);
    // A profile that one side lacks is skipped and not told as a change. The list is this run's,
    // so the baseline's own extra profiles are never looked up; setupNotes names both kinds.
    if (was != nullptr && is != nullptr)
      note(profile, outcomeName(was->outcome_), outcomeName(is->outcome_));
  }
  if (compareChecks)
    note("round trip", spoken(roundTripName(before.roundTrip_.outcome_)),
         spoken(roundTripName(after.roundTrip_.outcome_)));
  // Stands outside compareChecks, unlike its neighbours: they depend on the judged profile, while
  // the reference's verdict is compared in either case.
  note("reference", spoken(referenceName(before.reference_.outcome_)),
       spoken(referenceName(after.reference_.outcome_)));
  if (compareChecks) {
    // The path is part of the compared text, so two runs that both differ from the reference, but
    // at different places, still make a line. The path is escaped here because formatRecords
    // writes lines as they are.
    const auto valuesText = [](const ValueComparison& values) {
      std::string text = spoken(valueName(values.outcome_));
      if (values.outcome_ == ValueOutcome::Differ && !values.path_.empty())
        text += " at " + escapeBytes(values.path_);
      return text;
    };
    note("values", valuesText(before.values_), valuesText(after.values_));
    note("text", spoken(textName(before.text_.outcome_)),
         spoken(textName(after.text_.outcome_)));
  }
  // The verdict line never stands alone. When two runs judged under different profiles and each
  // compared outcome stayed the same, a changed deviates_ makes no record; the note on the judged
  // profiles covers that case.
  if (!lines.empty() && before.deviates_ != after.deviates_)
    lines.push_back(after.deviates_ ? "now deviates" : "no longer deviates");
  return lines;
}

// A document's key: its path relative to the PATH it was found under
// (results_reader.h refuses a file that records one twice).
using DocumentKey = std::string;

// Keeps the run's order. The pointers lead into run.documents_, so the run must outlive the list
// and that vector must not change meanwhile.
std::vector<std::pair<DocumentKey, const DocumentResult*>>
keyed(const RunResults& run, const Shard& keep) {
  std::vector<std::pair<DocumentKey, const DocumentResult*>> documents;
  for (const DocumentResult& document : run.documents_) {
    // The document's recorded index_ decides which shard it belongs to, not its place in this
    // vector.
    if (!shardHolds(keep, document.index_))
      continue;
    // Results without a recorded key_ fall back to the file name. Such a run meets one with keys
    // only where the two strings are equal, and the other documents come out as added and removed.
    documents.push_back(
        {document.key_.empty() ? document.file_ : document.key_, &document});
  }
  return documents;
}

// A count_ of 0 stands for a whole run, as chooseShares reads it.
Shard shardOf(const RunResults& results) {
  return Shard{results.shardIndex_, results.shardCount_};
}

// The deviation kinds of the compared documents; known false when one of
// them deviates without a kind (results written before documents had kinds).
std::set<std::string> kindSet(
    const std::vector<std::pair<DocumentKey, const DocumentResult*>>& documents,
    bool& known) {
  std::set<std::string> kinds;
  // Starts true, so a side where nothing deviates counts as known, with an empty set. All the
  // kinds of the other side are then told as added or gone.
  known = true;
  for (const auto& entry : documents) {
    if (!entry.second->deviates_) continue;
    if (entry.second->kind_.empty()) known = false;
    else kinds.insert(entry.second->kind_);
  }
  return kinds;
}

// The kinds one side has and the other lacks, when both sides have kinds.
void kindChanges(
    const std::vector<std::pair<DocumentKey, const DocumentResult*>>& before,
    const std::vector<std::pair<DocumentKey, const DocumentResult*>>& now,
    BaselineDifferences& differences) {
  bool beforeKnown = false;
  bool nowKnown = false;
  const std::set<std::string> was = kindSet(before, beforeKnown);
  const std::set<std::string> is = kindSet(now, nowKnown);
  // One side without recorded kinds stops the whole comparison, because its incomplete set would
  // make the other side's kinds look new or gone.
  if (!beforeKnown || !nowKnown) return;
  // With a and b before and b and c now, c is added and a is gone. The sets make both lists sorted
  // and free of repeats.
  for (const std::string& kind : is)
    if (was.count(kind) == 0) differences.kindsAdded_.push_back(kind);
  for (const std::string& kind : was)
    if (is.count(kind) == 0) differences.kindsGone_.push_back(kind);
}

// What was left out of the comparison, and how the runs were set up apart.
std::vector<std::string> setupNotes(const RunResults& baseline,
                                    const RunResults& current,
                                    bool compareChecks) {
  std::vector<std::string> notes;
  const std::string onlyBefore = missingFrom(baseline.profiles_,
                                             current.profiles_);
  const std::string onlyNow = missingFrom(current.profiles_,
                                          baseline.profiles_);
  if (!onlyBefore.empty())
    notes.push_back("Profiles only in the baseline: " + onlyBefore +
                    " (not compared)");
  if (!onlyNow.empty())
    notes.push_back("Profiles only in this run: " + onlyNow + " (not compared)");
  if (baseline.judged_ != current.judged_)
    notes.push_back("Judged under " + baseline.judged_ + " in the baseline, under " +
                    current.judged_ + " in this run: verdicts are not alike");
  // Two different judged profiles make compareChecks false as well, so that case gets both this
  // note and the one above. This note comes alone when the runs judged the same profile but one of
  // them did not run it.
  if (!compareChecks)
    notes.push_back("Round trip, value and text checks (run under " +
                    current.judged_ + ") not compared");
  const std::string settings = settingsChanges(baseline, current);
  if (!settings.empty()) notes.push_back("Settings differ: " + settings);
  if (baseline.locale_ != current.locale_)
    notes.push_back("Locale differs: " + baseline.locale_ + " -> " +
                    current.locale_);
  return notes;
}

// A shard against a whole run: only the whole run's documents of that
// shard have a counterpart. Sets which documents of each side are kept.
void chooseShares(const RunResults& baseline, const RunResults& current,
                  Shard& keepBefore, Shard& keepNow,
                  std::vector<std::string>& notes) {
  const Shard shardBefore = shardOf(baseline);
  const Shard shardNow = shardOf(current);
  // At most one side is narrowed, the whole run, to the shard of the other. Without this, its
  // documents from other shards would be listed as removed, or as added when the baseline is the
  // shard.
  if (shardNow.count_ != 0 && shardBefore.count_ == 0) {
    keepBefore = shardNow;
    notes.push_back("This run is shard " + shardName(shardNow) +
                    ": the baseline's other documents not compared");
  } else if (shardBefore.count_ != 0 && shardNow.count_ == 0) {
    keepNow = shardBefore;
    notes.push_back("The baseline is shard " + shardName(shardBefore) +
                    ": this run's other documents not compared");
  } else if (shardBefore.count_ != 0 &&
             (shardBefore.index_ != shardNow.index_ ||
              shardBefore.count_ != shardNow.count_)) {
    // Both runs are shards here, since the branches above took the cases where one count_ is 0.
    // Neither share is narrowed; the note tells the reader why many documents may have no
    // counterpart.
    notes.push_back("Shards differ: " + shardName(shardBefore) + " -> " +
                    shardName(shardNow));
  }
}

void documentChanges(
    const std::vector<std::pair<DocumentKey, const DocumentResult*>>& before,
    const std::vector<std::pair<DocumentKey, const DocumentResult*>>& now,
    const std::vector<std::string>& profiles, bool compareChecks,
    BaselineDifferences& differences) {
  // The maps serve for lookup only. The loops walk the lists, so changed_ and added_ follow this
  // run's order and removed_ follows the baseline's. The matching relies on keys being unique
  // within a run.
  const std::map<DocumentKey, const DocumentResult*> beforeByKey(before.begin(),
                                                                 before.end());
  const std::map<DocumentKey, const DocumentResult*> nowByKey(now.begin(),
                                                              now.end());
  for (const auto& entry : now) {
    const auto match = beforeByKey.find(entry.first);
    if (match == beforeByKey.end()) {
      differences.added_.push_back({entry.first, entry.second->deviates_});
      continue;
    }
    std::vector<std::string> lines =
        changes(*match->second, *entry.second, profiles, compareChecks);
    // Only documents with at least one line are stored, which is what lets formatRecords take
    // lines_.front().
    if (!lines.empty())
      differences.changed_.push_back({entry.first, std::move(lines)});
  }
  for (const auto& entry : before)
    if (nowByKey.count(entry.first) == 0)
      differences.removed_.push_back(entry.first);
}

// The records: changed, added and removed documents, then kinds.
std::string formatRecords(const BaselineDifferences& differences) {
  std::string records;
  for (const DocumentChange& change : differences.changed_) {
    // Keys are kept as raw bytes and escaped only here. The first line shares the key's row, so
    // the loop below starts at 1.
    records += escapeBytes(change.key_) + " " + change.lines_.front() + "\n";
    for (std::size_t line = 1; line < change.lines_.size(); ++line)
      records += "    " + change.lines_[line] + "\n";
  }
  for (const AddedDocument& added : differences.added_)
    records += escapeBytes(added.key_) + " added" +
               (added.deviates_ ? " (deviates)" : "") + "\n";
  for (const std::string& removed : differences.removed_)
    records += escapeBytes(removed) + " removed\n";
  for (const std::string& kind : differences.kindsAdded_)
    records += "kind added: " + kind + "\n";
  for (const std::string& kind : differences.kindsGone_)
    records += "kind gone: " + kind + "\n";
  return records;
}

// One changed document and one new kind give "1 document(s) changed, 0 added, 0 removed; 1 kind(s)
// added, 0 gone". Without a kind that came or went, the text stops after "removed".
std::string formatCounts(const BaselineDifferences& differences) {
  const std::size_t kinds =
      differences.kindsAdded_.size() + differences.kindsGone_.size();
  return std::to_string(differences.changed_.size()) + " document(s) changed, " +
         std::to_string(differences.added_.size()) + " added, " +
         std::to_string(differences.removed_.size()) + " removed" +
         (kinds == 0 ? std::string()
                     : "; " + std::to_string(differences.kindsAdded_.size()) +
                           " kind(s) added, " +
                           std::to_string(differences.kindsGone_.size()) + " gone");
}

} // namespace

// Leaves out notes_: runs that differ only in settings, locale or profiles count as unchanged, and
// status() then stays 0.
bool BaselineDifferences::any() const {
  return !changed_.empty() || !added_.empty() || !removed_.empty() ||
         !kindsAdded_.empty() || !kindsGone_.empty();
}

BaselineDifferences baselineDifferences(const RunResults& baseline,
                                        const RunResults& current) {
  BaselineDifferences differences;
  differences.baselineLibrary_ = baseline.library_;
  differences.currentLibrary_ = current.library_;
  // The checks run on the judged profile's value: comparable when both runs
  // judged the same profile, and ran it.
  const bool compareChecks = baseline.judged_ == current.judged_ &&
                             contains(baseline.profiles_, current.judged_) &&
                             contains(current.profiles_, current.judged_);
  // Assigns notes_, so it has to run before chooseShares, which appends to the same list.
  differences.notes_ = setupNotes(baseline, current, compareChecks);
  Shard keepBefore;
  Shard keepNow;
  chooseShares(baseline, current, keepBefore, keepNow, differences.notes_);
  // Filtering waits for chooseShares. Everything after this works on the two filtered lists, so
  // the document counts and the kinds cover only what was compared.
  const auto before = keyed(baseline, keepBefore);
  const auto now = keyed(current, keepNow);
  differences.baselineDocuments_ = before.size();
  differences.currentDocuments_ = now.size();
  documentChanges(before, now, current.profiles_, compareChecks, differences);
  kindChanges(before, now, differences);
  return differences;
}

std::string formatBaselineDifferences(const BaselineDifferences& differences) {
  std::string report = "Baseline: jsoncpp " + differences.baselineLibrary_ + ", " +
                       std::to_string(differences.baselineDocuments_) +
                       " documents; this run: jsoncpp " +
                       differences.currentLibrary_ + ", " +
                       std::to_string(differences.currentDocuments_) +
                       " documents\n";
  for (const std::string& note : differences.notes_) report += note + "\n";
  // Comes after the notes, so the reader learns what was left out even when nothing else changed.
  if (!differences.any()) return report + "No change from the baseline\n";
  return report + "\n" + formatRecords(differences) + "\n" +
         formatCounts(differences) + "\n";
}

BaselineComparison compareWithBaseline(const RunResults& baseline,
                                       const RunResults& current) {
  const BaselineDifferences differences = baselineDifferences(baseline, current);
  BaselineComparison comparison;
  comparison.changed_ = differences.any();
  comparison.report_ = formatBaselineDifferences(differences);
  return comparison;
}

} // namespace conformance
