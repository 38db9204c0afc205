// Every field of a record the schema lists, one "name=value" line each, for
// tests that compare records whole. Only the fields of `source` when given.
#ifndef CONFORMANCE_TESTS_SCHEMA_DUMP_H_INCLUDED
#define CONFORMANCE_TESTS_SCHEMA_DUMP_H_INCLUDED

#include "model/results_schema.h"

#include <string>

namespace fixture {

class SchemaDump {
public:
  explicit SchemaDump(const conformance::Source* only) : only_(only) {}
  std::string out_;

  void bytes(const conformance::Field& f, const std::string& v) { line(f, v); }
  void text(const conformance::Field& f, const std::string& v) { line(f, v); }
  template <typename I> void number(const conformance::Field& f, I v) {
    line(f, std::to_string(v));
  }
  void flag(const conformance::Field& f, bool v) { line(f, v ? "1" : "0"); }
  template <typename E> void name(const conformance::Field& f, E v) {
    line(f, conformance::enumName(v));
  }
  void choice(const conformance::Field& f, bool v, const char* a,
              const char* b) {
    line(f, v ? a : b);
  }
  template <typename P, typename V>
  void nested(const conformance::Field& f, const P& part, V visit) {
    line(f, "{");
    visit(*this, part);
  }
  template <typename Items>
  void outcomes(const conformance::Field& f, const Items& items) {
    line(f, std::to_string(items.size()));
    for (const auto& item : items) conformance::visitProfileOutcome(*this, item);
  }
  template <typename Items, typename V>
  void records(const conformance::Field& f, const Items& items, V visit) {
    line(f, std::to_string(items.size()));
    for (const auto& item : items) visit(*this, item);
  }
  template <typename Items> void strings(const conformance::Field& f, const Items& items) {
    for (const auto& item : items) line(f, item);
  }
  template <typename Items> void settings(const conformance::Field& f, const Items& items) {
    for (const auto& item : items) line(f, item.first + "=" + item.second);
  }

private:
  void line(const conformance::Field& f, const std::string& value) {
    if (only_ != nullptr && f.source_ != *only_) return;
    out_ += std::string(f.name_) + "=" + value + "\n";
  }
  // Null lets every field through. Only the address is kept, so the source must outlive the dump.
  const conformance::Source* only_;
};

} // namespace fixture

#endif // CONFORMANCE_TESTS_SCHEMA_DUMP_H_INCLUDED
