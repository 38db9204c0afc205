#include "reports/results_reader.h"

#include "support/bounded_read.h"
#include "support/escape.h"
#include "support/utf8.h"
#include "model/contract.h"
#include "model/kind.h"
#include "model/results_schema.h"
#include "model/verdict.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>

namespace conformance {

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

// Reads the fields of one JSON object. Each getter returns false, with the
// field's place and the reason in error_, when a required field is absent
// or a field has the wrong type; an absent optional field leaves the target
// as it was. `found` tells whether the field was there.
class FieldReader {
public:
  // The object is a view into the parser's tree and the error string is held by reference, so both
  // must outlive the reader.
  FieldReader(object fields, std::string where, std::string& error)
      : fields_(fields), where_(std::move(where)), error_(error) {}

  // When find returns false there are two cases: an absent optional field, which is fine, and a
  // missing required one, where find has already called fail. Returning !failed_ tells them apart,
  // here and in the getters below.
  bool string(const char* name, bool required, std::string& value) {
    element field;
    if (!find(name, required, field))
      return !failed_;
    std::string_view text;
    // simdjson's get returns an error code that is nonzero on failure, so a true condition means
    // the type was wrong.
    if (field.get_string().get(text))
      return fail(name, "not a string");
    // Copied because the view points into memory of the parser.
    value.assign(text.data(), text.size());
    return true;
  }

  // A string in the escaped form of escape.h, read back as raw bytes.
  bool bytes(const char* name, bool required, std::string& value) {
    std::string escaped;
    if (!string(name, required, escaped))
      return false;
    // Without the test of found_, an absent optional field would have its default overwritten by
    // the decoding of an empty text.
    if (found_ && !unescapeBytes(escaped, value))
      return fail(name, "not in the escaped form of the report");
    return true;
  }

  // Negative numbers and numbers written with a fraction are refused: -1 and 3.0 both fail.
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

  // The value is a handle into the parsed tree, not a copy; its members are read later through it.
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

  // A name from the enum's table in results.h.
  template <typename Enum>
  bool name(const char* field, bool required, Enum& value) {
    std::string text;
    if (!string(field, required, text))
      return false;
    if (!found_ || enumByName(text, value))
      return true;
    return fail(field, "unknown name \"" + escapeBytes(text) + "\"");
  }

  // Returns false in every case, so a getter can end with it. With the place "documents[3]" and
  // the name "kind" the message starts "documents[3].kind: "; at the top level the place is empty
  // and the dot is left out.
  bool fail(const std::string& name, const std::string& why) {
    failed_ = true;
    error_ = where_ + (where_.empty() ? "" : ".") + name + ": " + why;
    return false;
  }

  // Speaks of the latest lookup only, so it must be asked before the next getter is called.
  bool found() const { return found_; }

private:
  // A field that holds null counts as found and is then refused by the getter for its type; it is
  // not taken as absent.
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

// Appends to the list, and on a failure leaves the strings read so far in it; the caller discards
// the whole result.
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

// A document read in full has an outcome under every profile of the run.
bool checkComplete(const DocumentResult& document, const std::string& where,
                   const std::vector<std::string>& profiles, std::string& error) {
  // A document that was not read has no outcomes to look for; checkPart has refused any that were
  // given.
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
  // Maps a path to the position where it was first seen, so the message can name both records.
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
    // A changed text is counted apart and accounts for one reason. A document with that reason
    // alone gives 1 > 1, so it is no deviation here; with a second reason it counts under both
    // headings.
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
    // An absent count leaves recorded at 0. For "not_read" that 0 is still compared, so leaving it
    // out while the documents hold two unread ones is refused; other absent counts are skipped.
    if (!reader.found() && !absentMeansZero) continue;
    if (recorded != count.second)
      return reader.fail(count.first, std::to_string(recorded) +
                                          ", but the documents hold " +
                                          std::to_string(count.second));
  }
  return true;
}

// Declared ahead because SchemaReader::outcomes calls it, while its body needs the complete
// SchemaReader.
bool readOutcomes(object outcomes, const std::string& where,
                  const std::vector<std::string>& profiles,
                  std::vector<ProfileOutcome>& results, std::string& error);

// The schema's fields read from one JSON object (results_schema.h). Stops
// at the first field it refuses; ok() tells whether there was one.
class SchemaReader {
public:
  // The profiles, the judged name and the error string are kept as references, so they must
  // outlive the reader; the first two may be filled in after it is made.
  SchemaReader(object fields, std::string where,
               const std::vector<std::string>& profiles, std::string& error,
               const std::string& judged)
      : fields_(fields, where, error), where_(std::move(where)),
        profiles_(profiles), judged_(judged), error_(error) {}

