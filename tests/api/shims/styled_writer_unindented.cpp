// StyledWriter loses its indentation: nested lines start at the margin.
#include <json/json.h>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

void Json::StyledWriter::indent() {}

void Json::StyledWriter::unindent() {}
