#include "reports/merge.h"

#include "support/clock.h"
#include "support/escape.h"
#include "model/kind_tally.h"
#include "model/shard.h"

#include <algorithm>
#include <map>

namespace conformance {

namespace {

// For messages only: the pairs in their stored order, or "none" so that a message never ends in a
// blank.
std::string settingsText(const RunResults& results) {
  std::string text;
  for (const auto& setting : results.settings_)
    text += (text.empty() ? "" : " ") + setting.first + "=" + setting.second;
  return text.empty() ? "none" : text;
}

std::string listText(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items)
    text += (text.empty() ? "" : ", ") + item;
  return text;
}

// Repacks the two numbers in the form that shardName and shardHolds take.
Shard shardOf(const RunResults& results) {
  Shard shard;
  shard.index_ = results.shardIndex_;
  shard.count_ = results.shardCount_;
  return shard;
}

// A limit of 0 reads as "none"; 512 reads as "512 MiB".
std::string mibText(std::uint64_t mib) {
  return mib == 0 ? "none" : std::to_string(mib) + " MiB";
}

// The first limit outcomes depend on that `other` set otherwise, or "".
std::string limitDifference(const RunResults& first, const RunResults& other) {
  if (other.timeoutNs_ != first.timeoutNs_)
    return "timeout " + secondsText(static_cast<std::int64_t>(other.timeoutNs_)) +
           ", not " + secondsText(static_cast<std::int64_t>(first.timeoutNs_));
  if (other.memoryLimitMiB_ != first.memoryLimitMiB_)
    return "memory limit " + mibText(other.memoryLimitMiB_) + ", not " +
           mibText(first.memoryLimitMiB_);
  if (other.maxDocumentMiB_ != first.maxDocumentMiB_)
    return "max document size " + mibText(other.maxDocumentMiB_) + ", not " +
           mibText(first.maxDocumentMiB_);
  return "";
}

// The first way `other` is not a shard of the same run as `first`, or "".
std::string runDifference(const RunResults& first, const RunResults& other) {
  if (other.shardCount_ != first.shardCount_)
    return "a split into " + std::to_string(other.shardCount_) +
           " shards, not " + std::to_string(first.shardCount_);
  if (other.unsplitDocuments_ != first.unsplitDocuments_)
    return "a split of " + std::to_string(other.unsplitDocuments_) +
           " documents, not " + std::to_string(first.unsplitDocuments_);
  if (other.inputs_ != first.inputs_)
    return "inputs \"" + other.inputs_ + "\", not \"" + first.inputs_ + "\"";
  if (other.library_ != first.library_)
    return "jsoncpp " + other.library_ + ", not " + first.library_;
  if (other.profiles_ != first.profiles_)
    return "profiles " + listText(other.profiles_) + ", not " +
           listText(first.profiles_);
  if (other.settings_ != first.settings_)
    return "settings " + settingsText(other) + ", not " + settingsText(first);
  if (other.locale_ != first.locale_)
    return "locale " + other.locale_ + ", not " + first.locale_;
  if (other.judged_ != first.judged_)
    return "judged under " + other.judged_ + ", not " + first.judged_;
  if (other.peers_ != first.peers_ || other.peerVersions_ != first.peerVersions_)
    return "peers " + listText(other.peers_) + ", not " + listText(first.peers_);
  return limitDifference(first, other);
}

// Each shard is one, of a split run.
bool checkEachShard(const std::vector<ShardResults>& shards,
                    std::string& error) {
  // indexShards and mergeShards call front(), which is undefined on an empty vector, so this case
  // has to be refused first.
  if (shards.empty()) {
    error = "--merge: no shard given";
    return false;
  }
  for (const ShardResults& shard : shards) {
    // A count of 0 is how an unsplit run shows itself. Refusing it also keeps the later "position
    // % count" from dividing by zero.
    if (shard.results_.shardCount_ == 0) {
      error = shard.name_ + ": not a shard (the run was not split)";
      return false;
    }
    if (shard.results_.shardIndex_ >= shard.results_.shardCount_) {
      error = shard.name_ + ": shard index past the shard count";
      return false;
    }
  }
  return true;
}

using ShardsByIndex = std::map<std::uint32_t, const ShardResults*>;

// The shards make one run, each given once, none missing. Counts and indices
// come from files: nothing below is sized by them, only by what the shards
// hold.
bool indexShards(const std::vector<ShardResults>& shards, ShardsByIndex& byIndex,
                 std::string& error) {
  // The first shard is also compared with itself, which finds no difference and needs no special
  // case.
  const RunResults& first = shards.front().results_;
  for (const ShardResults& shard : shards) {
    const std::string difference = runDifference(first, shard.results_);
    if (!difference.empty()) {
      error = shard.name_ + ": not a shard of the same run as " +
              shards.front().name_ + ": " + difference;
      return false;
    }
    // Stores a pointer to the caller's element, so the shards must stay in place as long as the
    // index is used. When the number is taken, emplace keeps the earlier shard, which the message
    // then names first.
    const auto placed = byIndex.emplace(shard.results_.shardIndex_, &shard);
    if (!placed.second) {
      error = "shard " + shardName(shardOf(shard.results_)) +
              " given twice: " + placed.first->second->name_ + " and " +
              shard.name_;
      return false;
    }
  }
  // Every index is below count, so count shards without a repeat are all.
  const std::uint32_t count = first.shardCount_;
  // With a count of 4 and shards 0, 1 and 3, the size is 3 and the search stops at 2. It makes at
  // most one probe more than there are shards, however large the count is.
  if (byIndex.size() < count) {
    std::uint32_t missing = 0;
    while (byIndex.count(missing) != 0)
      ++missing;
    error = "shard " + std::to_string(missing) + "/" + std::to_string(count) +
            " missing";
    return false;
  }
  return true;
}

// A document together with the shard it came from, so that sorting moves small entries and not
// whole documents, and messages can still name the file.
struct Placed {
  std::uint64_t index_;
  const ShardResults* shard_;
  const DocumentResult* document_;
};

std::vector<Placed> inRunOrder(const std::vector<ShardResults>& shards) {
  std::vector<Placed> placed;
  for (const ShardResults& shard : shards) {
    for (const DocumentResult& document : shard.results_.documents_)
      placed.push_back({document.index_, &shard, &document});
  }
  // Two entries with the same index may end up in either order, but they are always neighbours,
  // which is what the check for repeats in misplaced relies on.
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.index_ < b.index_; });
  return placed;
}

