// What the writers print: StreamWriterBuilder for each setting, and the
// older FastWriter, StyledWriter and StyledStreamWriter.
#include "groups.h"
#include "samples.h"

#include <json/json.h>

#include <sstream>
#include <string>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace observer {

namespace {

// Writes value with the builder's defaults changed by one setting.
std::string written(const Json::Value& value, const std::string& key,
                    const Json::Value& setting) {
  Json::StreamWriterBuilder builder;
  // An empty key means no change: the builder keeps its defaults and setting is not used.
  if (!key.empty()) builder[key] = setting;
  return Json::writeString(builder, value);
}

// title names the observation and key selects the setting. They are separate because one key can
// be observed with several values, as "indentation=empty" and "indentation=two_spaces" are.
// Callers pass temporaries for setting, so the lambda's reference to it is good only until this
// call returns.
void observeSetting(Recorder& recorder, const std::string& title,
                    const std::string& key, const Json::Value& setting,
                    const std::vector<Sample>& samples) {
  for (const auto& sample : samples)
    recorder.observe("stream_writer." + title + "." + sample.label_,
                     [&] { return written(sample.value_, key, setting); });
}

// Picks its sample by position: whatever allSamples puts last is what the commentStyle
// observations print. Appending another sample there changes their input, and the list must not be
// empty.
std::vector<Sample> withComments() {
  std::vector<Sample> all = allSamples();
  return {all.back()};
}

// Selects by label, so a label renamed in numberSamples drops out of the array without an error.
// The elements keep the order of numberSamples.
Json::Value specialFloats() {
  Json::Value array(Json::arrayValue);
  for (const auto& sample : numberSamples())
    if (sample.label_ == "double_nan" || sample.label_ == "double_inf" ||
        sample.label_ == "double_-inf")
      array.append(sample.value_);
  return array;
}

// Prints all number samples as one array, so a single observation covers them all at one
// precision. The empty indentation keeps the array on one line. type goes to the builder
// unchecked, which lets observeWriterPrecision pass an unknown one.
std::string precisionWritten(int precision, const char* type) {
  Json::Value array(Json::arrayValue);
  for (const auto& sample : numberSamples()) array.append(sample.value_);
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["precision"] = precision;
  builder["precisionType"] = type;
  return Json::writeString(builder, array);
}

} // namespace

void observeStreamWriter(Recorder& recorder) {
  recorder.observe("stream_writer.default_settings", [] {
    Json::Value settings;
    Json::StreamWriterBuilder::setDefaults(&settings);
    return compact(settings);
  });
  observeSetting(recorder, "defaults", "", Json::Value(), allSamples());
  observeSetting(recorder, "indentation=empty", "indentation", "", allSamples());
  observeSetting(recorder, "indentation=two_spaces", "indentation", "  ",
                 containerSamples());
  // JsonCpp knows only "None" and "All" and throws for another commentStyle when the writer is
  // made, which happens inside the observed lambda.
  for (const char* style : {"None", "All", "Unknown"})
    observeSetting(recorder, std::string("commentStyle=") + style, "commentStyle",
                   style, withComments());
  observeSetting(recorder, "enableYAMLCompatibility", "enableYAMLCompatibility",
                 true, containerSamples());
  observeSetting(recorder, "dropNullPlaceholders", "dropNullPlaceholders", true,
                 containerSamples());
  // With the setting off, the library writes NaN as null and the infinities as 1e+9999 and
  // -1e+9999; turned on, it writes NaN, Infinity and -Infinity.
  Json::Value floats = specialFloats();
  recorder.observe("stream_writer.useSpecialFloats.special_floats",
                   [&] { return written(floats, "useSpecialFloats", true); });
  observeSetting(recorder, "emitUTF8", "emitUTF8", true, stringSamples());
  // Setting an unknown key raises no error by itself; validate finds it and copies it into
  // invalid, so the text holds both the verdict and the offending entry.
  recorder.observe("stream_writer.validate_unknown_key", [] {
    Json::StreamWriterBuilder builder;
    builder["bogus"] = 1;
    Json::Value invalid;
    bool valid = builder.validate(&invalid);
    return std::string(valid ? "valid " : "invalid ") + compact(invalid);
  });
}

void observeWriterPrecision(Recorder& recorder) {
  // Two types times the precisions 0 to 17 give 36 observations. The lambda copies type as a
  // pointer, which stays good because it points to a string literal.
  for (const char* type : {"significant", "decimal"})
    for (int precision = 0; precision <= 17; ++precision)
      recorder.observe("writer_precision." + std::string(type) + "." +
                           std::to_string(precision),
                       [=] { return precisionWritten(precision, type); });
  // With no decimal places 1.5 has to lose its fraction while 3.0 has none to lose. Unlike in
  // precisionWritten, the indentation stays at its default.
  recorder.observe("writer_precision.decimal.0.[1.5,3.0]", [] {
    Json::Value array(Json::arrayValue);
    array.append(1.5);
    array.append(3.0);
    Json::StreamWriterBuilder builder;
    builder["precision"] = 0;
    builder["precisionType"] = "decimal";
    return Json::writeString(builder, array);
  });
  // "bogus" is neither of the two names JsonCpp accepts, and it throws when the writer is made.
  recorder.observe("writer_precision.unknown_type", [] {
    return precisionWritten(3, "bogus");
  });
}

namespace {

// option is an index into fastOptions in observeOldWriters, so the numbers tested here must match
// the order of those names. 0 leaves the writer at its defaults.
std::string fastWritten(const Json::Value& value, int option) {
  Json::FastWriter writer;
  if (option == 1) writer.dropNullPlaceholders();
  if (option == 2) writer.enableYAMLCompatibility();
  if (option == 3) writer.omitEndingLineFeed();
  return writer.write(value);
}

std::string styledStreamWritten(const Json::Value& value) {
  // Two spaces replace this writer's default indentation, a tab.
  Json::StyledStreamWriter writer("  ");
  std::ostringstream out;
  writer.write(out, value);
  return out.str();
}

} // namespace

void observeOldWriters(Recorder& recorder) {
  const char* fastOptions[] = {"default", "dropNullPlaceholders",
                               "enableYAMLCompatibility", "omitEndingLineFeed"};
  for (const auto& sample : allSamples())
    recorder.observe("old_writers.fast.default." + sample.label_,
                     [&] { return fastWritten(sample.value_, 0); });
  // Starts at 1 because option 0 was observed above, over all samples.
  for (int option = 1; option <= 3; ++option)
    for (const auto& sample : containerSamples())
      recorder.observe("old_writers.fast." + std::string(fastOptions[option]) +
                           "." + sample.label_,
                       [&] { return fastWritten(sample.value_, option); });
  for (const auto& sample : allSamples()) {
    recorder.observe("old_writers.styled." + sample.label_, [&] {
      Json::StyledWriter writer;
      return writer.write(sample.value_);
    });
    recorder.observe("old_writers.styled_stream." + sample.label_,
                     [&] { return styledStreamWritten(sample.value_); });
    recorder.observe("old_writers.toStyledString." + sample.label_,
                     [&] { return sample.value_.toStyledString(); });
  }
  for (const auto& sample : stringSamples())
    recorder.observe("old_writers.valueToQuotedString." + sample.label_, [&] {
      // The text is passed as a C string without a length, so quoting ends at the first zero byte:
      // a sample holding "ab", a zero and "cd" would give only "ab".
      return Json::valueToQuotedString(sample.value_.asCString());
    });
}

} // namespace observer
