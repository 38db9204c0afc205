// What every peer probe shares, none of it calling a parser: reading a
// file's bytes and showing bytes in printable ASCII (\xNN for the others,
// \\ for a backslash).
#ifndef PROBES_PEERS_PROBE_OUTPUT_H_INCLUDED
#define PROBES_PEERS_PROBE_OUTPUT_H_INCLUDED

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

inline bool readFile(const char* path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file),
               std::istreambuf_iterator<char>());
  return true;
}

inline std::string shown(const char* bytes, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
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

inline std::string shown(const std::string& bytes) {
  return shown(bytes.data(), bytes.size());
}

inline std::string quotedText(const char* bytes, std::size_t size) {
  return "\"" + shown(bytes, size) + "\"";
}

// A double as %.17g, which reads back as the same bits.
inline std::string doubleShown(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Runs probe(path, bytes) on every file named; status 2 when one cannot be
// read or none is named.
template <typename Probe>
int probeFiles(int argc, char** argv, const char* usage, Probe probe) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return 2;
  }
  // What was printed stays printed if the parser crashes on a later file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::string bytes;
    if (!readFile(argv[i], bytes)) {
      std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
      status = 2;
      continue;
    }
    std::printf("%s (%zu bytes): ", argv[i], bytes.size());
    std::fflush(stdout);
    probe(bytes);
  }
  return status;
}

#endif // PROBES_PEERS_PROBE_OUTPUT_H_INCLUDED
