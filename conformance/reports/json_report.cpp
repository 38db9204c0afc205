#include "reports/json_report.h"

#include "support/escape.h"
#include "model/kind_tally.h"
#include "model/summary.h"

namespace conformance {

namespace {

const char kHexDigits[] = "0123456789abcdef";

// The length of the valid UTF-8 sequence at text[i], or 0 when there is none
// (stray continuation bytes, overlong forms, surrogates, past U+10FFFF).
std::size_t utf8SequenceLength(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t at) {
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
  };
  const unsigned lead = byte(i);
  const auto continuation = [&](std::size_t at) {
    return (byte(at) & 0xC0) == 0x80;
  };
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(i + 1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned second = byte(i + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second > 0x9F) return 0;
    return continuation(i + 1) && continuation(i + 2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned second = byte(i + 1);
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second > 0x8F) return 0;
    return continuation(i + 1) && continuation(i + 2) && continuation(i + 3)
               ? 4
               : 0;
  }
  return 0;
}

// Writes one JSON value at a time with a separator before all but the first
// member of each object or array.
class JsonWriter {
public:
  std::string& out() { return out_; }

  void open(char bracket) {
    separate();
    out_ += bracket;
    first_ = true;
  }
  void close(char bracket) {
    out_ += bracket;
    first_ = false;
  }
  void key(const std::string& name) {
    separate();
    out_ += jsonString(name);
    out_ += ": ";
    first_ = true;
  }
  void string(const std::string& text) {
    separate();
    out_ += jsonString(text);
  }
  void bytes(const std::string& raw) { string(escapeBytes(raw)); }
  void number(std::uint64_t value) {
    separate();
    out_ += std::to_string(value);
  }
  void boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
  }
  // A line break before the next element of an object or array.
  void newline(int indent) {
    if (!first_) out_ += ',';
    first_ = true;
    lineBreak(indent);
  }
  // A line break before a closing bracket.
  void lineBreak(int indent) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(indent), ' ');
  }

private:
  void separate() {
    if (!first_) out_ += ", ";
    first_ = false;
  }

  std::string out_;
  bool first_ = true;
};

// A shard's documents also say where they stand in the unsplit run.
void writeDocument(const DocumentResult& document, bool sharded,
                   JsonWriter& json) {
  json.open('{');
  json.key("file");
  json.bytes(document.file_);
  // Only where it says more than the name: several PATHs, or a file given
  // under a directory of its own.
  if (!document.key_.empty() && document.key_ != document.file_) {
    json.key("path");
    json.bytes(document.key_);
  }
  if (sharded) {
    json.key("index");
    json.number(document.index_);
  }
  json.key("expected");
  json.string(expectationName(document.expected_));
  json.key("size");
  json.number(document.size_);
  json.key("head");
  json.bytes(document.head_);
  json.key("outcomes");
  json.open('{');
  // A document not read has no outcome to tell.
  for (const ProfileOutcome& outcome : document.outcomes_) {
    if (!document.notRead_.empty()) break;
    json.key(outcome.profile_);
    json.open('{');
    json.key("outcome");
    json.string(outcomeName(outcome.outcome_));
    json.key("detail");
    json.string(outcome.detail_);
    json.close('}');
  }
  json.close('}');
  const RoundTrip& roundTrip = document.roundTrip_;
  if (roundTrip.outcome_ != RoundTripOutcome::NotRun) {
    json.key("roundtrip");
    json.open('{');
    json.key("outcome");
    json.string(roundTripName(roundTrip.outcome_));
    json.key("styled");
    json.bytes(roundTrip.styled_);
    json.key("compact");
    json.bytes(roundTrip.compact_);
    json.key("detail");
    json.string(roundTrip.detail_);
    json.key("styled_size");
    json.number(roundTrip.styledSize_);
    json.key("compact_size");
    json.number(roundTrip.compactSize_);
    json.close('}');
  }
  if (document.reference_.outcome_ != ReferenceOutcome::NotRun) {
    json.key("reference");
    json.open('{');
    json.key("outcome");
    json.string(referenceName(document.reference_.outcome_));
    json.key("detail");
    json.string(document.reference_.detail_);
    json.close('}');
  }
  if (document.values_.outcome_ != ValueOutcome::NotRun) {
    json.key("values");
    json.open('{');
    json.key("outcome");
    json.string(valueName(document.values_.outcome_));
    json.key("path");
    json.string(document.values_.path_);
    json.key("library");
    json.bytes(document.values_.libraryValue_);
    json.key("reference");
    json.bytes(document.values_.referenceValue_);
    json.close('}');
  }
  if (document.text_.outcome_ != TextOutcome::NotRun) {
    json.key("text");
    json.open('{');
    json.key("outcome");
    json.string(textName(document.text_.outcome_));
    json.key("written");
    json.bytes(document.text_.written_);
    json.close('}');
  }
  if (!document.notRead_.empty()) {
    json.key("not_read");
    json.string(document.notRead_);
  }
  json.key("deviates");
  json.boolean(document.deviates_);
  json.key("reasons");
  json.open('[');
  for (const std::string& reason : document.reasons_) json.string(reason);
  json.close(']');
  if (!document.kind_.empty()) {
    json.key("kind");
    json.string(document.kind_);
  }
  if (!document.savedAs_.empty()) {
    json.key("saved_as");
    json.bytes(document.savedAs_);
  }
  json.close('}');
}

