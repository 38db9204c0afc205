/*
 * Turns the results of a run into one JUnit XML string. The places of the deviations are worked
 * out once per document; then, for one profile after another, the documents are walked in run
 * order, classified, and written as testcases while failures, errors and skips are counted. A
 * testsuite's opening tag carries those counts, so it is put together only after its testcases,
 * and the root element only after the last testsuite. Text from the run goes through the escaping
 * functions as it is joined in, while the helpers that build plain descriptions leave that to
 * their caller.
 */
#include "reports/markup/junit_report.h"

#include "model/kind_tally.h"
#include "model/summary.h"
#include "reports/markup/deviation_places.h"
#include "support/escape.h"
#include "reports/markup/markup.h"

#include <map>
#include <vector>

namespace conformance {

namespace {

// What one document is under one profile's testsuite.
enum class CaseResult { Passed, Failed, Skipped, NotRead };

// Decides by order: a document not read is an error even if it also lacks an outcome, then the
// outcome recorded for the profile decides, and with none recorded the document counts as skipped.
CaseResult resultUnder(const DocumentResult& document,
                       const DeviationPlaces& places,
                       const std::string& profile, const std::string& judged) {
  // The runner's error, not the library's: under every profile alike.
  if (!document.notRead_.empty())
    return CaseResult::NotRead;
  // The index must be that of the outcome, since places.underProfile_ runs parallel to outcomes_
  // and not to the run's list of profiles.
  for (std::size_t i = 0; i < document.outcomes_.size(); ++i) {
    if (document.outcomes_[i].profile_ != profile)
      continue;
    // The round trip, value and text checks belong to the document and not to one outcome, so they
    // are charged to the judged profile alone. A document that parses as expected under three
    // profiles but fails its round trip gives one failure, not three.
    const bool checksFailed =
        profile == judged &&
        (places.roundTrip_ || places.values_ || places.text_);
    return places.underProfile_[i] || checksFailed ? CaseResult::Failed
                                                   : CaseResult::Passed;
  }
  return CaseResult::Skipped;
}

// The --known kinds of a gated run with their notes: their documents are
// known deviations, skipped rather than failed, as the gate passes them.
std::map<std::string, std::string> knownNotes(const RunResults& results) {
  // Without a --known file the map stays empty, so the lookup made for a failed case finds nothing
  // and the failure stands.
  std::map<std::string, std::string> notes;
  if (!results.knownGiven_) return notes;
  for (const KindEntry& entry : kindsOf(results))
    if (entry.known_) notes.emplace(entry.kind_, entry.knownNote_);
  return notes;
}

// The returned text begins with the ">" that ends the testcase's opening tag, which the caller
// leaves open. Kind and note are joined first and escaped together, so kind K with note n reads
// "known deviation: K (n)", and an empty note drops the parentheses.
std::string knownSkip(const std::string& kind, const std::string& note) {
  const std::string message =
      "known deviation: " + kind + (note.empty() ? "" : " (" + note + ")");
  return ">\n      <skipped message=\"" + escapeAttribute(message) +
         "\"/>\n    </testcase>\n";
}

// Gives one attribute with a leading space, so calls can be chained inside a tag. The name is
// written unescaped and must be a plain attribute name.
std::string count(const char* name, std::size_t value) {
  return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// The run, the summary every report gives, and what a failure here counts.
std::string runDescription(const RunResults& results, const RunSummary& summary,
                           const std::string& profile) {
  // Built as plain text with line feeds; the caller escapes the whole of it once, so nothing is
  // escaped here.
  std::string settings;
  for (const auto& setting : results.settings_)
    settings += (settings.empty() ? "" : " ") + setting.first + "=" +
                setting.second;
  return "jsoncpp " + results.library_ + ", profile " + profile +
         ", settings: " + (settings.empty() ? "none" : settings) +
         ", locale " + results.locale_ + "\n" + summaryLine(summary) +
         "\nfailures: documents deviating under this profile" +
         (profile == results.judged_ ? " (its parse, round trip, values or text)" : "") +
         "\n" +
         (results.knownGiven_ ? "skipped: also documents of a kind the --known file lists\n"
                              : "");
}

} // namespace

// The record callback runs only for cases written as failures, once under each profile where the
// document fails.
std::string formatJUnitReport(const RunResults& results,
                              const RecordText& record) {
  const RunSummary summary = summarize(results.documents_, results.judged_);
  // One entry per document in the same order, so that places[d] belongs to documents_[d] in the
  // loops below.
  std::vector<DeviationPlaces> places;
  places.reserve(results.documents_.size());
  for (const DocumentResult& document : results.documents_)
    places.push_back(placeDeviations(document));

  const std::map<std::string, std::string> known = knownNotes(results);
  std::string suites;
  std::size_t allTests = 0;
  std::size_t allFailures = 0;
  std::size_t allSkipped = 0;
  std::size_t allErrors = 0;
  for (const std::string& profile : results.profiles_) {
    const std::string classname = escapeAttribute("conformance." + profile);
    std::string cases;
    std::size_t failures = 0;
    std::size_t skipped = 0;
    std::size_t errors = 0;
    for (std::size_t d = 0; d < results.documents_.size(); ++d) {
      const DocumentResult& document = results.documents_[d];
      // The opening tag is left without its ">" because the cases below end it differently: a pass
      // closes it at once, the others put a child element inside.
      cases += "    <testcase name=\"" +
               escapeAttribute(escapeBytes(document.file_)) +
               "\" classname=\"" + classname + "\"";
      switch (resultUnder(document, places[d], profile, results.judged_)) {
      case CaseResult::Passed:
        cases += "/>\n";
        break;
      case CaseResult::Skipped:
        ++skipped;
        cases += ">\n      <skipped message=\"not run under this "
                 "profile\"/>\n    </testcase>\n";
        break;
      case CaseResult::Failed: {
        // Looked up only after the case has failed, so a document of a known kind still passes
        // under a profile where it does not deviate.
        const auto note = known.find(document.kind_);
        if (note != known.end()) {
          ++skipped;
          cases += knownSkip(note->first, note->second);
          break;
        }
        ++failures;
        const std::string text = record(document);
        // The kind goes on a line before the record in the message attribute only; the element's
        // text holds the record alone. escapeAttribute writes the line feeds as references, so
        // they survive in the attribute.
        const std::string message =
            document.kind_.empty() ? text : document.kind_ + "\n" + text;
        cases += ">\n      <failure type=\"deviation\" message=\"" +
                 escapeAttribute(message) + "\">" + escapeMarkup(text) +
                 "</failure>\n    </testcase>\n";
        break;
      }
      case CaseResult::NotRead: {
        ++errors;
        const std::string text = "not read: " + escapeBytes(document.notRead_);
        cases += ">\n      <error type=\"not_read\" message=\"" +
                 escapeAttribute(text) + "\">" + escapeMarkup(text) +
                 "</error>\n    </testcase>\n";
        break;
      }
      }
    }
    // Skipped and unread documents are included, so passes are tests less failures, errors and
    // skips.
    const std::size_t tests = results.documents_.size();
    suites += "  <testsuite name=\"" + escapeAttribute(profile) + "\"" +
              count("tests", tests) + count("failures", failures) +
              count("errors", errors) + count("skipped", skipped) + ">\n" + cases +
              "    <system-out>" +
              escapeMarkup(runDescription(results, summary, profile)) +
              "</system-out>\n  </testsuite>\n";
    // The totals count a document once per profile: 10 documents under 3 profiles make 30 tests.
    allTests += tests;
    allFailures += failures;
    allSkipped += skipped;
    allErrors += errors;
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<testsuites name=\"" +
         escapeAttribute("jsoncpp " + results.library_ + " conformance") +
         "\"" + count("tests", allTests) + count("failures", allFailures) +
         count("errors", allErrors) + count("skipped", allSkipped) + ">\n" + suites +
         "</testsuites>\n";
}

} // namespace conformance
