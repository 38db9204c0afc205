#include "minimizer/bug_report.h"

#include "model/kind.h"
#include "model/verdict.h"

#include "checks/library_file.h"
#include "support/escape.h"
#include "support/file_names.h"
#include "support/write_all.h"

#include <json/json.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace conformance {

namespace {

// One row of the table that maps a fault's wording to a section of RFC 8259 and the sentence the
// report prints for it.
struct Section {
  const char* part_;      // found in a kind's part
  const char* section_;
  const char* requires_;
};

// What RFC 8259 requires, by the part of a kind that breaks it: the first
// row whose text the part holds.
const Section kSections[] = {
    {"text changed", "6", "Numbers are exchanged as IEEE 754 binary64 values for "
                          "interoperability; RFC 8259 asks nothing of the digits a writer "
                          "prints. The r_ documents are written in the shortest text that "
                          "reads back, and the runner expects the compact writer to print "
                          "them back as they are."},
    {"UTF-8", "8.1", "JSON text exchanged between systems MUST be encoded using UTF-8."},
    {"writer: ", "2", "A JSON text is a serialized value: the text a writer prints must "
                      "read back as the value it was given."},
    {"surrogate", "7", "A character outside the Basic Multilingual Plane is escaped as a "
                       "surrogate pair; a lone surrogate is no character."},
    {"string", "7", "Strings are quoted; the control characters U+0000 to U+001F MUST "
                    "be escaped."},
    {"number", "6", "number = [ minus ] int [ frac ] [ exp ]; int = zero / ( digit1-9 "
                    "*DIGIT ): no plus sign, no leading zero, digits on both sides of "
                    "the point."},
    {"object", "4", "An object is a pair of braces around zero or more name/value pairs."},
    {"array", "5", "An array is a pair of brackets around zero or more values."},
    {"threw", "9", "A JSON parser MUST accept all texts that conform to the JSON grammar; "
                   "it may set limits, but reports them as a refusal."},
    {"crashed", "9", "A parser may set limits on the size and depth of texts it accepts."},
    {"timed out", "9", "A parser may set limits on the size and depth of texts it accepts."},
    {"rejected", "9", "A JSON parser MUST accept all texts that conform to the JSON grammar."},
    {"", "2", "JSON-text = ws value ws: no comments, nothing after the value."},
};

// Row order decides: a part holding both "string" and "rejected" gets the string row, as it stands
// earlier. The last row's empty text is found in every part, so the loop always returns and the
// line after it only gives the function a return on all paths.
const Section& sectionOf(const std::string& part) {
  for (const Section& row : kSections)
    if (part.find(row.part_) != std::string::npos) return row;
  return kSections[sizeof kSections / sizeof kSections[0] - 1];
}

// A C++ string literal of bytes: octal escapes, which never run on.
std::string literal(const std::string& bytes) {
  // An octal escape takes at most three digits, so byte 0x01 followed by the character 2 gives
  // \0012 and still reads as two bytes. A hex escape would swallow the 2.
  std::string out = "\"";
  // Going through unsigned char keeps bytes from 0x80 up positive, so 0xC3 prints as \303 and fits
  // the five-byte buffer: a backslash, three digits and the terminating zero.
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += char(c);
    } else {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    }
  }
  return out + "\"";
}

std::string valueLiteral(const Json::Value& value) {
  if (value.isBool()) return value.asBool() ? "true" : "false";
  if (value.isString()) return literal(value.asString());
  // Integers above the signed 64-bit range are wrapped to name the type outright:
  // 18446744073709551615 becomes Json::UInt64(18446744073709551615u). This test must come before
  // isIntegral, which holds for them too and would print the bare digits.
  if (value.isUInt64() && !value.isInt64()) return "Json::UInt64(" + value.asString() + "u)";
  if (value.isIntegral()) return value.asString();
  return Json::writeString(Json::StreamWriterBuilder(), value);
}

