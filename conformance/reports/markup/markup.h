// Text made safe inside XML 1.0 and HTML, as element content or as a quoted
// attribute value.
#ifndef CONFORMANCE_MARKUP_H_INCLUDED
#define CONFORMANCE_MARKUP_H_INCLUDED

#include <string>

namespace conformance {

// & < > " ' become character references. Bytes that neither format may
// hold, even as references (control characters other than tab, line feed
// and carriage return; DEL and the C1 controls; U+FFFE and U+FFFF; invalid
// UTF-8), become \xNN as in escape.h; other UTF-8 is kept. Raw document
// bytes go through escapeBytes first, which loses nothing; this step only
// makes the rest (records, reader messages) safe.
std::string escapeMarkup(const std::string& text);

// The same for an attribute value, where tab, line feed and carriage return
// are references too, so an XML parser keeps them.
std::string escapeAttribute(const std::string& text);

} // namespace conformance

#endif // CONFORMANCE_MARKUP_H_INCLUDED
