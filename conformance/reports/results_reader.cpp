#include "reports/results_reader.h"

#include "support/bounded_read.h"
#include "support/escape.h"
#include "model/verdict.h"

#include <simdjson.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace conformance {

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

const char kFormat[] = "jsoncpp-conformance-results";
const std::int64_t kVersion = 1;

const Expectation kExpectations[] = {Expectation::Accept, Expectation::Reject,
                                     Expectation::Either};
const Outcome kOutcomes[] = {Outcome::Accepted, Outcome::Rejected,
                             Outcome::Threw, Outcome::Crashed,
                             Outcome::TimedOut};
const RoundTripOutcome kRoundTrips[] = {
    RoundTripOutcome::NotRun, RoundTripOutcome::Same, RoundTripOutcome::Changed,
    RoundTripOutcome::Crashed, RoundTripOutcome::TimedOut};
const ReferenceOutcome kReferences[] = {
    ReferenceOutcome::NotRun, ReferenceOutcome::Accepted,
    ReferenceOutcome::Rejected, ReferenceOutcome::Limit};
const ValueOutcome kValues[] = {ValueOutcome::NotRun, ValueOutcome::Same,
                                ValueOutcome::Differ, ValueOutcome::Crashed,
                                ValueOutcome::TimedOut};
const TextOutcome kTexts[] = {TextOutcome::NotRun, TextOutcome::Same,
                              TextOutcome::Changed, TextOutcome::Crashed,
                              TextOutcome::TimedOut};

// Reads the fields of one JSON object. Each getter returns false, with the
// field's place and the reason in error_, when a required field is absent
// or a field has the wrong type; an absent optional field leaves the target
// as it was. `found` tells whether the field was there.
class FieldReader {
public:
  FieldReader(object fields, std::string where, std::string& error)
      : fields_(fields), where_(std::move(where)), error_(error) {}

  bool string(const char* name, bool required, std::string& value) {
    element field;
    if (!find(name, required, field))
      return !failed_;
    std::string_view text;
    if (field.get_string().get(text))
      return fail(name, "not a string");
    value.assign(text.data(), text.size());
    return true;
  }

  // A string in the escaped form of escape.h, read back as raw bytes.
  bool bytes(const char* name, bool required, std::string& value) {
    std::string escaped;
    if (!string(name, required, escaped))
      return false;
    if (found_ && !unescapeBytes(escaped, value))
      return fail(name, "not in the escaped form of the report");
    return true;
  }

  bool uint64(const char* name, bool required, std::uint64_t& value) {
    element field;
    if (!find(name, required, field))
      return !failed_;
    if (field.get_uint64().get(value))
      return fail(name, "not a non-negative integer");
    return true;
  }

  bool boolean(const char* name, bool required, bool& value) {
    element field;
    if (!find(name, required, field))
      return !failed_;
    if (field.get_bool().get(value))
      return fail(name, "not true or false");
    return true;
  }

  bool objectField(const char* name, bool required, object& value) {
    element field;
    if (!find(name, required, field))
      return !failed_;
    if (field.get_object().get(value))
      return fail(name, "not an object");
    return true;
  }

  bool arrayField(const char* name, bool required, array& value) {
    element field;
    if (!find(name, required, field))
      return !failed_;
    if (field.get_array().get(value))
      return fail(name, "not an array");
    return true;
  }

  // A name from results.h, looked up through its name function so the two
  // can never disagree.
  template <typename Enum, std::size_t N>
  bool name(const char* field, bool required, const Enum (&values)[N],
            const char* (*nameOf)(Enum), Enum& value) {
    std::string text;
    if (!string(field, required, text))
      return false;
    if (!found_)
      return true;
    for (const Enum candidate : values) {
      if (text == nameOf(candidate)) {
        value = candidate;
        return true;
      }
    }
    return fail(field, "unknown name \"" + escapeBytes(text) + "\"");
  }

  bool fail(const std::string& name, const std::string& why) {
    failed_ = true;
    error_ = where_ + (where_.empty() ? "" : ".") + name + ": " + why;
    return false;
  }

  bool found() const { return found_; }

private:
  bool find(const char* name, bool required, element& field) {
    found_ = !fields_[name].get(field);
    if (!found_ && required)
      fail(name, "missing");
    return found_;
  }