// Only when the run found a file twice, so other outputs stay as they were.
void writeDuplicates(const std::vector<Duplicate>& duplicates,
                     JsonWriter& json) {
  if (duplicates.empty()) return;
  json.key("duplicates");
  json.open('[');
  for (const Duplicate& duplicate : duplicates) {
    json.newline(4);
    json.open('{');
    json.key("path");
    json.bytes(duplicate.path_);
    json.key("same_as");
    json.bytes(duplicate.sameAs_);
    json.close('}');
  }
  json.lineBreak(2);
  json.close(']');
  json.newline(2);
}

void writeKinds(const std::vector<KindEntry>& kinds, JsonWriter& json) {
  json.key("kinds");
  json.open('[');
  for (const KindEntry& entry : kinds) {
    json.newline(4);
    json.open('{');
    json.key("kind");
    json.string(entry.kind_);
    json.key("count");
    json.number(entry.count_);
    json.key("example");
    json.bytes(entry.example_);
    if (entry.minimised_) {
      json.key("reproducer");
      json.bytes(entry.reproducer_);
    }
    json.close('}');
  }
  if (!kinds.empty()) json.lineBreak(2);
  json.close(']');
  json.newline(2);
}

} // namespace

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      const std::size_t length = utf8SequenceLength(text, i);
      if (length == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD
        ++i;
      } else {
        out.append(text, i, length);
        i += length;
      }
      continue;
    }
    switch (byte) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    default:
      if (byte < 0x20 || byte == 0x7F) {
        out += "\\u00";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
      } else {
        out += static_cast<char>(byte);
      }
    }
    ++i;
  }
  out += '"';
  return out;
}

std::string formatJsonReport(const RunResults& results) {
  JsonWriter json;
  const RunSummary summary = summarize(results.documents_);

  json.open('{');
  json.newline(2);
  json.key("format");
  json.string("jsoncpp-conformance-results");
  json.newline(2);
  json.key("version");
  json.number(1);
  json.newline(2);
  json.key("library");
  json.string(results.library_);
  json.newline(2);
  json.key("profiles");
  json.open('[');
  for (const std::string& profile : results.profiles_) json.string(profile);
  json.close(']');
  json.newline(2);
  json.key("settings");
  json.open('{');
  for (const auto& setting : results.settings_) {
    json.key(setting.first);
    json.string(setting.second);
  }
  json.close('}');
  json.newline(2);
  json.key("locale");
  json.string(results.locale_);
  json.newline(2);
  const bool sharded = results.shardCount_ != 0;
  if (sharded) {
    json.key("shard");
    json.open('{');
    json.key("index");
    json.number(results.shardIndex_);
    json.key("count");
    json.number(results.shardCount_);
    json.key("documents");
    json.number(results.unsplitDocuments_);
    json.key("inputs");
    json.string(results.inputs_);
    json.close('}');
    json.newline(2);
  }
  json.key("documents");
  json.open('[');
  for (const DocumentResult& document : results.documents_) {
    json.newline(4);
    writeDocument(document, sharded, json);
  }
  if (!results.documents_.empty()) json.lineBreak(2);
  json.close(']');
  json.newline(2);
  writeDuplicates(results.duplicates_, json);
  writeKinds(kindsOf(results), json);
  json.key("summary");
  json.open('{');
  json.key("documents");
  json.number(summary.documents_);
  json.key("deviations");
  json.number(summary.deviations_);
  json.key("text_changed");
  json.number(summary.textChanges_);
  if (summary.notRead_ > 0) {
    json.key("not_read");
    json.number(summary.notRead_);
  }
  json.close('}');
  json.lineBreak(0);
  json.close('}');
  json.out() += '\n';
  return json.out();
}

} // namespace conformance
