/*
 * Wraps the library's reader and writer builders so that cases can compare whole results as single
 * strings. Success and failure both come back as text from one call, and parsed values pass
 * through the same one-line writer, which keeps layout out of the expected strings.
 */
#include "api_support.h"

#include <memory>
#include <stdexcept>

namespace api {

std::string parseOutcome(const Json::CharReaderBuilder& builder,
                         const std::string& document) {
  // The caller owns what newCharReader returns; the unique_ptr frees it also when parse throws, as
  // it does past stackLimit.
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  const char* begin = document.data();
  if (!reader->parse(begin, begin + document.size(), &root, &errors))
    return "error " + errors;
  return "ok " + compact(root);
}

Json::Value fromJson(const std::string& document) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  const char* begin = document.data();
  if (!reader->parse(begin, begin + document.size(), &root, &errors))
    throw std::runtime_error("fixture document invalid: " + errors);
  return root;
}

std::string compact(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["useSpecialFloats"] = true;
  builder["commentStyle"] = "None";
  return Json::writeString(builder, value);
}

std::string labelled(const std::string& name, const std::string& text) {
  return name + ": " + text;
}

} // namespace api