  bool ok() const { return ok_; }
  // Covers all the fields read so far by this reader, unlike FieldReader::found(), which knows
  // only the latest.
  bool found(const char* name) const { return found_.count(name) != 0; }
  bool fail(const char* name, const std::string& why) {
    ok_ = fields_.fail(name, why);
    return false;
  }

  // The test of ok_ here and in the methods below turns the calls after a failure into no-ops. A
  // visit can therefore run through its fields without checking, and error keeps the first reason.
  void bytes(const Field& field, std::string& value) {
    if (ok_) done(field, fields_.bytes(field.name_, field.required_, value));
  }
  void text(const Field& field, std::string& value) {
    if (ok_) done(field, fields_.string(field.name_, field.required_, value));
  }
  template <typename Integer> void number(const Field& field, Integer& value) {
    // Starts from the target's value, so an absent optional field writes back the default it had.
    std::uint64_t wide = value;
    if (!ok_ || !done(field, fields_.uint64(field.name_, field.required_, wide)))
      return;
    // Checked before narrowing: for a 32-bit target 4294967296 is refused, where the cast alone
    // would make it 0. After a refusal the stored value has no meaning, as ok_ is false by then.
    if (wide > std::numeric_limits<Integer>::max())
      fail(field.name_, "too large");
    value = static_cast<Integer>(wide);
  }
  void flag(const Field& field, bool& value) {
    if (ok_) done(field, fields_.boolean(field.name_, field.required_, value));
  }
  template <typename Enum> void name(const Field& field, Enum& value) {
    if (ok_) done(field, fields_.name(field.name_, field.required_, value));
  }
  // For a truth value that the file spells as one of two words. An absent optional field leaves
  // the target alone.
  void choice(const Field& field, bool& value, const char* ifTrue,
              const char* ifFalse) {
    std::string text;
    if (!ok_ || !done(field, fields_.string(field.name_, field.required_, text)) ||
        !fields_.found())
      return;
    if (text != ifTrue && text != ifFalse)
      fail(field.name_, "unknown name \"" + escapeBytes(text) + "\"");
    value = text == ifTrue;
  }
  template <typename Part, typename Visit>
  void nested(const Field& field, Part& part, Visit visit) {
    simdjson::dom::object inner;
    if (!ok_ ||
        !done(field, fields_.objectField(field.name_, field.required_, inner)) ||
        !fields_.found())
      return;
    // The inner reader writes to the same error string under a longer place, so the message shows
    // the full path to the field.
    SchemaReader reader(inner, place(field.name_), profiles_, error_, judged_);
    visit(reader, part);
    // The type of the part picks the checkPart overload: a run, a document or a kinds entry has
    // its own, other types take the template that accepts them. It runs only if the fields were
    // read without a failure, so it never judges a half-filled part.
    ok_ = reader.ok() && checkPart(reader, part);
  }
  void outcomes(const Field& field, std::vector<ProfileOutcome>& outcomes) {
    simdjson::dom::object inner;
    if (!ok_ ||
        !done(field, fields_.objectField(field.name_, field.required_, inner)) ||
        !fields_.found())
      return;
    ok_ = readOutcomes(inner, place(field.name_), profiles_, outcomes, error_);
  }
  void strings(const Field& field, std::vector<std::string>& items) {
    array inner;
    if (!ok_ ||
        !done(field, fields_.arrayField(field.name_, field.required_, inner)) ||
        !fields_.found())
      return;
    ok_ = readStrings(inner, place(field.name_), items, error_);
  }
  void settings(const Field& field,
                std::vector<std::pair<std::string, std::string>>& items);
  template <typename Record, typename Visit>
  void records(const Field& field, std::vector<Record>& items, Visit visit);

private:
  // The one place where a getter's result reaches ok_. It also notes the field as present, for
  // found() here and, where the schema gave a pointer, for the caller's own flag.
  bool done(const Field& field, bool ok) {
    ok_ = ok;
    if (ok && fields_.found()) {
      found_.insert(field.name_);
      if (field.found_ != nullptr) *field.found_ = true;
    }
    return ok;
  }
  std::string place(const char* name) const {
    return where_ + (where_.empty() ? "" : ".") + name;
  }
  // What a record must hold besides its fields' types.
  static bool checkPart(SchemaReader& reader, RunResults& run);
  static bool checkPart(SchemaReader& reader, DocumentResult& document);
  static bool checkPart(SchemaReader& reader, KindEntry& entry);
  static bool checkKindParts(SchemaReader& reader, const DocumentResult& document);
  static bool checkVerdict(SchemaReader& reader, DocumentResult& document);
  // Overload resolution prefers the plain functions above on an exact match, so a new type that
  // needs a check must get its own overload or it is accepted without one.
  template <typename Part> static bool checkPart(SchemaReader&, Part&) {
    return true;
  }

