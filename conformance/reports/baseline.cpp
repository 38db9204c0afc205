#include "reports/baseline.h"

#include "support/escape.h"
#include "model/kind_tally.h"
#include "model/shard.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace conformance {

namespace {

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
    const std::string wasText = was == before.end() ? "(unset)" : was->second;
    const std::string isText = is == after.end() ? "(unset)" : is->second;
    if (wasText != isText)
      changes += (changes.empty() ? "" : ", ") + key + " " + wasText + " -> " +
                 isText;
  }
  return changes;
}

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
  std::vector<std::string> lines;
  const auto note = [&lines](const std::string& what, const std::string& was,
                             const std::string& is) {
    if (was != is)
      lines.push_back(what + ": " + was + " -> " + is);
  };
  // A document not read has no outcome to compare.
  if (!before.notRead_.empty() || !after.notRead_.empty()) {
    note("read", before.notRead_.empty() ? "read" : "not read",
         after.notRead_.empty() ? "read" : "not read");
    return lines;
  }
  for (const std::string& profile : profiles) {
    const ProfileOutcome* was = outcomeUnder(before, profile);
    const ProfileOutcome* is = outcomeUnder(after, profile);
    if (was != nullptr && is != nullptr)
      note(profile, outcomeName(was->outcome_), outcomeName(is->outcome_));
  }
  if (compareChecks)
    note("round trip", spoken(roundTripName(before.roundTrip_.outcome_)),
         spoken(roundTripName(after.roundTrip_.outcome_)));
  note("reference", spoken(referenceName(before.reference_.outcome_)),
       spoken(referenceName(after.reference_.outcome_)));
  if (compareChecks) {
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
  if (!lines.empty() && before.deviates_ != after.deviates_)
    lines.push_back(after.deviates_ ? "now deviates" : "no longer deviates");
  return lines;
}

// A document's key: its path relative to the PATH it was found under
// (results_reader.h refuses a file that records one twice).
using DocumentKey = std::string;

std::vector<std::pair<DocumentKey, const DocumentResult*>>
keyed(const RunResults& run, const Shard& keep) {
  std::vector<std::pair<DocumentKey, const DocumentResult*>> documents;
  for (const DocumentResult& document : run.documents_) {
    if (!shardHolds(keep, document.index_))
      continue;
    documents.push_back(
        {document.key_.empty() ? document.file_ : document.key_, &document});
  }
  return documents;
}

Shard shardOf(const RunResults& results) {
  return Shard{results.shardIndex_, results.shardCount_};
}

// The deviation kinds of a run; empty, and known false, for results written
// before documents had kinds.
std::set<std::string> kindSet(const RunResults& run, bool& known) {
  std::set<std::string> kinds;
  known = true;
  for (const KindEntry& entry : kindsOf(run)) {
    if (entry.kind_.empty()) known = false;
    else kinds.insert(entry.kind_);
  }
  return kinds;
}

// "kind added: KIND" and "kind gone: KIND" lines, when both runs have kinds.
std::string kindChanges(const RunResults& baseline, const RunResults& current,
                        std::size_t& added, std::size_t& gone) {
  bool beforeKnown = false;
  bool nowKnown = false;
  const std::set<std::string> before = kindSet(baseline, beforeKnown);
  const std::set<std::string> now = kindSet(current, nowKnown);
  if (!beforeKnown || !nowKnown) return std::string();
  std::string lines;
  for (const std::string& kind : now)
    if (before.count(kind) == 0) {
      ++added;
      lines += "kind added: " + kind + "\n";
    }
  for (const std::string& kind : before)
    if (now.count(kind) == 0) {
      ++gone;
      lines += "kind gone: " + kind + "\n";
    }
  return lines;
}

} // namespace