// A builder profile's settings that are not a new builder's, as the lines
// "builder[KEY] = VALUE;".
std::vector<std::string> changedSettings(const Profile& profile) {
  // Reads settings_ without a check, so callers deal with Legacy profiles before they get here.
  // The defaults come from the library in use rather than from a list kept here.
  Json::Value defaults;
  Json::CharReaderBuilder::setDefaults(&defaults);
  std::vector<std::string> lines;
  // A key the defaults lack is compared with null, because operator[] on this non-const value adds
  // a null member. That touches only the local copy.
  for (const std::string& key : profile.settings_->getMemberNames())
    if ((*profile.settings_)[key] != defaults[key])
      lines.push_back("builder[" + literal(key) + "] = " +
                      valueLiteral((*profile.settings_)[key]) + ";");
  return lines;
}

bool writerChanged(const DocumentResult& judged) {
  for (const Finding& finding : judged.findings_)
    if (finding.check_ == Check::RoundTrip && finding.fault_ == Fault::Changed) return true;
  return false;
}

// One profile's block, printed as the program prints it.
std::string shown(const std::string& profile, const char* outcome, const std::string& detail) {
  // Must match show() in kProgramHead byte for byte: the detail follows the outcome line and gets
  // a newline only if it is not empty and lacks one.
  std::string text = profile + ": " + outcome + "\n" + detail;
  if (!detail.empty() && detail.back() != '\n') text += '\n';
  return text;
}

// Ends inside main, after the file has been read into text. The blocks that follow rely on that
// variable and on show and read, and program() adds the closing brace. The raw string ends at the
// first parenthesis followed by a double quote, so the program text must not contain that pair.
const char kProgramHead[] = R"(// Build: g++ bug.cpp $(pkg-config --cflags --libs jsoncpp)
// Reads a file (argv[1], default document.json) as conformance_runner did.
#include <json/json.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // Json::Reader

static void show(const char* profile, const char* outcome, const std::string& detail) {
  std::cout << profile << ": " << outcome << "\n" << detail;
  if (!detail.empty() && detail.back() != '\n') std::cout << "\n";
}

static bool read(const char* profile, const Json::CharReaderBuilder& builder,
                 const std::string& text, Json::Value& value) {
  std::string errors;
  try {
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const bool accepted = reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    show(profile, accepted ? "accepted" : "rejected", errors);
    return accepted;
  } catch (const std::exception& exception) {
    show(profile, "threw", exception.what());
    return false;
  }
}

int main(int argc, char** argv) {
  std::ifstream file(argc > 1 ? argv[1] : "document.json", std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  const std::string text = bytes.str();
)";

// The name "legacy" is fixed here, while builderBlock inserts the profile's own name. The output
// therefore agrees with observedOutput only when the Legacy profile's outcome is recorded under
// that name.
const char kLegacyBlock[] = R"(  try {
    Json::Reader reader(Json::Features::strictMode());
    Json::Value value;
    const bool accepted = reader.parse(text.data(), text.data() + text.size(), value);
    show("legacy", accepted ? "accepted" : "rejected",
         accepted ? "" : reader.getFormattedErrorMessages());
  } catch (const std::exception& exception) {
    show("legacy", "threw", exception.what());
  }
)";

// What the judged profile's value shows besides the outcome: the default
// writer's text when the round trip changed the value, the compact
// writer's when an r_ text changed.
struct Shown {
  bool written_ = false;
  bool compact_ = false;
};

Shown shownFor(const DocumentResult& judged, const ProfileOutcome& outcome,
               const std::string& judgedProfile) {
  Shown shown;
  // Other profiles, and a reading that was not accepted, get no extra lines: the generated program
  // prints them only after read() returns true.
  if (outcome.profile_ != judgedProfile || outcome.outcome_ != Outcome::Accepted)
    return shown;
  shown.written_ = writerChanged(judged);
  shown.compact_ = textChanged(judged);
  return shown;
}

