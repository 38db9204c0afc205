// Confirms a deviation the conformance runner reports, with nothing between
// the library and the document: no worker, no timeout, no report formatting.
//
//   document_probe [--locale NAME] FILE...
//
// For each file it prints what the library's reader does under the runner's
// rfc8259 settings (strictMode, then "strictRoot" and "rejectDupKeys" off),
// and for an accepted document the compact text the writer prints and
// whether that text reads back as the same value. Bytes outside printable
// ASCII are shown as \xNN and a backslash as \\. With --locale, the C and
// C++ global locales are set to NAME first, as the runner's workers do.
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

} // namespace

int main(int argc, char* argv[]) {
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--locale") {
    if (std::setlocale(LC_ALL, argv[2]) == nullptr) {
      std::fprintf(stderr, "unknown locale %s\n", argv[2]);
      return 2;
    }
    std::locale::global(std::locale(argv[2]));
    std::printf("locale %s\n", argv[2]);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: %s [--locale NAME] FILE...\n", argv[0]);
    return 2;
  }
  for (int index = first; index < argc; ++index)
    probe(argv[index]);
  return 0;
}
