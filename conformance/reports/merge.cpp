#include "reports/merge.h"

#include "support/escape.h"
#include "model/shard.h"

#include <algorithm>
#include <map>

namespace conformance {

namespace {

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

Shard shardOf(const RunResults& results) {
  Shard shard;
  shard.index_ = results.shardIndex_;
  shard.count_ = results.shardCount_;
  return shard;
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
  return "";
}

} // namespace

bool mergeShards(const std::vector<ShardResults>& shards, RunResults& merged,
                 std::string& error) {
  if (shards.empty()) {
    error = "--merge: no shard given";
    return false;
  }
  for (const ShardResults& shard : shards) {
    if (shard.results_.shardCount_ == 0) {
      error = shard.name_ + ": not a shard (the run was not split)";
      return false;
    }
    if (shard.results_.shardIndex_ >= shard.results_.shardCount_) {
      error = shard.name_ + ": shard index past the shard count";
      return false;
    }
  }

  // Counts and indices come from files: nothing below is sized by them,
  // only by what the shards hold.
  const RunResults& first = shards.front().results_;
  const std::uint32_t count = first.shardCount_;
  std::map<std::uint32_t, const ShardResults*> byIndex;
  for (const ShardResults& shard : shards) {
    const std::string difference = runDifference(first, shard.results_);
    if (!difference.empty()) {
      error = shard.name_ + ": not a shard of the same run as " +
              shards.front().name_ + ": " + difference;
      return false;
    }
    const auto placed = byIndex.emplace(shard.results_.shardIndex_, &shard);
    if (!placed.second) {
      error = "shard " + shardName(shardOf(shard.results_)) +
              " given twice: " + placed.first->second->name_ + " and " +
              shard.name_;
      return false;
    }
  }
  // Every index is below count, so count shards without a repeat are all.
  if (byIndex.size() < count) {
    std::uint32_t missing = 0;
    while (byIndex.count(missing) != 0)
      ++missing;
    error = "shard " + std::to_string(missing) + "/" + std::to_string(count) +
            " missing";
    return false;
  }

  struct Placed {
    std::uint64_t index_;
    const ShardResults* shard_;
    const DocumentResult* document_;
  };
  std::vector<Placed> placed;
  for (const ShardResults& shard : shards) {
    for (const DocumentResult& document : shard.results_.documents_)
      placed.push_back({document.index_, &shard, &document});
  }
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.index_ < b.index_; });
  const std::uint64_t total = first.unsplitDocuments_;
  const auto describe = [](const Placed& item) {
    return item.shard_->name_ + ": " + escapeBytes(item.document_->file_) +
           " (index " + std::to_string(item.index_) + ")";
  };
  const auto missing = [&](std::uint64_t position) {
    return "document " + std::to_string(position) + " of the run missing "
           "from " + byIndex[static_cast<std::uint32_t>(position % count)]
                         ->name_;
  };
  for (std::size_t position = 0; position < placed.size(); ++position) {
    const Placed& item = placed[position];
    const Shard shard = shardOf(item.shard_->results_);
    if (item.index_ >= total) {
      error = describe(item) + ": past the " + std::to_string(total) +
              " documents of the run";
      return false;
    }
    if (!shardHolds(shard, item.index_)) {
      error = describe(item) + ": does not belong to shard " +
              shardName(shard);
      return false;
    }
    if (position > 0 && placed[position - 1].index_ == item.index_) {
      error = describe(item) + ": also in " +
              placed[position - 1].shard_->name_;
      return false;
    }
    // Indices so far are distinct and in order: a gap is a document that
    // its shard does not hold.
    if (item.index_ != position) {
      error = missing(position);
      return false;
    }
  }
  if (placed.size() < total) {
    error = missing(placed.size());
    return false;
  }

  merged = RunResults();
  merged.library_ = first.library_;
  merged.profiles_ = first.profiles_;
  merged.settings_ = first.settings_;
  merged.locale_ = first.locale_;
  merged.duplicates_ = first.duplicates_;  // listed before the run was split
  merged.documents_.reserve(placed.size());
  for (const Placed& item : placed)
    merged.documents_.push_back(*item.document_);
  return true;
}

} // namespace conformance
