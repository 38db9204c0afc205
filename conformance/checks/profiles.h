// Reader configurations ("profiles") that every document is parsed under,
// and parsing bytes under one of them.
#ifndef CONFORMANCE_PROFILES_H_INCLUDED
#define CONFORMANCE_PROFILES_H_INCLUDED

#include "model/results.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Json {
class CharReader;
class Reader;
class Value;
} // namespace Json

namespace conformance {

enum class ReaderKind { Builder, Legacy };

struct Profile {
  std::string name_;
  ReaderKind kind_ = ReaderKind::Builder;
  // CharReaderBuilder settings (Builder); shared, never changed once made.
  std::shared_ptr<const Json::Value> settings_;
};

// The profiles named (all when names is empty), in run order, with each
// KEY=VALUE setting applied to every builder-based one. False with a message
// for an unknown profile, an unknown setting (CharReaderBuilder::validate),
// or a VALUE that is no JSON scalar of the setting's kind.
bool makeProfiles(const std::vector<std::string>& names,
                  const std::vector<std::pair<std::string, std::string>>& settings,
                  std::vector<Profile>& profiles, std::string& error);

// One profile's reader, made once and reused document after document.
class ProfileReader {
public:
  explicit ProfileReader(const Profile& profile);  // may throw (settings)
  ~ProfileReader();

  // Accepted with the value, Rejected with the reader's errors, or Threw with
  // the exception's text. std::bad_alloc is let through: it means the process
  // went over its memory cap, which its caller handles.
  Outcome parse(const std::string& bytes, Json::Value& value,
                std::string& detail);

private:
  void makeReader();

  Profile profile_;
  std::unique_ptr<Json::CharReader> charReader_;
  std::unique_ptr<Json::Reader> legacyReader_;
};

} // namespace conformance

#endif // CONFORMANCE_PROFILES_H_INCLUDED
