// The runner's work on one document without any isolation: the parse under
// each profile and the round trip of the rfc8259 value, straight library
// calls. The benchmark's baseline, in process and one process per document.
#ifndef CONFORMANCE_BENCHMARK_PLAIN_CHECK_H_INCLUDED
#define CONFORMANCE_BENCHMARK_PLAIN_CHECK_H_INCLUDED

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

namespace conformance {


class PlainCheck {
public:
  // The runner's profiles: rfc8259, strict and default from a builder,
  // legacy made per document below.
  PlainCheck() {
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
    Json::Reader legacy(Json::Features::strictMode());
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
    return accepted;
  }

private:
  std::vector<std::unique_ptr<Json::CharReader>> readers_;  // rfc8259 first
  Json::StreamWriterBuilder styled_;
  Json::StreamWriterBuilder compact_;
};

} // namespace conformance

#endif // CONFORMANCE_BENCHMARK_PLAIN_CHECK_H_INCLUDED
