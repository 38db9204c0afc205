// --merge: the shards of a split run joined back into the unsplit run, and
// refused when they cannot make it.
#include "reports/merge.h"
#include "model/kind_tally.h"
#include "model/shard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "reports/results_fixture.h"

using conformance::DocumentResult;
using conformance::mergeShards;
using conformance::RunResults;
using conformance::ShardResults;

namespace {

// The shards of `run` as --shard K/N runs would give them.
std::vector<ShardResults> split(const RunResults& run, std::uint32_t count) {
  // Builds each shard from a full copy of the run, so library, profiles, settings, locale and
  // duplicates are alike in all of them; the refusal rows below then change one thing at a time.
  std::vector<ShardResults> shards;
  for (std::uint32_t index = 0; index < count; ++index) {
    ShardResults shard;
    shard.name_ = "shard" + std::to_string(index) + ".json";
    shard.results_ = run;
    shard.results_.shardIndex_ = index;
    shard.results_.shardCount_ = count;
    // The size of the whole run, not of the shard. The merge needs it to notice a lost last
    // document, which leaves no gap between the remaining indices.
    shard.results_.unsplitDocuments_ = run.documents_.size();
    // 5 s in nanoseconds. This and the two limits below appear in the expected messages ("not 5
    // s", "not 2048 MiB", "not 1024 MiB"), so changing one means changing its row too.
    shard.results_.timeoutNs_ = 5000000000u;
    shard.results_.memoryLimitMiB_ = 2048;
    shard.results_.maxDocumentMiB_ = 1024;
    shard.results_.documents_.clear();
    // Documents keep their index in the unsplit run and stay in ascending order. With 10 documents
    // and 3 shards, shard 0 gets 0, 3, 6 and 9, shard 1 gets 1, 4 and 7, and shard 2 gets 2, 5 and
    // 8; the rows below rely on these positions.
    for (const DocumentResult& document : run.documents_) {
      if (conformance::shardHolds({index, count}, document.index_))
        shard.results_.documents_.push_back(document);
    }
    shards.push_back(shard);
  }
  return shards;
}

// smallRun as two PATHs would make it: the second half of the names first,
// so run order is not name order.
RunResults twoPathRun() {
  RunResults run = fixture::smallRun();
  // Moves the first six documents behind the last four: the r_ and y_ names become 0 to 3, and the
  // i_ and n_ names 4 to 9.
  std::rotate(run.documents_.begin(), run.documents_.begin() + 6,
              run.documents_.end());
  // The rotation carried the old indices along, so they are set again to match the new positions;
  // split() deals documents out by index_.
  for (std::size_t index = 0; index < run.documents_.size(); ++index)
    run.documents_[index].index_ = index;
  // Every shard carries this entry, yet the merged run must list it once, as the unsplit run does.
  run.duplicates_ = {{"b/y_a.json", "a/y_a.json"}};
  return run;
}

TEST(MergeTest, ShardsMergedEqualTheUnsplitRun) {
  const RunResults unsplit = twoPathRun();
  // 11 shards of 10 documents: the last one is empty.
  for (const std::uint32_t count : {1u, 2u, 3u, 10u, 11u}) {
    // A fresh split for each count, since the next line reorders the shards.
    std::vector<ShardResults> shards = split(unsplit, count);
    std::reverse(shards.begin(), shards.end());  // any order will do
    RunResults merged;
    std::string error;
    ASSERT_TRUE(mergeShards(shards, merged, error)) << error;
    // The dump includes the shard fields, so the merged run must hold the unsplit run's values
    // there and not those of a shard. It leaves out savedAs_ and kinds_, which
    // KeepsSavedFindingsAndReproducers checks.
    EXPECT_EQ(fixture::dump(unsplit), fixture::dump(merged)) << count
                                                             << " shards";
  }
}

TEST(MergeTest, RefusesShardsThatDoNotMakeTheRun) {
  using Change = std::function<void(std::vector<ShardResults>&)>;
  // Each row spoils a valid three-way split in one way and gives the whole message expected. Where
  // runs disagree, shard0 is the one the others are measured against.
  const struct {
    const char* what;
    Change change;
    const char* error;
  } rows[] = {
      {"missing shard",
       [](std::vector<ShardResults>& shards) {
         shards.erase(shards.begin() + 1);
       },
       "shard 1/3 missing"},
      {"shard given twice",
       [](std::vector<ShardResults>& shards) {
         shards.push_back(shards[2]);
         // A name of its own shows that the message gives both files and not one of them twice.
         shards.back().name_ = "again.json";
       },
       "shard 2/3 given twice: shard2.json and again.json"},
      // Shards K of N hold disjoint indices, so a document can only come
      // twice within one file.
      {"same document twice",
       [](std::vector<ShardResults>& shards) {
         shards[1].results_.documents_.push_back(
             shards[1].results_.documents_[0]);
       },
       "shard1.json: y_object_duplicate_key.json (index 1): also in "
       "shard1.json"},
      {"document in the wrong shard",
       [](std::vector<ShardResults>& shards) {
         // This document had index 3. Index 2 is within the run but belongs to shard 2, so the
         // fault reported is the wrong shard and not a duplicate or a gap.
         shards[0].results_.documents_[1].index_ = 2;
       },
       "shard0.json: y_structure_lonely_int.json (index 2): does not belong "
       "to shard 0/3"},
      {"document left out of a shard",
       [](std::vector<ShardResults>& shards) {
         shards[2].results_.documents_.erase(
             shards[2].results_.documents_.begin());
       },
       "document 2 of the run missing from shard2.json"},
      {"last document left out",
       [](std::vector<ShardResults>& shards) {
         // Removes index 9, the highest of the run. The other indices, 0 to 8, are complete
         // without it, so the gap shows up only against unsplitDocuments_.
         shards[0].results_.documents_.pop_back();
       },
       "document 9 of the run missing from shard0.json"},
      {"document past the run",
       [](std::vector<ShardResults>& shards) {
         // Index 12 would fall to shard 0 of 3 as well, so the size of the run is what rules it
         // out. Document 9 is now missing too, but the message expected is the one about index 12.
         shards[0].results_.documents_.back().index_ = 12;
       },
       "shard0.json: n_structure_unclosed_hang.json (index 12): past the 10 "
       "documents of the run"},
      {"another split",
       [](std::vector<ShardResults>& shards) {
         shards[1].results_.shardCount_ = 4;
       },
       "shard1.json: not a shard of the same run as shard0.json: a split "
       "into 4 shards, not 3"},
      {"a split of another corpus",
       [](std::vector<ShardResults>& shards) {
         shards[2].results_.unsplitDocuments_ = 11;
       },
       "shard2.json: not a shard of the same run as shard0.json: a split of "
       "11 documents, not 10"},
      {"judged under another profile",
       [](std::vector<ShardResults>& shards) {
         // The fixture never sets judged_, so the "not rfc8259" in the message is the default
         // value of RunResults.
         shards[1].results_.judged_ = "strict";
       },
       "shard1.json: not a shard of the same run as shard0.json: judged "
       "under strict, not rfc8259"},
      {"another library",
       [](std::vector<ShardResults>& shards) {
         shards[1].results_.library_ = "1.9.4";
       },
       "shard1.json: not a shard of the same run as shard0.json: jsoncpp "
       "1.9.4, not 1.9.5"},
      {"other profiles",
       [](std::vector<ShardResults>& shards) {
         shards[1].results_.profiles_.pop_back();
       },
       "shard1.json: not a shard of the same run as shard0.json: profiles "
       "rfc8259, strict, default, not rfc8259, strict, default, legacy"},
      {"other settings",
       [](std::vector<ShardResults>& shards) {
         shards[2].results_.settings_.clear();
       },
       "shard2.json: not a shard of the same run as shard0.json: settings "
       "none, not stackLimit=1000"},
      {"another locale",
       [](std::vector<ShardResults>& shards) {
         shards[2].results_.locale_ = "de_DE.UTF-8";
       },
       "shard2.json: not a shard of the same run as shard0.json: locale "
       "de_DE.UTF-8, not C"},
      {"another timeout",
       [](std::vector<ShardResults>& shards) {
         // 1000000 ns is 0.001 s; the message gives seconds, not the stored nanoseconds.
         shards[1].results_.timeoutNs_ = 1000000;
       },
       "shard1.json: not a shard of the same run as shard0.json: timeout "
       "0.001 s, not 5 s"},
      {"another memory limit",
       [](std::vector<ShardResults>& shards) {
         // Zero stands for no limit and must be reported as "none", not as 0 MiB.
         shards[2].results_.memoryLimitMiB_ = 0;
       },
       "shard2.json: not a shard of the same run as shard0.json: memory "
       "limit none, not 2048 MiB"},
      {"another read limit",
       [](std::vector<ShardResults>& shards) {
         shards[1].results_.maxDocumentMiB_ = 2;
       },
       "shard1.json: not a shard of the same run as shard0.json: max "
       "document size 2 MiB, not 1024 MiB"},
      {"an unsplit run",
       [](std::vector<ShardResults>& shards) {
         // A shard count of 0 marks an unsplit run. It gets a message of its own instead of the
         // comparison with shard0.
         shards[1].results_.shardCount_ = 0;
       },
       "shard1.json: not a shard (the run was not split)"},
      {"nothing to merge",
       [](std::vector<ShardResults>& shards) { shards.clear(); },
       "--merge: no shard given"},
  };
  for (const auto& row : rows) {
    // Split anew for every row, so one row's damage cannot reach the next.
    std::vector<ShardResults> shards = split(twoPathRun(), 3);
    row.change(shards);
    RunResults merged;
    std::string error;
    EXPECT_FALSE(mergeShards(shards, merged, error)) << row.what;
    EXPECT_EQ(row.error, error) << row.what;
  }
}

} // namespace

