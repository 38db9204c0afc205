#include "checks/profiles.h"

#include <json/json.h>
#include <simdjson.h>

#include <algorithm>
#include <climits>
#include <new>

namespace conformance {

namespace {

// Every profile, in the order runs use.
const std::vector<std::string>& allProfileNames() {
  static const std::vector<std::string> names = {"rfc8259", "strict",
                                                 "default", "legacy"};
  return names;
}

// The profile's own reader settings, before any --setting.
Profile makeProfile(const std::string& name, Json::Value& settings) {
  Profile profile;
  profile.name_ = name;
  if (name == "rfc8259") {
    // RFC 8259 allows any value at the top and only says names SHOULD be
    // unique.
    Json::CharReaderBuilder::strictMode(&settings);
    settings["strictRoot"] = false;
    settings["rejectDupKeys"] = false;
  } else if (name == "strict") {
    Json::CharReaderBuilder::strictMode(&settings);
  } else if (name == "default") {
    Json::CharReaderBuilder::setDefaults(&settings);
  } else {
    profile.kind_ = ReaderKind::Legacy;
  }
  return profile;
}

// VALUE is JSON text; it is read with the reference parser, not with the
// library under examination.
bool parseSettingValue(const std::string& key, const std::string& text,
                       Json::Value& value, std::string& error) {
  simdjson::dom::parser parser;
  simdjson::dom::element element;
  if (parser.parse(simdjson::padded_string(text)).get(element) !=
      simdjson::SUCCESS) {
    error = "setting " + key + ": " + text + " is not a JSON value";
    return false;
  }
  switch (element.type()) {
  case simdjson::dom::element_type::BOOL:
    value = bool(element.get_bool());
    return true;
  case simdjson::dom::element_type::INT64:
    value = Json::Int64(int64_t(element.get_int64()));
    return true;
  case simdjson::dom::element_type::UINT64:
    value = Json::UInt64(uint64_t(element.get_uint64()));
    return true;
  case simdjson::dom::element_type::DOUBLE:
    value = double(element.get_double());
    return true;
  case simdjson::dom::element_type::STRING:
    value = std::string(std::string_view(element.get_string()));
    return true;
  case simdjson::dom::element_type::NULL_VALUE:
    value = Json::Value();
    return true;
  default:
    error = "setting " + key + ": " + text + " is not a single value";
    return false;
  }
}

// Builders read their settings when a reader is made and throw on a value of
// the wrong kind; refusing it here keeps that out of the run.
bool checkSettingKind(const std::string& key, const Json::Value& value,
                      std::string& error) {
  Json::Value defaults;
  Json::CharReaderBuilder::setDefaults(&defaults);
  const Json::Value& model = defaults[key];
  if (model.isBool() && !value.isBool()) {
    error = "setting " + key + " takes true or false";
    return false;
  }
  if (model.isIntegral() && !model.isBool() &&
      !(value.isIntegral() && !value.isBool() && value.isUInt())) {
    error = "setting " + key + " takes an integer from 0 to " +
            std::to_string(UINT_MAX);
    return false;
  }
  return true;
}

} // namespace

bool makeProfiles(const std::vector<std::string>& names,
                  const std::vector<std::pair<std::string, std::string>>& settings,
                  std::vector<Profile>& profiles, std::string& error) {
  const std::vector<std::string>& known = allProfileNames();
  for (const std::string& name : names) {
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      error = "unknown profile " + name + " (known: rfc8259, strict, default, legacy)";
      return false;
    }
  }
  std::vector<std::pair<std::string, Json::Value>> values;
  for (const auto& setting : settings) {
    Json::Value value;
    if (!parseSettingValue(setting.first, setting.second, value, error))
      return false;
    Json::CharReaderBuilder builder;
    builder[setting.first] = value;
    Json::Value invalid;
    if (!builder.validate(&invalid)) {
      error = "unknown setting " + setting.first;
      return false;
    }
    if (!checkSettingKind(setting.first, value, error)) return false;
    values.emplace_back(setting.first, value);
  }
  profiles.clear();
  for (const std::string& name : known) {
    if (!names.empty() &&
        std::find(names.begin(), names.end(), name) == names.end())
      continue;
    Json::Value builderSettings;
    Profile profile = makeProfile(name, builderSettings);
    if (profile.kind_ == ReaderKind::Builder) {
      for (const auto& value : values) builderSettings[value.first] = value.second;
      profile.settings_ =
          std::make_shared<const Json::Value>(std::move(builderSettings));
    }
    profiles.push_back(profile);
  }
  return true;
}

ProfileReader::ProfileReader(const Profile& profile) : profile_(profile) {
  makeReader();
}

void ProfileReader::makeReader() {
  if (profile_.kind_ == ReaderKind::Builder) {
    Json::CharReaderBuilder builder;
    builder.settings_ = *profile_.settings_;
    charReader_.reset(builder.newCharReader());
  } else {
    // The classic reader is one of the profiles judged; 1.9.4 marks it
    // deprecated.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    legacyReader_.reset(new Json::Reader(Json::Features::strictMode()));
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  }
}

ProfileReader::~ProfileReader() = default;

Outcome ProfileReader::parse(const std::string& bytes, Json::Value& value,
                             std::string& detail) {
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  detail.clear();
  try {
    bool accepted;
    if (charReader_) {
      accepted = charReader_->parse(begin, end, &value, &detail);
    } else {
      accepted = legacyReader_->parse(begin, end, value);
      if (!accepted) detail = legacyReader_->getFormattedErrorMessages();
    }
    return accepted ? Outcome::Accepted : Outcome::Rejected;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& exception) {
    detail = exception.what();
  } catch (...) {
    detail = "unknown exception";
  }
  // A reader that threw may be left in any state: start the next document
  // with a fresh one.
  try {
    makeReader();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    // The old reader stays; it was made from the same settings.
  }
  return Outcome::Threw;
}

} // namespace conformance
