// The library's exceptions lose their message.
#include <json/json.h>

char const* Json::Exception::what() const noexcept { return ""; }