BaselineComparison compareWithBaseline(const RunResults& baseline,
                                       const RunResults& current) {
  std::string notes;
  const std::string onlyBefore = missingFrom(baseline.profiles_,
                                             current.profiles_);
  const std::string onlyNow = missingFrom(current.profiles_,
                                          baseline.profiles_);
  if (!onlyBefore.empty())
    notes += "Profiles only in the baseline: " + onlyBefore +
             " (not compared)\n";
  if (!onlyNow.empty())
    notes += "Profiles only in this run: " + onlyNow + " (not compared)\n";
  const bool compareChecks = contains(baseline.profiles_, kJudgedProfile) &&
                             contains(current.profiles_, kJudgedProfile);
  if (!compareChecks)
    notes += "Round trip, value and text checks (run under rfc8259) not "
             "compared\n";
  const std::string settings = settingsChanges(baseline, current);
  if (!settings.empty())
    notes += "Settings differ: " + settings + "\n";
  if (baseline.locale_ != current.locale_)
    notes += "Locale differs: " + baseline.locale_ + " -> " +
             current.locale_ + "\n";

  // A shard against a whole run: only the whole run's documents of that
  // shard have a counterpart.
  Shard keepBefore;
  Shard keepNow;
  const Shard shardBefore = shardOf(baseline);
  const Shard shardNow = shardOf(current);
  if (shardNow.count_ != 0 && shardBefore.count_ == 0) {
    keepBefore = shardNow;
    notes += "This run is shard " + shardName(shardNow) +
             ": the baseline's other documents not compared\n";
  } else if (shardBefore.count_ != 0 && shardNow.count_ == 0) {
    keepNow = shardBefore;
    notes += "The baseline is shard " + shardName(shardBefore) +
             ": this run's other documents not compared\n";
  } else if (shardBefore.count_ != 0 &&
             (shardBefore.index_ != shardNow.index_ ||
              shardBefore.count_ != shardNow.count_)) {
    notes += "Shards differ: " + shardName(shardBefore) + " -> " +
             shardName(shardNow) + "\n";
  }

  const auto before = keyed(baseline, keepBefore);
  const auto now = keyed(current, keepNow);
  std::map<DocumentKey, const DocumentResult*> beforeByKey(before.begin(),
                                                           before.end());
  std::map<DocumentKey, const DocumentResult*> nowByKey(now.begin(),
                                                        now.end());

  std::string records;
  int changed = 0;
  int added = 0;
  int removed = 0;
  for (const auto& entry : now) {
    const auto match = beforeByKey.find(entry.first);
    if (match == beforeByKey.end())
      continue;
    const std::vector<std::string> lines =
        changes(*match->second, *entry.second, current.profiles_,
                compareChecks);
    if (lines.empty())
      continue;
    ++changed;
    records += escapeBytes(entry.first) + " " + lines.front() + "\n";
    for (std::size_t line = 1; line < lines.size(); ++line)
      records += "    " + lines[line] + "\n";
  }
  for (const auto& entry : now) {
    if (beforeByKey.count(entry.first) == 0) {
      ++added;
      records += escapeBytes(entry.first) + " added" +
                 (entry.second->deviates_ ? " (deviates)" : "") + "\n";
    }
  }
  for (const auto& entry : before) {
    if (nowByKey.count(entry.first) == 0) {
      ++removed;
      records += escapeBytes(entry.first) + " removed\n";
    }
  }

  std::size_t kindsAdded = 0;
  std::size_t kindsGone = 0;
  records += kindChanges(baseline, current, kindsAdded, kindsGone);

  BaselineComparison comparison;
  comparison.changed_ = changed + added + removed > 0;
  comparison.report_ = "Baseline: jsoncpp " + baseline.library_ + ", " +
                       std::to_string(before.size()) +
                       " documents; this run: jsoncpp " + current.library_ +
                       ", " + std::to_string(now.size()) + " documents\n" +
                       notes;
  if (comparison.changed_)
    comparison.report_ += "\n" + records + "\n" + std::to_string(changed) +
                          " document(s) changed, " + std::to_string(added) +
                          " added, " + std::to_string(removed) + " removed" +
                          (kindsAdded + kindsGone == 0
                               ? std::string()
                               : "; " + std::to_string(kindsAdded) + " kind(s) added, " +
                                     std::to_string(kindsGone) + " gone") +
                          "\n";
  else
    comparison.report_ += "No change from the baseline\n";
  return comparison;
}

} // namespace conformance
