// Helpers shared by the families: reading and writing through the builders,
// and texts that name a table row, so that a failed row says which it was.
#ifndef API_SUPPORT_H_INCLUDED
#define API_SUPPORT_H_INCLUDED

#include <json/json.h>

#include <string>

namespace api {

// "ok " and the value on one line, or "error " and the reader's messages.
std::string parseOutcome(const Json::CharReaderBuilder& builder,
                         const std::string& document);

// Reads a document with the default settings; throws if it is invalid.
Json::Value fromJson(const std::string& document);

// The value on one line, as the builder writes it with no indentation
// (non-finite numbers as NaN and Infinity), without its comments.
std::string compact(const Json::Value& value);

// The row's name before the text: "name: text".
std::string labelled(const std::string& name, const std::string& text);

} // namespace api

#endif // API_SUPPORT_H_INCLUDED
