// One document per process, the way corpus runners commonly drive a parser:
// conformance_one_document FILE does the runner's work on FILE and exits.
#include "plain_check.h"

#include <fstream>
#include <sstream>

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  conformance::PlainCheck check(conformance::PlainCheck::WithReference);
  return check.check(bytes.str()) > 0 ? 0 : 1;
}