  object fields_;
  std::string where_;
  std::string& error_;
  bool found_ = false;
  bool failed_ = false;
};

bool readStrings(array items, const std::string& where,
                 std::vector<std::string>& strings, std::string& error) {
  std::size_t position = 0;
  for (element item : items) {
    std::string_view text;
    if (item.get_string().get(text)) {
      error = where + "[" + std::to_string(position) + "]: not a string";
      return false;
    }
    strings.emplace_back(text);
    ++position;
  }
  return true;
}

bool readOutcomes(object outcomes, const std::string& where,
                  const std::vector<std::string>& profiles,
                  std::vector<ProfileOutcome>& results, std::string& error) {
  std::set<std::string> seen;
  for (auto member : outcomes) {
    ProfileOutcome outcome;
    outcome.profile_ = std::string(member.key);
    const std::string memberWhere = where + "." + escapeBytes(outcome.profile_);
    bool known = false;
    for (const std::string& profile : profiles)
      known = known || profile == outcome.profile_;
    if (!known) {
      error = memberWhere + ": not one of the run's \"profiles\"";
      return false;
    }
    if (!seen.insert(outcome.profile_).second) {
      error = memberWhere + ": given twice";
      return false;
    }
    object fields;
    if (member.value.get_object().get(fields)) {
      error = memberWhere + ": not an object";
      return false;
    }
    FieldReader reader(fields, memberWhere, error);
    if (!reader.name("outcome", true, kOutcomes, outcomeName,
                     outcome.outcome_) ||
        !reader.string("detail", false, outcome.detail_))
      return false;
    results.push_back(std::move(outcome));
  }
  return true;
}

bool readChecks(FieldReader& reader, const std::string& where,
                DocumentResult& document, std::string& error) {
  object part;
  if (!reader.objectField("roundtrip", false, part))
    return false;
  if (reader.found()) {
    FieldReader fields(part, where + ".roundtrip", error);
    RoundTrip& target = document.roundTrip_;
    if (!fields.name("outcome", true, kRoundTrips, roundTripName,
                     target.outcome_) ||
        !fields.bytes("styled", false, target.styled_) ||
        !fields.bytes("compact", false, target.compact_) ||
        !fields.string("detail", false, target.detail_) ||
        !fields.uint64("styled_size", false, target.styledSize_) ||
        !fields.uint64("compact_size", false, target.compactSize_))
      return false;
  }
  if (!reader.objectField("reference", false, part))
    return false;
  if (reader.found()) {
    FieldReader fields(part, where + ".reference", error);
    ReferenceVerdict& target = document.reference_;
    if (!fields.name("outcome", true, kReferences, referenceName,
                     target.outcome_) ||
        !fields.string("detail", false, target.detail_))
      return false;
  }
  if (!reader.objectField("values", false, part))
    return false;
  if (reader.found()) {
    FieldReader fields(part, where + ".values", error);
    ValueComparison& target = document.values_;
    if (!fields.name("outcome", true, kValues, valueName, target.outcome_) ||
        !fields.string("path", false, target.path_) ||
        !fields.bytes("library", false, target.libraryValue_) ||
        !fields.bytes("reference", false, target.referenceValue_))
      return false;
  }
  if (!reader.objectField("text", false, part))
    return false;
  if (reader.found()) {
    FieldReader fields(part, where + ".text", error);
    TextRoundTrip& target = document.text_;
    if (!fields.name("outcome", true, kTexts, textName, target.outcome_) ||
        !fields.bytes("written", false, target.written_))
      return false;
  }
  return true;
}

// A document read in full has an outcome under every profile of the run.
bool checkComplete(const DocumentResult& document, const std::string& where,
                   const std::vector<std::string>& profiles, std::string& error) {
  if (!document.notRead_.empty()) return true;
  for (const std::string& profile : profiles) {
    bool found = false;
    for (const ProfileOutcome& outcome : document.outcomes_)
      found = found || outcome.profile_ == profile;
    if (!found) {
      error = where + ".outcomes." + escapeBytes(profile) + ": missing";
      return false;
    }
  }
  return true;
}