std::string describe(const Placed& item) {
  return item.shard_->name_ + ": " + escapeBytes(item.document_->file_) +
         " (index " + std::to_string(item.index_) + ")";
}

// Documents are dealt out by remainder: with 3 shards, document 7 belongs to shard 1. The lookup
// with at() finds its entry because indexShards has made sure that no number below the count is
// absent.
std::string missingDocument(std::uint64_t position, const ShardsByIndex& byIndex,
                            std::uint32_t count) {
  return "document " + std::to_string(position) + " of the run missing from " +
         byIndex.at(static_cast<std::uint32_t>(position % count))->name_;
}

// Why the document at `position` of the sorted documents is out of place, or "".
std::string misplaced(const std::vector<Placed>& placed, std::size_t position,
                      std::uint64_t total) {
  const Placed& item = placed[position];
  const Shard shard = shardOf(item.shard_->results_);
  // Tested before the shard test, so that an index beyond the run is called that, even where its
  // remainder would fit the shard.
  if (item.index_ >= total)
    return describe(item) + ": past the " + std::to_string(total) +
           " documents of the run";
  if (!shardHolds(shard, item.index_))
    return describe(item) + ": does not belong to shard " + shardName(shard);
  // The entries are sorted, so comparing with the one just before is enough to find a repeat.
  if (position > 0 && placed[position - 1].index_ == item.index_)
    return describe(item) + ": also in " + placed[position - 1].shard_->name_;
  return "";
}

// Every document of the run once, in its shard.
bool checkDocuments(const std::vector<Placed>& placed,
                    const ShardsByIndex& byIndex, const RunResults& first,
                    std::string& error) {
  const std::uint64_t total = first.unsplitDocuments_;
  // Up to here, position and index have been equal. With indices 0, 1, 3, the entry at position 2
  // has index 3, so document 2 is the one reported missing.
  for (std::size_t position = 0; position < placed.size(); ++position) {
    error = misplaced(placed, position, total);
    // misplaced returns an empty text when all is well, so the error string is also empty again
    // after each good document.
    if (!error.empty()) return false;
    // Indices so far are distinct and in order: a gap is a document that
    // its shard does not hold.
    if (placed[position].index_ != position) {
      error = missingDocument(position, byIndex, first.shardCount_);
      return false;
    }
  }
  // The loop notices a gap only when a later document follows it. Documents missing at the end
  // show up here, and as those present are numbered from 0 without a gap, their number is the
  // first missing index.
  if (placed.size() < total) {
    error = missingDocument(placed.size(), byIndex, first.shardCount_);
    return false;
  }
  return true;
}

// The unsplit run's kinds, counted from its documents; a kind's reproducer
// is the one the shard holding its first document made.
std::vector<KindEntry> mergedKinds(const RunResults& merged,
                                   const ShardsByIndex& byIndex,
                                   std::uint32_t count) {
  // The shards' own entries cannot simply be joined, since a kind may occur in several shards with
  // a part of its documents in each.
  std::vector<KindEntry> kinds = tallyKinds(merged.documents_);
  for (KindEntry& entry : kinds) {
    // In a complete merged run, a document's position in the list is its index, so one gives the
    // other.
    entry.examplePosition_ = static_cast<std::size_t>(entry.exampleIndex_);
    const ShardResults* shard =
        byIndex.at(static_cast<std::uint32_t>(entry.exampleIndex_ % count));
    // If that shard holds no entry of this kind, the three fields stay as tallyKinds left them.
    for (const KindEntry& own : shard->results_.kinds_) {
      if (own.kind_ != entry.kind_) continue;
      entry.minimised_ = own.minimised_;
      entry.reproducer_ = own.reproducer_;
      entry.notMinimised_ = own.notMinimised_;
    }
  }
  return kinds;
}

} // namespace

bool mergeShards(const std::vector<ShardResults>& shards, RunResults& merged,
                 std::string& error) {
  ShardsByIndex byIndex;
  if (!checkEachShard(shards, error) || !indexShards(shards, byIndex, error))
    return false;
  const RunResults& first = shards.front().results_;
  const std::vector<Placed> placed = inRunOrder(shards);
  if (!checkDocuments(placed, byIndex, first, error)) return false;

  merged = RunResults();
  merged.library_ = first.library_;
  merged.profiles_ = first.profiles_;
  merged.settings_ = first.settings_;
  merged.locale_ = first.locale_;
  merged.judged_ = first.judged_;
  merged.peers_ = first.peers_;
  merged.peerVersions_ = first.peerVersions_;
  merged.duplicates_ = first.duplicates_;  // listed before the run was split
  merged.documents_.reserve(placed.size());
  for (const Placed& item : placed)
    merged.documents_.push_back(*item.document_);
  merged.kinds_ = mergedKinds(merged, byIndex, first.shardCount_);
  return true;
}

} // namespace conformance
