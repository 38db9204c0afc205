// The runner's work on one document without any isolation: the parse under
// each profile and the round trip of the rfc8259 value, and with
// WithReference also the reference's parse and the comparison of the two
// trees, as straight calls. The benchmarks' baseline, in process and one
// process per document.
#ifndef CONFORMANCE_BENCHMARK_PLAIN_CHECK_H_INCLUDED
#define CONFORMANCE_BENCHMARK_PLAIN_CHECK_H_INCLUDED

#include "checks/reference_parser.h"
#include "checks/value_comparison.h"

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

namespace conformance {


class PlainCheck {
public:
  enum Work { LibraryOnly, WithReference };

  // The runner's profiles: rfc8259, strict and default from a builder,
  // legacy made per document below.
  explicit PlainCheck(Work work = LibraryOnly) : work_(work) {
    Json::CharReaderBuilder rfc8259;
    Json::CharReaderBuilder::strictMode(&rfc8259.settings_);
    rfc8259["strictRoot"] = false;
    rfc8259["rejectDupKeys"] = false;
    Json::CharReaderBuilder strict;
    Json::CharReaderBuilder::strictMode(&strict.settings_);
    const Json::CharReaderBuilder defaults;
    const Json::CharReaderBuilder* builders[] = {&rfc8259, &strict, &defaults};
    for (const Json::CharReaderBuilder* builder : builders)
      readers_.emplace_back(builder->newCharReader());
    compact_["indentation"] = "";
  }

  // The number of profiles that accepted the document (the work is what is
  // measured; the count keeps it from being optimised away).
  int check(const std::string& bytes) {
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    int accepted = 0;
    Json::Value judged;
    bool judgedAccepted = false;
    for (std::size_t i = 0; i < readers_.size(); ++i) {
      Json::Value value;
      std::string errors;
      bool ok = false;
      try {
        ok = readers_[i]->parse(begin, end, &value, &errors);
      } catch (const std::exception&) {
      }
      accepted += ok;
      if (i == 0 && ok) {
        judged.swap(value);
        judgedAccepted = true;
      }
    }
    // The classic reader on purpose: the runner judges it too; 1.9.4 marks it
    // deprecated.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    Json::Reader legacy(Json::Features::strictMode());
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    Json::Value value;
    try {
      accepted += legacy.parse(begin, end, value);
    } catch (const std::exception&) {
    }
    if (judgedAccepted) {
      for (const Json::StreamWriterBuilder* writer : {&styled_, &compact_}) {
        const std::string text = Json::writeString(*writer, judged);
        Json::Value readBack;
        std::string errors;
        const bool same =
            readers_[0]->parse(text.data(), text.data() + text.size(), &readBack,
                               &errors) &&
            readBack == judged;
        accepted += same;
      }
    }
    if (work_ == LibraryOnly) return accepted;
    const ReferenceVerdict reference = reference_.parse(bytes);
    if (judgedAccepted && reference.outcome_ == ReferenceOutcome::Accepted)
      accepted += compareWithReference(reference_, judged).outcome_ ==
                  ValueOutcome::Same;
    return accepted;
  }

private:
  Work work_;
  ReferenceParser reference_;
  std::vector<std::unique_ptr<Json::CharReader>> readers_;  // rfc8259 first
  Json::StreamWriterBuilder styled_;
  Json::StreamWriterBuilder compact_;
};

} // namespace conformance

#endif // CONFORMANCE_BENCHMARK_PLAIN_CHECK_H_INCLUDED
