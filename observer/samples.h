// The tables the groups observe the library on: values for the writers and
// conversions, documents for the readers, each with a label for the name.
#ifndef OBSERVER_SAMPLES_H_INCLUDED
#define OBSERVER_SAMPLES_H_INCLUDED

#include <json/json.h>

#include <string>
#include <vector>

namespace observer {

struct Sample {
  std::string label_;
  Json::Value value_;
};

struct Document {
  std::string label_;
  std::string text_;
};

std::vector<Sample> numberSamples();
std::vector<Sample> stringSamples();
std::vector<Sample> containerSamples();
// All of the above, and null, booleans and a value with comments.
std::vector<Sample> allSamples();
std::vector<Document> documents();

// The value written with the library's compact settings (indentation "").
std::string compact(const Json::Value& value);

} // namespace observer

#endif // OBSERVER_SAMPLES_H_INCLUDED
