#include "peers/peer_adapters.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace conformance {

std::string doubleText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

PeerValue integerValue(std::int64_t value) {
  return numberValue(NumberForm::Integer, std::to_string(value));
}

PeerValue unsignedValue(std::uint64_t value) {
  return numberValue(NumberForm::Integer, std::to_string(value));
}

PeerValue doubleValue(double value) {
  return numberValue(NumberForm::Double, doubleText(value));
}

PeerValue numberValue(NumberForm form, std::string text) {
  PeerValue value;
  value.type_ = ValueType::Number;
  value.numberForm_ = form;
  value.text_ = std::move(text);
  return value;
}

PeerValue stringValue(std::string bytes) {
  PeerValue value;
  value.type_ = ValueType::String;
  value.text_ = std::move(bytes);
  return value;
}

PeerValue literalValue(ValueType type) {
  PeerValue value;
  value.type_ = type;
  return value;
}

PeerValue cutValue(ValueType type) {
  PeerValue value;
  value.type_ = type;
  value.cut_ = true;
  return value;
}

} // namespace conformance