// A document is matched by its path: two records of one path could each
// be the other's.
bool checkDistinct(const std::vector<DocumentResult>& documents,
                   std::string& error) {
  std::map<std::string, std::size_t> seen;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const auto placed = seen.emplace(documents[i].key_, i);
    if (placed.second) continue;
    error = "documents[" + std::to_string(i) + "]: " +
            escapeBytes(documents[i].key_) + " already recorded as documents[" +
            std::to_string(placed.first->second) + "]";
    return false;
  }
  return true;
}

// "summary", when present, must count what the documents hold.
bool checkSummary(object summary, const std::vector<DocumentResult>& documents,
                  std::string& error) {
  std::uint64_t deviations = 0, textChanged = 0, notRead = 0;
  for (const DocumentResult& document : documents) {
    const bool changedText = document.text_.outcome_ == TextOutcome::Changed;
    if (document.reasons_.size() > (changedText ? 1u : 0u)) ++deviations;
    if (changedText) ++textChanged;
    if (!document.notRead_.empty()) ++notRead;
  }
  const std::pair<const char*, std::uint64_t> counts[] = {
      {"documents", documents.size()}, {"deviations", deviations},
      {"text_changed", textChanged}, {"not_read", notRead}};
  FieldReader reader(summary, "summary", error);
  for (const auto& count : counts) {
    std::uint64_t recorded = 0;
    if (!reader.uint64(count.first, false, recorded)) return false;
    // "not_read" is written only when some document was not read.
    const bool absentMeansZero = count.first == std::string("not_read");
    if (!reader.found() && !absentMeansZero) continue;
    if (recorded != count.second)
      return reader.fail(count.first, std::to_string(recorded) +
                                          ", but the documents hold " +
                                          std::to_string(count.second));
  }
  return true;
}

bool readDocument(element item, const std::string& where,
                  const RunResults& run, DocumentResult& document,
                  std::string& error) {
  object fields;
  if (item.get_object().get(fields)) {
    error = where + ": not an object";
    return false;
  }
  FieldReader reader(fields, where, error);
  object outcomes;
  array reasons;
  // A shard's documents must say where they stand in the unsplit run.
  if (!reader.bytes("file", true, document.file_) ||
      !reader.bytes("path", false, document.key_) ||
      !reader.string("not_read", false, document.notRead_) ||
      !reader.uint64("index", run.shardCount_ != 0, document.index_) ||
      !reader.name("expected", true, kExpectations, expectationName,
                   document.expected_) ||
      !reader.uint64("size", false, document.size_) ||
      !reader.bytes("head", false, document.head_) ||
      !reader.objectField("outcomes", true, outcomes) ||
      !readOutcomes(outcomes, where + ".outcomes", run.profiles_,
                    document.outcomes_, error) ||
      !reader.boolean("deviates", true, document.deviates_) ||
      !reader.arrayField("reasons", false, reasons))
    return false;
  if (document.key_.empty()) document.key_ = document.file_;
  if (!document.notRead_.empty() && !document.outcomes_.empty())
    return reader.fail("outcomes", "given for a document not read");
  if (reader.found() &&
      !readStrings(reasons, where + ".reasons", document.reasons_, error))
    return false;
  if (reader.found() && document.deviates_ == document.reasons_.empty())
    return reader.fail("deviates", "contradicts \"reasons\"");
  if (!reader.string("kind", false, document.kind_)) return false;
  if (!readChecks(reader, where, document, error)) return false;
  return checkComplete(document, where, run.profiles_, error);
}

// "duplicates": files the run found twice and checked once.
bool readDuplicates(array items, std::vector<Duplicate>& duplicates,
                    std::string& error) {
  std::size_t position = 0;
  for (element item : items) {
    const std::string where = "duplicates[" + std::to_string(position++) + "]";
    object fields;
    if (item.get_object().get(fields)) {
      error = where + ": not an object";
      return false;
    }
    FieldReader reader(fields, where, error);
    Duplicate duplicate;
    if (!reader.bytes("path", true, duplicate.path_) ||
        !reader.bytes("same_as", true, duplicate.sameAs_))
      return false;
    duplicates.push_back(std::move(duplicate));
  }
  return true;
}

