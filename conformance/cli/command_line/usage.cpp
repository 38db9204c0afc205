/*
 * Builds the --help text from fixed prose around option entries laid out from optionTable().
 * usageText() joins the parts, formatGroup() picks the entries of one group in table order, and
 * formatOption() sets each name beside its help in a column. The entries follow the table by
 * themselves, while the prose before and after them is literal and has to be kept in step by hand.
 */
#include "cli/command_line/options.h"

#include <algorithm>

namespace conformance {

namespace {

// Ends with an empty line, which sets the "Options:" heading apart. The default of --judge is
// spelled out here, so a change of that default must be repeated in this text.
const char kIntro[] = R"(Usage: conformance_runner [OPTION...] [PATH...]

Runs the readers and the writer of jsoncpp on JSON documents and reports
where they deviate from RFC 8259. Each PATH is a file, or a directory whose
*.json files are run (not recursively) in bytewise order of their names.
Without PATH, the corpus that ships with the runner is run.

A file named y_* must be accepted and n_* must be rejected; i_* may go
either way. For any other name the reference parser (simdjson) decides:
what it accepts must be accepted, what it rejects must be rejected, and
what it refuses only for a limit of its own may go either way. r_* files
must be accepted and printed back byte for byte by the compact writer
("indentation" ""); a difference is a text change. Acceptance is judged on
one profile (--judge, rfc8259 by default), whose value must also equal
the reference's value wherever both accept. Under every profile, a crash
or a time-out deviates, and so does a round trip (the value written and
read back) that changes the value.

On a terminal, progress is one line that updates; into a file or a pipe,
one line per document.

)";

// Starts with a line break: each option entry ends its own line, so this one makes the blank line
// after the last entry.
const char kClosing[] = R"(
The --junit and --html files are written like --json. A FILE that is a
symbolic link is followed, and the file it leads to is replaced; a FIFO or
a device is written directly. FILE - is standard output, for one report at
most; the text report then goes to standard error. No report file may be
another report file, a PATH's document, a shard or the --baseline FILE.
The files --baseline and --merge read must be regular files of at most
1 GiB; --baseline matches documents by their path under PATH.

A document the runner cannot read in full (a FIFO, socket, device,
directory or dangling link among a directory's *.json entries, a file over
the read limit, one that changes size while read or goes over
--memory-limit while read) is reported as not read, with why, and is no
deviation; the other documents still run. A file found twice (through two
PATHs or links) is checked once, and a note (and --json's "duplicates")
says so.

Exit status: 0 when no document deviates, 1 when one does (a text change
included), 2 when a document was not read (the reports are written), and 2
for a bad command line, an unreadable or empty PATH, an unknown profile,
setting or locale, an unwritable --json FILE or --save-findings DIR (then
nothing is run or written).
With --baseline, 0 when nothing changed and 1 when something did; 2 also
when FILE is not a runner output. With --merge, 2 also for a file that is
not a shard's output and for missing or overlapping shards. --junit and
--html files that cannot be written are refused like --json. 2 also when
the report cannot be written on standard output.
)";

// Column of the help text, after "  --name PLACEHOLDER".
constexpr std::size_t kHelpColumn = 23;

// The name is padded to column 23, or by two spaces when it is too long for that. "  --jobs N" has
// 10 characters and gets 13 spaces; a left part of 30 grows to 32, and its help starts further
// right than the others.
std::string formatOption(const OptionEntry& entry) {
  std::string left = std::string("  ") + entry.name_;
  if (entry.placeholder_ != nullptr) left += std::string(" ") + entry.placeholder_;
  left.resize(std::max(left.size() + 2, kHelpColumn), ' ');
  std::string text = left;
  // Line breaks are indented after withValues() has returned, so those in its result line up too.
  // A help text ending in a line break would leave a line of spaces.
  for (const char c : withValues(entry, entry.help_)) {
    text += c;
    if (c == '\n') text += std::string(kHelpColumn, ' ');
  }
  return text + "\n";
}

// An entry shows up only if usageText() asks for its group, so a new OptionGroup needs a call
// there.
std::string formatGroup(OptionGroup group) {
  std::string text;
  for (const OptionEntry& entry : optionTable())
    if (entry.group_ == group) text += formatOption(entry);
  return text;
}

} // namespace

std::string usageText() {
  return kIntro + std::string("Options:\n") + formatGroup(OptionGroup::Run) +
         "\nComparing, reporting and splitting:\n" +
         formatGroup(OptionGroup::Reports) + kClosing;
}

} // namespace conformance
