// valueToQuotedString puts quotes around the text and escapes nothing.
#include <json/json.h>

Json::String Json::valueToQuotedString(const char* value) {
  return "\"" + Json::String(value) + "\"";
}