// Each profile gets its own braces, so the names builder and value can recur in every block of
// main. Only settings that differ from the defaults are written out.
std::string builderBlock(const Profile& profile, Shown shown) {
  std::string block = "  {\n    Json::CharReaderBuilder builder;\n";
  for (const std::string& line : changedSettings(profile)) block += "    " + line + "\n";
  block += "    Json::Value value;\n    ";
  const std::string call = "read(\"" + profile.name_ + "\", builder, text, value)";
  // With nothing more to print, the result of read() is not needed and the call stands as a plain
  // statement.
  if (!shown.written_ && !shown.compact_) return block + call + ";\n  }\n";
  block += "if (" + call + ") {\n";
  // The labels "written: " and "compact: ", their order and the newline after each must stay as
  // observedOutput writes them.
  if (shown.written_)
    block += "      std::cout << \"written: \" << "
             "Json::writeString(Json::StreamWriterBuilder(), value) << \"\\n\";\n";
  if (shown.compact_)
    block += "      Json::StreamWriterBuilder compact;\n"
             "      compact[\"indentation\"] = \"\";\n"
             "      std::cout << \"compact: \" << Json::writeString(compact, value) << "
             "\"\\n\";\n";
  return block + "    }\n  }\n";
}

// Put together from the recorded outcomes; the library is not run again. Blocks follow the order
// of outcomes_, which matches the program's output only if profiles are in the same order.
std::string observedOutput(const DocumentResult& judged, const std::string& judgedProfile) {
  std::string text;
  for (const ProfileOutcome& outcome : judged.outcomes_) {
    text += shown(outcome.profile_, outcomeName(outcome.outcome_), outcome.detail_);
    const Shown more = shownFor(judged, outcome, judgedProfile);
    if (more.written_) text += "written: " + judged.roundTrip_.styled_ + "\n";
    if (more.compact_) text += "compact: " + judged.text_.written_ + "\n";
  }
  return text;
}

std::string program(const DocumentResult& judged, const std::vector<Profile>& profiles,
                    const std::string& judgedProfile) {
  // The kind becomes a one-line comment at the top, so it must not contain a newline.
  std::string text = "// " + judged.kind_ + "\n" + kProgramHead;
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    if (profiles[i].kind_ == ReaderKind::Legacy) {
      text += kLegacyBlock;
      continue;
    }
    // Outcomes are paired with profiles by index. A profile beyond the recorded outcomes still
    // gets its block, but without extra lines.
    const Shown more = i < judged.outcomes_.size()
                           ? shownFor(judged, judged.outcomes_[i], judgedProfile)
                           : Shown();
    text += builderBlock(profiles[i], more);
  }
  return text + "}\n";
}

std::string readerText(const Profile& profile) {
  if (profile.kind_ == ReaderKind::Legacy)
    return "`Json::Reader(Json::Features::strictMode())`";
  std::string text = "`Json::CharReaderBuilder`";
  const std::vector<std::string> lines = changedSettings(profile);
  // Two changed settings A and B read as "with `A`, `B`"; with none, the builder's name stands
  // alone.
  for (std::size_t i = 0; i < lines.size(); ++i)
    text += (i == 0 ? " with `" : ", `") + lines[i] + "`";
  return text;
}

std::string report(const DocumentResult& judged, const std::string& bytes,
                   const std::vector<Profile>& profiles, const std::string& output) {
  const std::string file = loadedLibraryFile();
  std::string text = "# jsoncpp " + versionOfLibraryFile(file) + ": " + judged.kind_ +
                     "\n\nLibrary: jsoncpp " + versionOfLibraryFile(file) + ", `" + file +
                     "`\n\nReaders (`bug.cpp` makes them alike):\n\n";
  for (const Profile& profile : profiles)
    text += "- `" + profile.name_ + "`: " + readerText(profile) + "\n";
  text += "\nDocument (`document.json`, " + std::to_string(bytes.size()) +
          " bytes, escaped): `" + escapeBytes(bytes) + "`\n\nWhat RFC 8259 requires:\n\n";
  for (const std::string& part : kindParts(judged.kind_)) {
    const Section& section = sectionOf(part);
    text += "- " + part + ": section " + section.section_ + ". " + section.requires_ + "\n";
  }
  return text + "\nWhat the library did (`g++ bug.cpp $(pkg-config --cflags --libs jsoncpp) "
                "&& ./a.out`, as `output.txt` holds it):\n\n```\n" + output + "```\n";
}