bool readShard(object shard, RunResults& results, std::string& error) {
  FieldReader reader(shard, "shard", error);
  std::uint64_t index = 0;
  std::uint64_t count = 0;
  if (!reader.uint64("index", true, index) ||
      !reader.uint64("count", true, count) ||
      !reader.uint64("documents", true, results.unsplitDocuments_) ||
      !reader.string("inputs", false, results.inputs_))
    return false;
  if (count == 0 || count > std::numeric_limits<std::uint32_t>::max())
    return reader.fail("count", "not a shard count");
  if (index >= count)
    return reader.fail("index", "not below \"count\"");
  results.shardIndex_ = static_cast<std::uint32_t>(index);
  results.shardCount_ = static_cast<std::uint32_t>(count);
  return true;
}

bool readRun(object top, RunResults& results, std::string& error) {
  FieldReader reader(top, "", error);
  std::string format;
  if (!reader.string("format", true, format))
    return false;
  if (format != kFormat)
    return reader.fail("format", "\"" + escapeBytes(format) + "\", not \"" +
                                     kFormat + "\"");
  std::uint64_t version = 0;
  if (!reader.uint64("version", true, version))
    return false;
  if (version != kVersion)
    return reader.fail("version", std::to_string(version) +
                                      ", this program reads version " +
                                      std::to_string(kVersion));

  array profiles;
  object settings;
  object shard;
  array documents;
  if (!reader.string("library", true, results.library_) ||
      !reader.arrayField("profiles", true, profiles) ||
      !readStrings(profiles, "profiles", results.profiles_, error) ||
      !reader.objectField("settings", false, settings))
    return false;
  if (reader.found()) {
    for (auto member : settings) {
      std::string_view value;
      if (member.value.get_string().get(value)) {
        error = "settings." + escapeBytes(std::string(member.key)) +
                ": not a string";
        return false;
      }
      results.settings_.emplace_back(std::string(member.key),
                                     std::string(value));
    }
  }
  if (!reader.string("locale", false, results.locale_) ||
      !reader.objectField("shard", false, shard))
    return false;
  if (reader.found() && !readShard(shard, results, error))
    return false;
  if (!reader.arrayField("documents", true, documents))
    return false;

  std::uint64_t position = 0;
  for (element item : documents) {
    DocumentResult document;
    document.index_ = position;
    if (!readDocument(item, "documents[" + std::to_string(position) + "]",
                      results, document, error))
      return false;
    results.documents_.push_back(std::move(document));
    ++position;
  }
  if (!checkDistinct(results.documents_, error)) return false;
  array duplicates;
  if (!reader.arrayField("duplicates", false, duplicates) ||
      (reader.found() &&
       !readDuplicates(duplicates, results.duplicates_, error)))
    return false;
  object summary;
  if (!reader.objectField("summary", false, summary)) return false;
  return !reader.found() || checkSummary(summary, results.documents_, error);
}

// The findings of a read document are made again from its outcomes, as the
// run made them; the kind it recorded is kept.
void rejudge(RunResults& results) {
  for (DocumentResult& document : results.documents_) {
    const std::string kind = document.kind_;
    judgeDocument(document);
    if (!kind.empty()) document.kind_ = kind;
  }
}

} // namespace

bool parseResults(const std::string& text, RunResults& results,
                  std::string& error) {
  results = RunResults();
  error.clear();
  simdjson::dom::parser parser;
  element root;
  if (const auto code = parser.parse(text).get(root)) {
    error = std::string("not JSON (") + simdjson::error_message(code) + ")";
    return false;
  }
  object top;
  if (root.get_object().get(top)) {
    error = "not a conformance runner output: not a JSON object";
    return false;
  }
  if (!readRun(top, results, error)) {
    error = "not a conformance runner output: " + error;
    results = RunResults();
    return false;
  }
  rejudge(results);
  return true;
}

bool readResultsFile(const std::string& path, RunResults& results,
                     std::string& error) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    error = path + ": is a directory";
    return false;
  }
  std::string text;
  std::string why;
  if (!readRegularFile(path, kMaxResultsFileBytes, text, why)) {
    error = path + ": cannot be read: " + why;
    return false;
  }
  if (!parseResults(text, results, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

} // namespace conformance
