// Confirms a deviation the conformance runner reports, with nothing between
// the library and the document: no worker, no timeout, no report formatting.
//
//   document_probe [--locale NAME] FILE...
//   document_probe --help
//
// For each file it prints what the library's reader does under the runner's
// rfc8259 settings (strictMode, then "strictRoot" and "rejectDupKeys" off),
// and for an accepted document the compact text the writer prints and
// whether that text reads back as the same value. Bytes outside printable
// ASCII are shown as \xNN and a backslash as \\. With --locale, the C and
// C++ global locales are set to NAME first, as the runner's workers do.
// The reader settings come first, as JSON, so that a probe's output says
// what it ran.
#include <json/json.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string shown(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    if (byte == '\\') {
      text += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7f) {
      text += static_cast<char>(byte);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

Json::CharReaderBuilder rfc8259Builder() {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder.settings_["strictRoot"] = false;
  builder.settings_["rejectDupKeys"] = false;
  return builder;
}

bool parse(const std::string& bytes, Json::Value& value, std::string& errors) {
  const std::unique_ptr<Json::CharReader> reader(
      rfc8259Builder().newCharReader());
  return reader->parse(bytes.data(), bytes.data() + bytes.size(), &value,
                       &errors);
}

void probe(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::printf("%s: cannot be read\n", path);
    return;
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)),
                          std::istreambuf_iterator<char>());
  std::printf("%s (%zu bytes): %s\n", path, bytes.size(),
              shown(bytes.substr(0, 200)).c_str());
  Json::Value value;
  std::string errors;
  try {
    if (!parse(bytes, value, errors)) {
      std::printf("  rejected: %s\n", shown(errors).c_str());
      return;
    }
  } catch (const std::exception& e) {
    std::printf("  threw: %s\n", e.what());
    return;
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  const std::string written = Json::writeString(writer, value);
  Json::Value again;
  const bool readBack = parse(written, again, errors);
  std::printf("  accepted; written: %s\n", shown(written.substr(0, 200)).c_str());
  std::printf("  read back: %s\n",
              !readBack ? "refused" : again == value ? "same value"
                                                     : "another value");
}

void printUsage(const char* program) {
  std::printf(
      "usage: %s [--locale NAME] FILE...\n"
      "Reads each FILE with the library's CharReader under the conformance\n"
      "runner's rfc8259 settings (printed first), and prints whether it is\n"
      "accepted, the text written back and whether that reads back the same.\n"
      "  --locale NAME  set the C and C++ global locales to NAME first\n"
      "  --help         print this text\n",
      program);
}

void printSettings() {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  std::printf("settings %s\n",
              Json::writeString(writer, rfc8259Builder().settings_).c_str());
}

// Sets the locales; false with a message when NAME is none.
bool setLocale(const char* name) {
  if (std::setlocale(LC_ALL, name) == nullptr) {
    std::fprintf(stderr, "unknown locale %s\n", name);
    return false;
  }
  std::locale::global(std::locale(name));
  std::printf("locale %s\n", name);
  return true;
}

// The index of the first FILE, or -1 to exit with status 0, -2 with 2.
int readOptions(int argc, char* argv[]) {
  int index = 1;
  for (; index < argc && std::string(argv[index]).rfind("--", 0) == 0;
       ++index) {
    const std::string option = argv[index];
    if (option == "--help") {
      printUsage(argv[0]);
      return -1;
    }
    if (option != "--locale") {
      std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[index]);
      return -2;
    }
    if (index + 1 == argc) {
      std::fprintf(stderr, "%s: --locale needs a NAME\n", argv[0]);
      return -2;
    }
    if (!setLocale(argv[++index]))
      return -2;
  }
  if (index >= argc) {
    std::fprintf(stderr, "usage: %s [--locale NAME] FILE...\n", argv[0]);
    return -2;
  }
  return index;
}

} // namespace

int main(int argc, char* argv[]) {
  const int first = readOptions(argc, argv);
  if (first < 0)
    return first == -1 ? 0 : 2;
  printSettings();
  for (int index = first; index < argc; ++index)
    probe(argv[index]);
  return 0;
}
