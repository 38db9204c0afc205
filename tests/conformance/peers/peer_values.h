// Values of the common model written short, for the tables of the peers'
// tests: numbers with their form (i:1, d:1, t:1e999, o:1e999), strings in
// quotes with bytes outside printable ASCII as \xNN, members in the order
// held.
#ifndef CONFORMANCE_TESTS_PEER_VALUES_H_INCLUDED
#define CONFORMANCE_TESTS_PEER_VALUES_H_INCLUDED

#include "peers/peer_value.h"

#include <cstdio>
#include <string>

namespace conformance {

inline std::string quoted(const std::string& bytes) {
  std::string text = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  return text + "\"";
}

inline std::string notation(const PeerValue& value) {
  switch (value.type_) {
  case ValueType::Null: return "null";
  case ValueType::False: return "false";
  case ValueType::True: return "true";
  case ValueType::Number: {
    const char* form[] = {"i:", "d:", "t:", "o:"};
    return form[static_cast<int>(value.numberForm_)] + value.text_;
  }
  case ValueType::String: return quoted(value.text_);
  case ValueType::Array: {
    std::string text = value.cut_ ? "[cut" : "[";
    for (std::size_t i = 0; i < value.elements_.size(); ++i)
      text += (i ? "," : "") + notation(value.elements_[i]);
    return text + "]";
  }
  case ValueType::Object: {
    std::string text = value.cut_ ? "{cut" : "{";
    for (std::size_t i = 0; i < value.members_.size(); ++i)
      text += (i ? "," : "") + quoted(value.members_[i].first) + ":" +
              notation(value.members_[i].second);
    return text + "}";
  }
  }
  return "?";
}

} // namespace conformance

#endif // CONFORMANCE_TESTS_PEER_VALUES_H_INCLUDED
