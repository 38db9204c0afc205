/*
 * Builds run results by hand, without running the library, and prints them as text that tests can
 * compare. A record starts in document(), gets its round trip, value and reference results in
 * fourProfiles(), and may then be altered by the run that collects it. Only after that is it
 * passed to judgeDocument(), so a change meant to affect the verdict has to come before that call.
 * Indices are given by final position in the run. The larger generated run draws some outcomes
 * from a seeded sequence, so the same size gives the same run again.
 */
#include "reports/results_fixture.h"

#include "model/verdict.h"
#include "support/escape.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

using namespace conformance;

namespace fixture {

// The name already contains "&amp;", so an escaper that spares existing references would be
// caught. The hex escape ends at "]", which is not a hex digit, leaving a single 0xFF byte that is
// invalid in UTF-8.
const char kHostileFile[] = "n_hostile_<b>&amp;\"'\xFF]]>.json";
const char kNotReadFile[] = "y_fifo.json";
// Holds both a tag and a ready-made reference; in XML the latter has to appear as "&amp;amp;" to
// read back unchanged.
const char kNotReadReason[] = "a FIFO <b>&amp;</b>";

namespace {
// A zero byte, invalid UTF-8 (0xC3 0x28), markup and the end of a CDATA
// section.
const char kHostileHead[] = "[\"\0\", \"\xC3\x28\", \"<b>&amp;</b>\", \"]]>\"]";
} // namespace

// Two runs with equal dumps may still differ in what is not printed, such as timeoutNs_, judged_,
// savedAs_ or kinds_. A test that cares about those must compare them itself.
std::string dump(const RunResults& results) {
  std::ostringstream out;
  out << "library " << results.library_ << "\nprofiles";
  for (const std::string& profile : results.profiles_)
    out << ' ' << profile;
  out << "\nsettings";
  for (const auto& setting : results.settings_)
    out << ' ' << setting.first << '=' << setting.second;
  out << "\nlocale " << results.locale_ << "\nshard " << results.shardIndex_
      << '/' << results.shardCount_ << " of " << results.unsplitDocuments_
      << '\n';
  // Documents are printed in vector order along with their index, so both a wrong order and a
  // wrong index show up.
  for (const DocumentResult& document : results.documents_) {
    out << "document " << escapeBytes(document.file_) << " index "
        << document.index_ << " expected "
        << expectationName(document.expected_) << " size " << document.size_
        << " head " << escapeBytes(document.head_) << " deviates "
        << document.deviates_ << '\n';
    for (const ProfileOutcome& outcome : document.outcomes_)
      out << "  " << outcome.profile_ << ' ' << outcomeName(outcome.outcome_)
          << ' ' << escapeBytes(outcome.detail_) << '\n';
    const RoundTrip& roundTrip = document.roundTrip_;
    out << "  roundtrip " << roundTripName(roundTrip.outcome_) << ' '
        << escapeBytes(roundTrip.styled_) << " | "
        << escapeBytes(roundTrip.compact_) << " | "
        << escapeBytes(roundTrip.detail_) << '\n';
    out << "  reference " << referenceName(document.reference_.outcome_) << ' '
        << escapeBytes(document.reference_.detail_) << '\n';
    const ValueComparison& values = document.values_;
    out << "  values " << valueName(values.outcome_) << ' '
        << escapeBytes(values.path_) << " | "
        << escapeBytes(values.libraryValue_) << " | "
        << escapeBytes(values.referenceValue_) << '\n';
    out << "  text " << textName(document.text_.outcome_) << ' '
        << escapeBytes(document.text_.written_) << '\n';
    for (const std::string& reason : document.reasons_)
      out << "  reason " << escapeBytes(reason) << '\n';
    // Printed only when there is a reason, so documents that were read have no such line.
    if (!document.notRead_.empty())
      out << "  not read " << escapeBytes(document.notRead_) << '\n';
  }
  for (const Duplicate& duplicate : results.duplicates_)
    out << "duplicate " << escapeBytes(duplicate.path_) << " same as "
        << escapeBytes(duplicate.sameAs_) << '\n';
  return out.str();
}

// The result is neither numbered nor judged; callers do both where they need it.
DocumentResult document(
    const std::string& file, Expectation expected, const std::string& head,
    std::initializer_list<std::pair<const char*, Outcome>> outcomes) {
  DocumentResult result;
  result.file_ = file;
  result.expected_ = expected;
  result.head_ = head;
  // Right as long as head is the whole document. A caller that passes just the beginning must set
  // size_ afterwards, as smallRun() does for the 100000 brackets.
  result.size_ = head.size();
  for (const auto& outcome : outcomes) {
    ProfileOutcome profileOutcome;
    profileOutcome.profile_ = outcome.first;
    profileOutcome.outcome_ = outcome.second;
    // Gives the outcome a plausible detail text. Accepted and TimedOut match no branch and keep
    // the default detail.
    if (outcome.second == Outcome::Rejected)
      profileOutcome.detail_ = "* Line 1, Column 2\n  Syntax error";
    else if (outcome.second == Outcome::Threw)
      profileOutcome.detail_ = "std::runtime_error: bad input";
    else if (outcome.second == Outcome::Crashed)
      profileOutcome.detail_ = "SIGSEGV";
    result.outcomes_.push_back(profileOutcome);
  }
  return result;
}

namespace {

// Short names let the last four arguments of fourProfiles() read as a table row in the order
// rfc8259, strict, default, legacy: "A, R, A, A" means that strict alone rejects.
const Outcome A = Outcome::Accepted;
const Outcome R = Outcome::Rejected;
const Outcome T = Outcome::Threw;
const Outcome C = Outcome::Crashed;
const Outcome H = Outcome::TimedOut;

DocumentResult fourProfiles(const std::string& file, Expectation expected,
                            const std::string& head, Outcome rfc8259,
                            Outcome strict, Outcome byDefault, Outcome legacy) {
  DocumentResult result =
      document(file, expected, head,
               {{"rfc8259", rfc8259}, {"strict", strict},
                {"default", byDefault}, {"legacy", legacy}});
  // Round trip and value comparison are filled in only for a document accepted under rfc8259;
  // otherwise they keep their defaults. Both start as Same, and a caller wanting a deviation
  // overwrites them.
  if (rfc8259 == A) {
    result.roundTrip_.outcome_ = RoundTripOutcome::Same;
    result.roundTrip_.styled_ = head;
    result.roundTrip_.compact_ = head;
    result.values_.outcome_ = ValueOutcome::Same;
  }
  // The reference parser is taken to agree with the expectation; Expectation::Either counts as
  // accepted.
  result.reference_.outcome_ = expected == Expectation::Reject
                                   ? ReferenceOutcome::Rejected
                                   : ReferenceOutcome::Accepted;
  return result;
}

} // namespace

// Ten documents in name order, which together show the kinds of deviation the reports must render.
// Golden files, failure counts and the merge messages depend on the names, order and outcomes
// here, so an added or moved document affects all of them.
RunResults smallRun() {
  RunResults run;
  run.library_ = "1.9.5";
  run.profiles_ = {"rfc8259", "strict", "default", "legacy"};
  run.settings_ = {{"stackLimit", "1000"}};

  std::vector<DocumentResult>& documents = run.documents_;
  documents.push_back(fourProfiles("i_number_huge_exp.json",
                                   Expectation::Either, "[1e99999]", A, A, A,
                                   A));
  // Replaces the Same set by fourProfiles(). Every profile accepts this document and either answer
  // is allowed, so the round trip is its deviation.
  documents.back().roundTrip_.outcome_ = RoundTripOutcome::Changed;
  documents.back().roundTrip_.styled_ = "[\n\t1e+9999\n]";
  documents.back().roundTrip_.compact_ = "[1e+9999]";
  documents.back().roundTrip_.detail_ = "the written text reads back as null";

  // The head contains a zero byte, so its length is passed explicitly; built from the pointer
  // alone, the string would stop after the first three characters. The 1 subtracted is the array's
  // terminating zero.
  documents.push_back(fourProfiles(
      kHostileFile, Expectation::Reject,
      std::string(kHostileHead, sizeof kHostileHead - 1), A,
      R, A, A));

  // Only legacy accepts this one. The JUnit test expects no failures under legacy, so leniency
  // there is not counted against the library.
  documents.push_back(fourProfiles("n_number_leading_zero.json",
                                   Expectation::Reject, "[012]", R, R, R, A));
  documents.push_back(fourProfiles("n_string_unescaped_tab.json",
                                   Expectation::Reject, "[\"\t\"]", T, R, R,
                                   R));
  documents.push_back(fourProfiles("n_structure_100000_opening_arrays.json",
                                   Expectation::Reject,
                                   std::string(200, '['), R, R, C, T));
  // Only the first 200 brackets are kept as head, so the real size replaces the 200 that
  // document() computed.
  documents.back().size_ = 100000;
  documents.push_back(fourProfiles("n_structure_unclosed_hang.json",
                                   Expectation::Reject, "[\"a\",", H, R, R, R));

  documents.push_back(fourProfiles("r_number_max_double.json",
                                   Expectation::Accept,
                                   "[1.7976931348623157e308]", A, A, A, A));
  // Read and compared without trouble, but written in another form: "e308" comes back as "e+308"
  // with the same value.
  documents.back().text_.outcome_ = TextOutcome::Changed;
  documents.back().text_.written_ = "[1.7976931348623157e+308]";
  documents.back().text_.change_ = "number: other form, same value";

  documents.push_back(fourProfiles("y_object_duplicate_key.json",
                                   Expectation::Accept, "{\"a\":1,\"a\":2}", A,
                                   R, A, A));
  documents.push_back(fourProfiles("y_string_utf8.json", Expectation::Accept,
                                   "[\"\xE2\x82\xAC\"]", A, A, A, A));
  // Set by hand, as nothing here compares values; path_ points to the first array element.
  documents.back().values_.outcome_ = ValueOutcome::Differ;
  documents.back().values_.path_ = "/0";
  documents.back().values_.libraryValue_ = "\"\\u20ac\"";
  documents.back().values_.referenceValue_ = "\"\xE2\x82\xAC\"";
  documents.push_back(fourProfiles("y_structure_lonely_int.json",
                                   Expectation::Accept, "42", A, R, A, R));

  // Verdicts as the runner makes them.
  for (std::size_t index = 0; index < documents.size(); ++index) {
    // Judging waits until all the overrides above are in place, because the verdict is worked out
    // from the fields as they stand at that moment.
    documents[index].index_ = index;
    conformance::judgeDocument(documents[index]);
  }
  return run;
}

// Brings the run to 11 documents, which under four profiles makes the 44 tests the JUnit report
// counts.
RunResults runWithNotRead() {
  RunResults run = smallRun();
  DocumentResult unread = document(kNotReadFile, Expectation::Accept, "", {});
  // One entry per profile with its outcome left at the default, so reports must go by notRead_ and
  // not by the outcomes.
  for (const std::string& profile : run.profiles_) {
    ProfileOutcome outcome;
    outcome.profile_ = profile;
    unread.outcomes_.push_back(outcome);
  }
  unread.notRead_ = kNotReadReason;
  // Read before the push_back, so it is the position the document is about to take: 10. It is
  // added after smallRun() has judged the others and is not judged itself.
  unread.index_ = run.documents_.size();
  run.documents_.push_back(unread);
  return run;
}

namespace {

// Names in the style of the bundled corpus, cycled with a number when more
// documents are asked for than there are names.
const char* const kAcceptNames[] = {
    "array_empty", "array_nested", "array_whitespace", "number_0",
    "number_negative_zero", "number_real_exponent", "number_int_max",
    "number_subnormal", "object_empty", "object_basic", "object_duplicate_key",
    "object_long_key", "string_escapes", "string_surrogate_pair",
    "string_utf8_3byte", "string_utf8_4byte", "string_zero_escape",
    "structure_lonely_int", "structure_lonely_string", "structure_true",
    "structure_whitespace_all"};
// The words "comment", "100000", "invalid_utf8", "overlong", "zero_after" and "unescaped_tab" in
// these names select special outcomes or heads in realisticRun(); renaming an entry can silently
// turn it into an ordinary rejection.
const char* const kRejectNames[] = {
    "array_trailing_comma", "array_unclosed", "array_extra_close",
    "number_leading_zero", "number_plus", "number_hex", "number_nan",
    "number_infinity", "number_dot_only", "number_exponent_empty",
    "object_trailing_comma", "object_single_quote_key", "object_no_colon",
    "object_unquoted_key", "string_unescaped_tab", "string_single_quote",
    "string_bad_escape", "string_lone_surrogate", "string_overlong_utf8",
    "string_invalid_utf8", "structure_comment", "structure_bom",
    "structure_zero_after_value", "structure_100000_opening_arrays",
    "structure_two_values"};
const char* const kEitherNames[] = {
    "number_huge_exp", "number_past_uint64", "string_reversed_surrogates",
    "string_noncharacter", "structure_500_nested_arrays"};

// A small deterministic generator, the same on every machine.
struct Sequence {
  std::uint64_t state_;
  unsigned next(unsigned range) {
    // Unsigned arithmetic wraps modulo 2^64, so overflow here is well defined and the same on
    // every platform.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // Takes the high bits, since the low bits of a generator with a power-of-two modulus repeat
    // after short periods. The range must not be 0.
    return static_cast<unsigned>((state_ >> 33) % range);
  }
};

} // namespace

// Makes a run of any size, including an empty one for 0.
RunResults realisticRun(std::size_t documents) {
  RunResults run;
  run.library_ = "1.9.5";
  run.profiles_ = {"rfc8259", "strict", "default", "legacy"};
  // Seeded with the size, so equal sizes give equal runs, but a smaller run need not agree with
  // the start of a larger one.
  Sequence random{documents};

  std::vector<DocumentResult> all;
  const std::size_t names = sizeof kAcceptNames / sizeof *kAcceptNames +
                            sizeof kRejectNames / sizeof *kRejectNames +
                            sizeof kEitherNames / sizeof *kEitherNames;
  for (std::size_t i = 0; i < documents; ++i) {
    // The three lists hold 21, 25 and 5 names, 51 in all. Document 51 therefore starts again at
    // pick 0 with the suffix "_2", giving y_array_empty_2.json; the suffix keeps names unique.
    std::size_t pick = i % names;
    const std::string round =
        i < names ? "" : "_" + std::to_string(i / names + 1);
    std::string file;
    Expectation expected;
    std::string head;
    Outcome rfc8259 = A, strict = A, byDefault = A, legacy = A;
    if (pick < sizeof kAcceptNames / sizeof *kAcceptNames) {
      file = std::string("y_") + kAcceptNames[pick];
      expected = Expectation::Accept;
      head = "[\"a\", 1.5e3, {\"k\": [true, null]}]";
      // A bare value at the top level is rejected by strict and legacy, the same pattern as
      // y_structure_lonely_int.json in smallRun(). The commas keep all three assignments under the
      // one if.
      if (file.find("lonely") != std::string::npos ||
          file.find("_true") != std::string::npos)
        strict = R, legacy = R, head = "42";
      if (file.find("duplicate") != std::string::npos)
        strict = R, head = "{\"a\":1,\"a\":2}";
    } else if ((pick -= sizeof kAcceptNames / sizeof *kAcceptNames) <
               sizeof kRejectNames / sizeof *kRejectNames) {
      file = std::string("n_") + kRejectNames[pick];
      expected = Expectation::Reject;
      head = "[1,]";
      rfc8259 = R, strict = R;
      // Default accepts about one in four of these and legacy about one in six. Both numbers are
      // drawn before the special cases below, so those cases do not shift the sequence for later
      // documents.
      byDefault = random.next(4) == 0 ? A : R;
      legacy = random.next(6) == 0 ? A : R;
      if (file.find("comment") != std::string::npos)
        byDefault = A, legacy = A, head = "[1] /* c */";
      if (file.find("100000") != std::string::npos)
        byDefault = C, legacy = T, head = std::string(200, '[');
      // Accepted under rfc8259 although rejection is expected, which gives the run some deviations
      // to report.
      if (file.find("invalid_utf8") != std::string::npos ||
          file.find("overlong") != std::string::npos)
        rfc8259 = A, head = "[\"\xC0\xAF\"]";
      // The explicit length of 4 keeps the zero byte after the closing bracket.
      if (file.find("zero_after") != std::string::npos)
        rfc8259 = A, head = std::string("[1]\0", 4);
      if (file.find("unescaped_tab") != std::string::npos)
        head = "[\"\t\"]";
    } else {
      pick -= sizeof kRejectNames / sizeof *kRejectNames;
      file = std::string("i_") + kEitherNames[pick];
      expected = Expectation::Either;
      head = "[123456789012345678901234567890]";
      rfc8259 = random.next(2) == 0 ? A : R;
      // Copied before the next step can turn rfc8259 into a throw, so strict stays at accepted or
      // rejected.
      strict = rfc8259, byDefault = A, legacy = A;
      if (file.find("reversed") != std::string::npos)
        rfc8259 = T, head = "[\"\\uDC00\\uD800\"]";
    }
    file += round + ".json";
    DocumentResult result = fourProfiles(file, expected, head, rfc8259, strict,
                                         byDefault, legacy);
    // Matches by prefix, so the numbered repeats are included. A round trip exists only where
    // rfc8259 accepted, and the change must precede judging.
    if (file.rfind("i_number_huge_exp", 0) == 0 && rfc8259 == A)
      result.roundTrip_.outcome_ = RoundTripOutcome::Changed;
    conformance::judgeDocument(result);
    all.push_back(result);
  }
  // Run order is bytewise by name.
  std::sort(all.begin(), all.end(),
            [](const DocumentResult& a, const DocumentResult& b) {
              // Names are unique, so the order is fully determined even though std::sort is not
              // stable. "." sorts before "_", so the unnumbered name precedes its repeats, and
              // "_10" comes before "_2".
              return a.file_ < b.file_;
            });
  // Numbered after sorting, so that index_ is the position in run order and not the order of
  // creation.
  for (std::size_t index = 0; index < all.size(); ++index)
    all[index].index_ = index;
  run.documents_ = std::move(all);
  return run;
}

} // namespace fixture