  // Must stay declared before where_: members are initialised in this order, and the constructor
  // copies the place into fields_ before moving it into where_. The other way round, fields_ would
  // get a moved-from string.
  FieldReader fields_;
  std::string where_;
  const std::vector<std::string>& profiles_;
  const std::string& judged_;  // the run's, read before its documents
  std::string& error_;
  std::set<std::string> found_;
  bool ok_ = true;
};

// Read by walking the members, since the names are not known beforehand. The pairs keep the order
// of the file, and a value that is not a string stops the reading.
void SchemaReader::settings(
    const Field& field, std::vector<std::pair<std::string, std::string>>& items) {
  simdjson::dom::object inner;
  if (!ok_ ||
      !done(field, fields_.objectField(field.name_, field.required_, inner)) ||
      !fields_.found())
    return;
  for (auto member : inner) {
    std::string_view value;
    if (member.value.get_string().get(value)) {
      error_ = place(field.name_) + "." +
               escapeBytes(std::string(member.key)) + ": not a string";
      ok_ = false;
      return;
    }
    items.emplace_back(std::string(member.key), std::string(value));
  }
}

// A record is an object; a document's index_ is its position unless it says.
template <typename Record, typename Visit>
void SchemaReader::records(const Field& field, std::vector<Record>& items,
                           Visit visit) {
  array inner;
  if (!ok_ ||
      !done(field, fields_.arrayField(field.name_, field.required_, inner)) ||
      !fields_.found())
    return;
  std::uint64_t position = 0;
  for (element item : inner) {
    const std::string where =
        std::string(field.name_) + "[" + std::to_string(position) + "]";
    simdjson::dom::object fields;
    if (item.get_object().get(fields)) {
      error_ = where + ": not an object";
      ok_ = false;
      return;
    }
    Record record;
    // Set before the visit, so that an index given in the record replaces it.
    if constexpr (std::is_same_v<Record, DocumentResult>) record.index_ = position;
    // A new reader for each record, so that found() does not remember fields of the record before.
    SchemaReader reader(fields, where, profiles_, error_, judged_);
    visit(reader, record);
    // The record joins the list only after its own check, so a refused one is never added.
    ok_ = reader.ok() && checkPart(reader, record);
    if (!ok_) return;
    items.push_back(std::move(record));
    ++position;
  }
}

// The shard's numbers must make a split.
bool SchemaReader::checkPart(SchemaReader& reader, RunResults& run) {
  // Tested before the index: with a count of 0 any index would fail the second test and the
  // message would blame the wrong field.
  if (run.shardCount_ == 0)
    return reader.fail("count", "not a shard count");
  if (run.shardIndex_ >= run.shardCount_)
    return reader.fail("index", "not below \"count\"");
  return true;
}

// The verdict is the judge's, made again from the measurements read; a
// record that says otherwise is refused. The recorded kind stands where it
// is a kind (a message's bytes may have been made UTF-8 in the file).
bool SchemaReader::checkVerdict(SchemaReader& reader, DocumentResult& document) {
  // Both are saved first because judgeDocument writes its own verdict into the document, over what
  // the file said.
  const bool recordedDeviates = document.deviates_;
  const std::string recordedKind = document.kind_;
  judgeDocument(document, reader.judged_);
  if (recordedDeviates != document.deviates_)
    return reader.fail("deviates", recordedDeviates
                                       ? "true, but no outcome deviates"
                                       : "false, but the outcomes deviate");
  // With no kind recorded, the one the judge has just made stays.
  if (recordedKind.empty()) return true;
  std::string why;
  // Comes after the comparison of "deviates", so deviates_ is by now both the file's word and the
  // judge's.
  if (!document.deviates_) return reader.fail("kind", "given for a conforming document");
  if (!isKindKey(recordedKind, why)) return reader.fail("kind", why);
  document.kind_ = recordedKind;
  return true;
}

// A kinds entry is a kind, as the tally makes it, of at least one document.
bool SchemaReader::checkPart(SchemaReader& reader, KindEntry& entry) {
  std::string why;
  if (!isKindKey(entry.kind_, why)) return reader.fail("kind", why);
  if (entry.count_ == 0) return reader.fail("count", "0, but a kind has a document");
  return true;
}

// The measurements a kind is made of hold only what a kind may.
bool SchemaReader::checkKindParts(SchemaReader& reader, const DocumentResult& document) {
  // The dotted names point into nested objects: under the place "documents[3]" the second reads
  // "documents[3].roundtrip.change".
  const std::pair<const char*, const std::string*> parts[] = {
      {"grammar_rule", &document.grammarRule_},
      {"roundtrip.change", &document.roundTrip_.change_},
      {"values.difference", &document.values_.difference_}};
  std::string why;
  for (const auto& part : parts)
    if (!holdsKindBytes(*part.second, why)) return reader.fail(part.first, why);
  return true;
}

bool SchemaReader::checkPart(SchemaReader& reader, DocumentResult& document) {
  // Filled in here so that checkDistinct later has a path to compare for each document, also where
  // the file gives none apart from the name.
  if (document.key_.empty()) document.key_ = document.file_;
  // Comes before checkVerdict, because the judge makes the kind from these texts.
  if (!checkKindParts(reader, document)) return false;
  if (!document.notRead_.empty() && !document.outcomes_.empty())
    return reader.fail("outcomes", "given for a document not read");
  // The two agree when exactly one of "deviates" and an empty list holds, so equality is the
  // contradiction: true with no reasons, or false with some. Without "reasons" in the file, the
  // empty list says nothing and the test is left out.
  if (reader.found("reasons") &&
      document.deviates_ == document.reasons_.empty())
    return reader.fail("deviates", "contradicts \"reasons\"");
  // Must come before the verdict, so that the judge sees a document with all its outcomes.
  if (!checkComplete(document, reader.where_, reader.profiles_, reader.error_))
    return false;
  return checkVerdict(reader, document);
}

bool readOutcomes(object outcomes, const std::string& where,
                  const std::vector<std::string>& profiles,
                  std::vector<ProfileOutcome>& results, std::string& error) {
  // simdjson keeps repeated keys of an object and hands over each of them, so a profile given
  // twice has to be caught here.
  std::set<std::string> seen;
  for (auto member : outcomes) {
    ProfileOutcome outcome;
    outcome.profile_ = std::string(member.key);
    const std::string memberWhere = where + "." + escapeBytes(outcome.profile_);
    bool known = false;
    // The run's profiles must already be read at this point; against an empty list any outcome
    // would be refused.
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
    // The reader keeps a reference to this string, so it is a named variable declared before the
    // reader and not a temporary.
    const std::string noJudge;  // an outcome is not judged alone
    SchemaReader reader(fields, memberWhere, profiles, error, noJudge);
    visitProfileOutcome(reader, outcome);
    if (!reader.ok()) return false;
    results.push_back(std::move(outcome));
  }
  return true;
}

// The run's texts that reports print raw, each one line of text.
bool checkRunTexts(const RunResults& run, std::string& error) {
  // Pairs a place for the message with a pointer into the run, which is not changed while the list
  // is in use.
  std::vector<std::pair<std::string, const std::string*>> texts = {
      {"library", &run.library_}, {"locale", &run.locale_}, {"shard.inputs", &run.inputs_}};
  for (std::size_t i = 0; i < run.profiles_.size(); ++i)
    texts.push_back({"profiles[" + std::to_string(i) + "]", &run.profiles_[i]});
  for (const auto& setting : run.settings_) {
    // A faulty setting name is reported under "settings" alone, with the name itself shown escaped
    // in the parentheses; a faulty value is reported under its name.
    texts.push_back({"settings", &setting.first});
    texts.push_back({"settings." + escapeBytes(setting.first), &setting.second});
  }
  for (const auto& text : texts) {
    if (isOneLineText(*text.second)) continue;
    error = text.first + ": not one line of text (" + escapeBytes(*text.second) + ")";
    return false;
  }
  return true;
}

// The judged profile is one with a contract, and one the run ran (a file
// without "judged" may come from a runner that judged nothing then).
bool checkJudged(const RunResults& run, std::string& error) {
  // The contract is looked up first, so a name nobody knows is called unknown and not merely
  // absent from the run. The default judged profile, kJudgedProfile, is accepted even when the run
  // did not include it.
  if (contractOf(run.judged_) == nullptr)
    error = "judged: unknown profile \"" + escapeBytes(run.judged_) + "\"";
  else if (run.judged_ != kJudgedProfile &&
           std::find(run.profiles_.begin(), run.profiles_.end(), run.judged_) ==
           run.profiles_.end())
    error = "judged: " + run.judged_ + ", not one of the run's \"profiles\"";
  else
    return true;
  return false;
}

bool readRun(object top, RunResults& results, std::string& error) {
  FieldReader reader(top, "", error);
  std::string format;
  if (!reader.string("format", true, format))
    return false;
  if (format != kResultsFormat)
    return reader.fail("format", "\"" + escapeBytes(format) + "\", not \"" +
                                     kResultsFormat + "\"");
  std::uint64_t version = 0;
  if (!reader.uint64("version", true, version))
    return false;
  if (version != kResultsVersion && version != kPeerResultsVersion)
    return reader.fail("version", std::to_string(version) +
                                      ", this program reads versions " +
                                      std::to_string(kResultsVersion) + " and " +
                                      std::to_string(kPeerResultsVersion));
  SchemaReader fields(top, "", results.profiles_, error, results.judged_);
  visitRun(fields, results, results.kinds_, results.peerKinds_);
  if (!fields.ok() || !checkJudged(results, error) ||
      !checkRunTexts(results, error) ||
      !checkDistinct(results.documents_, error))
    return false;
  object summary;
  if (!reader.objectField("summary", false, summary)) return false;
  return !reader.found() || checkSummary(summary, results.documents_, error);
}

} // namespace

bool parseResults(const std::string& text, RunResults& results,
                  std::string& error) {
  // Cleared first because absent optional fields keep what the target held and lists are appended
  // to; leftovers of an earlier read would otherwise mix with this one.
  results = RunResults();
  error.clear();
  // Owns the tree that the elements, objects and string views in this file point into, so it has
  // to live until readRun is done.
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
  // A failure may come halfway through the documents, so the partly filled results are reset and
  // the caller gets either a whole run or an empty one.
  if (!readRun(top, results, error)) {
    error = "not a conformance runner output: " + error;
    results = RunResults();
    return false;
  }
  return true;
}

// Puts the path in front of whatever went wrong, so a full message reads like "run.json: not a
// conformance runner output: documents[3].kind: " and then the reason. If the file cannot be read,
// results stays as it was, since only parseResults resets it.
bool readResultsFile(const std::string& path, RunResults& results,
                     std::string& error) {
  // With an error code is_directory does not throw. A path that cannot be examined gives false and
  // goes on to readRegularFile, whose reason is then reported.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    error = path + ": is a directory";
    return false;
  }
  std::string text;
  std::string why;
  // The size limit is passed along with the path, so it applies at the reading, before the text
  // goes to the parser.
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
