// What the readers make of each document: the outcome, the errors text and
// the value read, for each setting of CharReaderBuilder and of Json::Reader.
#include "groups.h"
#include "samples.h"

#include <json/json.h>

#include <memory>
#include <string>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace observer {

namespace {

// One named change to the reader's settings. apply_ is a plain function pointer, so the lambdas in
// the table below cannot capture anything.
struct ReaderSetting {
  std::string label_;
  void (*apply_)(Json::Value& settings);
};

// Each entry is applied to fresh defaults, not on top of the entries before it. The label becomes
// part of the observation's name, so renaming one breaks the comparison with earlier output.
const std::vector<ReaderSetting>& readerSettings() {
  static const std::vector<ReaderSetting> all = {
      {"defaults", [](Json::Value&) {}},
      {"strictMode", [](Json::Value& s) { Json::CharReaderBuilder::strictMode(&s); }},
      {"allowComments=false", [](Json::Value& s) { s["allowComments"] = false; }},
      {"collectComments=false", [](Json::Value& s) { s["collectComments"] = false; }},
      {"allowTrailingCommas=false", [](Json::Value& s) { s["allowTrailingCommas"] = false; }},
      {"allowDroppedNullPlaceholders", [](Json::Value& s) { s["allowDroppedNullPlaceholders"] = true; }},
      {"allowSingleQuotes", [](Json::Value& s) { s["allowSingleQuotes"] = true; }},
      {"allowNumericKeys", [](Json::Value& s) { s["allowNumericKeys"] = true; }},
      {"allowSpecialFloats", [](Json::Value& s) { s["allowSpecialFloats"] = true; }},
      {"failIfExtra", [](Json::Value& s) { s["failIfExtra"] = true; }},
      {"rejectDupKeys", [](Json::Value& s) { s["rejectDupKeys"] = true; }},
      {"stackLimit=10", [](Json::Value& s) { s["stackLimit"] = 10; }},
      {"strictRoot", [](Json::Value& s) { s["strictRoot"] = true; }},
      {"skipBom=false", [](Json::Value& s) { s["skipBom"] = false; }},
#if JSONCPP_VERSION_HEXA >= ((1 << 24) | (9 << 16) | (6 << 8))
      {"ecma404Mode", [](Json::Value& s) { Json::CharReaderBuilder::ecma404Mode(&s); }},
#endif
  };
  return all;
}

// The value is shown only for an accepted document, but errors are added in both cases, so a
// reader that accepts and still complains is visible. Accepting [1] without errors gives "accepted
// [1]".
std::string outcome(bool ok, const std::string& errors, const Json::Value& value) {
  std::string text = ok ? "accepted " + compact(value) : "rejected";
  if (!errors.empty()) text += " errors: " + errors;
  return text;
}

std::string charRead(const Json::Value& settings, const std::string& text) {
  Json::CharReaderBuilder builder;
  // Replaces the builder's settings as a whole, so the caller must pass a complete set and not
  // just the key it changes.
  builder.settings_ = settings;
  // The caller of newCharReader owns the reader, hence the unique_ptr.
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  // Passing both ends of the text lets a document with a NUL byte reach the reader in full.
  bool ok = reader->parse(text.data(), text.data() + text.size(), &value, &errors);
  return outcome(ok, errors, value);
}

std::string oldRead(const Json::Features& features, const std::string& text) {
  Json::Reader reader(features);
  Json::Value value;
  bool ok = reader.parse(text.data(), text.data() + text.size(), value);
  // The messages are asked for after parse, because the reader collects them while parsing.
  return outcome(ok, reader.getFormattedErrorMessages(), value);
}

} // namespace

// Observes the two settings objects themselves, then every setting with every document, under
// names such as char_reader.failIfExtra.extra_text.
void observeCharReader(Recorder& recorder) {
  recorder.observe("char_reader.default_settings", [] {
    Json::Value settings;
    Json::CharReaderBuilder::setDefaults(&settings);
    return compact(settings);
  });
  recorder.observe("char_reader.strict_settings", [] {
    Json::Value settings;
    Json::CharReaderBuilder::strictMode(&settings);
    return compact(settings);
  });
#if JSONCPP_VERSION_HEXA < ((1 << 24) | (9 << 16) | (6 << 8))
  // With headers older than 1.9.6 the table has no ecma404Mode entry, so one line says why its
  // observations are absent.
  recorder.observe("char_reader.ecma404Mode", [] {
    return std::string("not observed: CharReaderBuilder::ecma404Mode is not in "
                       "this library's headers");
  });
#endif
  for (const auto& setting : readerSettings()) {
    Json::Value settings;
    // The defaults come first, since apply_ usually sets a single key and charRead needs the full
    // set.
    Json::CharReaderBuilder::setDefaults(&settings);
    setting.apply_(settings);
    for (const auto& document : documents())
      recorder.observe("char_reader." + setting.label_ + "." + document.label_,
                       [&] { return charRead(settings, document.text_); });
  }
}

void observeOldReader(Recorder& recorder) {
  const std::pair<const char*, Json::Features> features[] = {
      {"all", Json::Features::all()}, {"strictMode", Json::Features::strictMode()}};
  // Not a structured binding: a lambda may not capture one before C++20.
  for (const auto& entry : features) {
    // Refers into the features array, which outlives the lambdas: observe runs each of them before
    // it returns.
    const Json::Features& feature = entry.second;
    for (const auto& document : documents())
      recorder.observe("old_reader." + std::string(entry.first) + "." + document.label_,
                       [&] { return oldRead(feature, document.text_); });
  }
  recorder.observe("old_reader.structured_errors.unclosed", [] {
    Json::Reader reader;
    Json::Value value;
    // The result is ignored, as only the error list of this unclosed array is observed.
    reader.parse("[1,", value);
    std::string text;
    for (const auto& error : reader.getStructuredErrors())
      text += std::to_string(error.offset_start) + "-" +
              std::to_string(error.offset_limit) + " " + error.message + ";";
    return text;
  });
}

} // namespace observer