namespace {

// The shards' saved findings and reproducers are the unsplit run's: each
// kind takes the reproducer of the shard holding its first document.
TEST(MergeTest, KeepsSavedFindingsAndReproducers) {
  RunResults unsplit = fixture::smallRun();
  for (DocumentResult& document : unsplit.documents_)
    if (document.deviates_) {
      document.savedAs_ = "f/" + document.file_;
      // front() needs at least one reason, so this relies on judgeDocument giving one to every
      // document it marks as deviating.
      document.kind_ = document.reasons_.front();
    }
  // Split after the documents are marked, so the shards' copies carry savedAs_ and kind_.
  std::vector<ShardResults> shards = split(unsplit, 3);
  const std::vector<conformance::KindEntry> kinds =
      conformance::tallyKinds(unsplit.documents_);
  // With a single kind the order of the merged kinds would go untested.
  ASSERT_GE(kinds.size(), 2u);
  for (ShardResults& shard : shards) {
    shard.results_.kinds_ =
        conformance::tallyKinds(shard.results_.documents_);
    for (conformance::KindEntry& entry : shard.results_.kinds_) {
      entry.minimised_ = true;
      // Naming the shard's own example in the reproducer shows later which shard it was taken
      // from.
      entry.reproducer_ = entry.kind_ + " from " + entry.example_;
    }
  }
  RunResults merged;
  std::string error;
  ASSERT_TRUE(mergeShards(shards, merged, error)) << error;
  ASSERT_EQ(merged.documents_.size(), unsplit.documents_.size());
  for (std::size_t i = 0; i < unsplit.documents_.size(); ++i)
    EXPECT_EQ(merged.documents_[i].savedAs_, unsplit.documents_[i].savedAs_);
  ASSERT_EQ(merged.kinds_.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(merged.kinds_[i].kind_, kinds[i].kind_);
    EXPECT_EQ(merged.kinds_[i].count_, kinds[i].count_);
    EXPECT_EQ(merged.kinds_[i].example_, kinds[i].example_);
    EXPECT_EQ(merged.kinds_[i].originalSize_, kinds[i].originalSize_);
    EXPECT_TRUE(merged.kinds_[i].minimised_);
    // Suppose a kind occurs at indices 4 and 6, so in shards 1 and 0. The reproducer must come
    // from shard 1, which holds the earlier document, although shard 0 is first in the vector.
    EXPECT_EQ(merged.kinds_[i].reproducer_,
              kinds[i].kind_ + " from " + kinds[i].example_);
  }
}

} // namespace
