#include "reports/json_report.h"

#include "support/escape.h"
#include "support/utf8.h"
#include "model/results_schema.h"
#include "model/kind_tally.h"
#include "model/summary.h"

namespace conformance {

namespace {

const char kHexDigits[] = "0123456789abcdef";

// Writes one JSON value at a time with a separator before all but the first
// member of each object or array.
class JsonWriter {
public:
  std::string& out() { return out_; }

  // The bracket is itself an element and may need a comma before it, while what follows is the
  // first inside it. close leaves first_ false, so the next sibling gets its comma; that is why
  // one flag is enough and no stack of levels is kept.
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
    // Keeps the value from getting a comma after the colon. Writing the value clears the flag
    // again, so the next key is separated.
    first_ = true;
  }
  void string(const std::string& text) {
    separate();
    out_ += jsonString(text);
  }
  // Escapes the raw bytes first: jsonString alone would turn malformed ones into U+FFFD, and
  // different names could then look alike.
  void bytes(const std::string& raw) { string(escapeBytes(raw)); }
  // Takes unsigned values only: a negative argument would be converted, -1 to
  // 18446744073709551615.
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
    // Writes the comma before the break and sets first_, so that the next element adds no second
    // one.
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

// The schema's fields as JSON: the run's fields one a line, the records of
// its arrays one a line, everything else on the line of its record.
class JsonFieldWriter {
public:
  explicit JsonFieldWriter(JsonWriter& json) : json_(json) {}

  void bytes(const Field& field, const std::string& raw) {
    if (!key(field)) return;
    json_.bytes(raw);
  }
  void text(const Field& field, const std::string& text) {
    if (!key(field)) return;
    json_.string(text);
  }
  template <typename Integer> void number(const Field& field, Integer value) {
    if (!key(field)) return;
    json_.number(value);
  }
  void flag(const Field& field, bool value) {
    if (!key(field)) return;
    json_.boolean(value);
  }
  template <typename Enum> void name(const Field& field, Enum value) {
    if (!key(field)) return;
    json_.string(enumName(value));
  }
  void choice(const Field& field, bool value, const char* ifTrue,
              const char* ifFalse) {
    if (!key(field)) return;
    json_.string(value ? ifTrue : ifFalse);
  }
  template <typename Part, typename Visit>
  void nested(const Field& field, const Part& part, Visit visit) {
    if (!key(field)) return;
    // Starts with topLevel_ false, so the part's fields stay on the current line.
    JsonFieldWriter inner(json_);
    json_.open('{');
    visit(inner, part);
    json_.close('}');
  }
  // A document not read has no outcome to tell.
  void outcomes(const Field& field,
                const std::vector<ProfileOutcome>& outcomes) {
    if (!key(field)) return;
    JsonFieldWriter inner(json_);
    json_.open('{');
    for (const ProfileOutcome& outcome : outcomes) {
      // The profile's name becomes the key of its outcome. For a document not read the object is
      // still written, as {}.
      if (!notRead_) inner.nested(always(outcome.profile_.c_str(),
                                         Source::Worker),
                                  outcome, [](auto& w, auto& part) {
                                    visitProfileOutcome(w, part);
                                  });
    }
    json_.close('}');
  }
  void strings(const Field& field, const std::vector<std::string>& items) {
    if (!key(field)) return;
    json_.open('[');
    for (const std::string& item : items) json_.string(item);
    json_.close(']');
  }
  void settings(const Field& field,
                const std::vector<std::pair<std::string, std::string>>& items) {
    if (!key(field)) return;
    json_.open('{');
    for (const auto& setting : items) {
      json_.key(setting.first);
      json_.string(setting.second);
    }
    json_.close('}');
  }
  template <typename Record, typename Visit>
  void records(const Field& field, const std::vector<Record>& items,
               Visit visit) {
    if (!key(field)) return;
    json_.open('[');
    for (const Record& item : items) {
      json_.newline(4);
      JsonFieldWriter inner(json_);
      // Set before the visit, because outcomes reads it when the visitor reaches that field.
      inner.notRead_ = isNotRead(item);
      json_.open('{');
      visit(inner, item);
      json_.close('}');
    }
    // Skipped for an empty array, which stays [] on one line.
    if (!items.empty()) json_.lineBreak(2);
    json_.close(']');
  }

  // The run's own fields each start a line.
  bool topLevel_ = false;

private:
  // Overload resolution prefers this one for a DocumentResult; records of other types take the
  // template and count as read.
  static bool isNotRead(const DocumentResult& document) {
    return !document.notRead_.empty();
  }
  template <typename Record> static bool isNotRead(const Record&) {
    return false;
  }

  // On false nothing was written, and the caller must return without writing its value, which
  // would otherwise stand in the object without a key.
  bool key(const Field& field) {
    if (!field.shown_) return false;
    if (topLevel_) json_.newline(2);
    json_.key(field.name_);
    return true;
  }

  JsonWriter& json_;
  bool notRead_ = false;
};

} // namespace

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    // A well-formed sequence is copied whole. Otherwise one byte is replaced and the next is tried
    // as a new start, so a bad byte does not swallow valid text after it.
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
  const RunSummary summary = summarize(results.documents_, results.judged_);

  json.open('{');
  json.newline(2);
  json.key("format");
  json.string(kResultsFormat);
  json.newline(2);
  json.key("version");
  json.number(resultsVersionOf(results));
  JsonFieldWriter fields(json);
  fields.topLevel_ = true;
  const std::vector<KindEntry> kinds = kindsOf(results);
  const std::vector<KindEntry> peerKinds = peerKindsOf(results);
  visitRun(fields, results, kinds, peerKinds);
  json.newline(2);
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