bool writeInto(const std::string& folder, const std::string& name, const std::string& bytes,
               std::string& error) {
  const std::string path = joinPath(folder, name);
  // O_EXCL makes the call fail if the name already exists, so nothing is overwritten; the folder
  // is expected to be new.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // The chain stops at the first failure. fsync comes before the folder is renamed into place, so
  // that the file's data is flushed by then.
  const bool written = fd >= 0 && writeAll(fd, bytes) && fsync(fd) == 0;
  // Saved at once because close() may change errno, and the message should give the reason for the
  // first failure.
  const int saved = errno;
  // An error from close() counts only if all went well before it; otherwise the earlier error is
  // the one reported.
  if (fd >= 0 && close(fd) != 0 && written) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!written) error = "cannot write " + path + ": " + std::strerror(saved);
  return written;
}

// Puts the written folder in place of an earlier run's, which is removed.
bool putInPlace(const std::string& temporary, const std::string& target, std::string& error) {
  std::error_code ignored;
  const std::string old = temporary + ".old";
  // rename() cannot replace a directory that has entries, so the earlier folder is first moved
  // aside. A symbolic link or a plain file at the target is not moved, and hadOld stays false.
  const bool hadOld = std::filesystem::is_directory(target, ignored) &&
                      !std::filesystem::is_symlink(target, ignored) &&
                      rename(target.c_str(), old.c_str()) == 0;
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    // The message is built before the earlier folder is moved back, since that second rename may
    // change errno.
    error = "cannot write " + target + ": " + std::strerror(errno);
    if (hadOld) rename(old.c_str(), target.c_str());
    return false;
  }
  // The new folder is already in place, so failing to remove the old one does not fail the save.
  if (hadOld) std::filesystem::remove_all(old, ignored);
  return true;
}

} // namespace

BugReport makeBugReport(const DocumentResult& judged, const std::string& bytes,
                        const std::vector<Profile>& profiles,
                        const std::string& judgedProfile) {
  BugReport bug;
  bug.program_ = program(judged, profiles, judgedProfile);
  // Must be made before the report, which quotes this text in full.
  bug.output_ = observedOutput(judged, judgedProfile);
  bug.report_ = report(judged, bytes, profiles, bug.output_);
  return bug;
}

bool saveBugReport(const std::string& kindsDirectory, const std::string& name,
                   const std::string& bytes, const BugReport& report, std::string& error) {
  // The temporary folder lies beside the target, so that the renames normally stay within one file
  // system, where rename() works. mkdtemp replaces the six X characters in the string itself, so
  // temporary then holds the real path.
  std::string temporary = joinPath(kindsDirectory, "." + name + ".XXXXXX");
  if (mkdtemp(&temporary[0]) == nullptr) {
    error = "cannot write " + joinPath(kindsDirectory, name) + ": " + std::strerror(errno);
    return false;
  }
  // Stops at the first failure, which leaves that step's message in error. putInPlace comes last,
  // so an earlier report is not touched until all four files are written.
  const bool written = writeInto(temporary, "document.json", bytes, error) &&
                       writeInto(temporary, "bug.cpp", report.program_, error) &&
                       writeInto(temporary, "output.txt", report.output_, error) &&
                       writeInto(temporary, "report.md", report.report_, error) &&
                       putInPlace(temporary, joinPath(kindsDirectory, name), error);
  std::error_code ignored;
  // After a success the temporary name no longer exists, so only a failed save has something to
  // remove. An error in this removal is dropped, keeping the message that explains the failure.
  if (!written) std::filesystem::remove_all(temporary, ignored);
  return written;
}

} // namespace conformance
