#include "reports/markup/html_report.h"

#include "model/kind.h"
#include "model/kind_tally.h"
#include "model/summary.h"
#include "model/verdict.h"

#include "reports/markup/deviation_places.h"
#include "support/escape.h"
#include "reports/markup/markup.h"

#include <algorithm>
#include <map>
#include <vector>

namespace conformance {

namespace {

// The shown part of a document's text, in escaped characters.
constexpr std::size_t kTextCut = 60;
// The shown part of a reader's message in a cell's tooltip.
constexpr std::size_t kDetailCut = 300;

const char kStyle[] = R"(
:root { color-scheme: light; }
body { font: 14px/1.4 system-ui, sans-serif; margin: 1.5em 2em; color: #1f2328;
       background: #fff; }
h1 { font-size: 1.5em; margin: 0 0 .2em; }
h2 { font-size: 1.15em; margin: 1.6em 0 .5em; }
.summary { font-size: 1.1em; margin: 0 0 .8em; }
.summary .bad { color: #b00020; font-weight: 600; }
dl.run { display: grid; grid-template-columns: max-content auto;
         gap: .15em 1em; margin: 0 0 1em; }
dl.run dt { color: #57606a; }
dl.run dd { margin: 0; font-family: ui-monospace, monospace; }
table.counts { margin: 0 0 .4em; }
p.checks { margin: 0 0 1em; color: #3d444d; }
ul.legend { list-style: none; padding: 0; margin: 0 0 1em; display: flex;
            flex-wrap: wrap; gap: .4em; align-items: center; }
ul.legend li { display: inline-block; padding: .15em .6em;
               border-radius: 3px; font-size: .92em; }
details.group { margin: 0 0 .6em; }
details.group > summary { cursor: pointer; padding: .3em .2em;
                          font-weight: 600; }
details.group > summary .range { font-weight: normal; color: #57606a;
                                 font-family: ui-monospace, monospace; }
table { border-collapse: separate; border-spacing: 2px; font-size: .92em; }
/* Fixed widths: every group's table lines up with the others, and a long
   name wraps instead of pushing the matrix aside. */
table.matrix { table-layout: fixed; width: 100%; min-width: 76em; }
table.matrix col.file { width: 26em; }
table.matrix col.expected { width: 6em; }
table.matrix col.cell { width: 7.8em; }
thead th { position: sticky; top: 0; background: #f6f8fa; text-align: left;
           padding: .3em .5em; font-weight: 600; border-bottom: 1px solid #d0d7de; }
tbody th { text-align: left; font-weight: normal; padding: .2em .5em;
           font-family: ui-monospace, monospace; overflow-wrap: anywhere;
           border-left: 4px solid transparent; }
tr.deviating > th { border-left-color: #d40000; }
td { padding: .2em .5em; white-space: nowrap; overflow: hidden; }
table.counts td { text-align: right; min-width: 4.5em; }
table.counts td.none { color: #8c959f; }
table.counts td.bad { color: #b00020; font-weight: 600; }
td.expected { color: #57606a; }
td.text { font-family: ui-monospace, monospace; color: #3d444d;
          text-overflow: ellipsis; }
.accepted { background: #c9ecc9; color: #133d13; }
.rejected { background: #dde3ea; color: #27323d; }
.threw { background: #ffd59e; color: #5c3200; }
.crashed { background: #6b0f0f; color: #fff; }
.timed_out { background: #d9c8f2; color: #35185c; }
.same { color: #1a7f37; }
.changed, .differ { background: #f7c1c1; color: #5c0a0a; }
.not_run { color: #8c959f; }
tr.not_read > th { border-left-color: #8c959f; }
td.not_read { color: #57606a; font-style: italic; white-space: normal; }
.deviates { box-shadow: inset 0 0 0 2px #d40000; font-weight: 600; }
.mark { color: #d40000; }
.crashed .mark { color: #fff; }
td.kind { white-space: normal; }
table.parsers { table-layout: fixed; }
table.parsers col.file { width: 26em; }
table.parsers col.parser { width: 6.6em; }
/* A parser's name stays whole; jsoncpp's, with its profile, breaks at the space. */
table.parsers thead th { font-size: .9em; overflow-wrap: normal; }
td.p { text-align: center; font-family: ui-monospace, monospace; }
.p-accepted { background: #c9ecc9; color: #133d13; }
.p-rejected { background: #dde3ea; color: #27323d; }
.p-threw { background: #ffd59e; color: #5c3200; }
.p-crashed { background: #6b0f0f; color: #fff; }
.p-hung { background: #d9c8f2; color: #35185c; }
.p-differs { background: #f08a24; color: #2b1400; font-weight: 600; }
.p-none { color: #8c959f; }
details.why ul { margin: .2em 0; padding-left: 1.2em; }
details.why li { white-space: pre-wrap; font-family: ui-monospace, monospace;
                 overflow-wrap: anywhere; }
)";

// Turns a name used as a CSS class into words for the reader: "timed_out" becomes "timed out".
std::string spoken(const char* name) {
  std::string text = name;
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

// A check that did not run shows a dash rather than words on every row.
std::string checkText(const char* name) {
  // The bytes are an en dash in UTF-8, the encoding the page declares.
  return std::string(name) == "not_run" ? "\xE2\x80\x93" : spoken(name);
}

// escapeBytes of the bytes, at most `limit` characters and no escape split;
// `cut` is set when something was left out.
std::string cutEscaped(const std::string& bytes, std::size_t limit,
                       bool& cut) {
  // Escaping one byte at a time lets the limit be tested against a whole escape. With a limit of
  // 60 and 58 characters kept, a next byte whose escape takes four characters is left out entirely
  // and the result stays at 58. The flag is not cleared here, so a caller may pass in true for
  // text that was cut earlier.
  std::string escaped;
  for (const char c : bytes) {
    const std::string next = escapeBytes(std::string(1, c));
    if (escaped.size() + next.size() > limit) {
      cut = true;
      break;
    }
    escaped += next;
  }
  return escaped;
}

// Text and title are escaped here, so callers pass them without markup escaping; a caller that
// escaped them first would show the entities themselves. The classes go in as they are and must be
// fixed names. An empty title leaves the attribute out.
std::string cell(const std::string& classes, const std::string& text,
                 bool deviates, const std::string& title = "") {
  std::string html = "<td class=\"" + classes +
                     (deviates ? " deviates\"" : "\"");
  if (!title.empty())
    html += " title=\"" + escapeAttribute(title) + "\"";
  html += ">";
  if (deviates)
    html += "<span class=\"mark\">\xE2\x9C\x97</span> ";
  return html + escapeMarkup(text) + "</td>";
}

// A message cut and escaped line by line, its line feeds kept as lines.
std::string messageText(const std::string& message) {
  // The cut counts raw bytes before escaping, so the shown text can be longer than kDetailCut. A
  // multi-byte character split by the cut does no harm, since escapeBytes gives plain ASCII.
  const std::string kept = message.substr(0, kDetailCut);
  std::string text;
  std::size_t start = 0;
  while (start < kept.size()) {
    std::size_t end = kept.find('\n', start);
    if (end == std::string::npos) end = kept.size();
    // The separator is written only once there is text, so blank lines at the start vanish while
    // those in the middle stay: "a", an empty line and "b" come out as three lines. The line feeds
    // are put back outside escapeBytes, which sees one line at a time.
    text += (text.empty() ? "" : "\n") +
            escapeBytes(kept.substr(start, end - start));
    start = end + 1;
  }
  return escapeMarkup(text);
}

// Why a document deviates, as text on the page and not only in tooltips:
// its reasons and what each reader said.
std::string whyList(const DocumentResult& document) {
  // Reader messages are listed for each profile that has one, whether or not the deviation lies
  // under that profile, so that the readers can be compared. The pre-wrap rule for these list
  // items in kStyle is what makes the line feeds from messageText visible.
  std::string items;
  for (const std::string& reason : document.reasons_)
    items += "<li>" + messageText(reason) + "</li>";
  for (const ProfileOutcome& outcome : document.outcomes_)
    if (!outcome.detail_.empty())
      items += "<li>" + escapeMarkup(outcome.profile_) + ": " +
               messageText(outcome.detail_) + "</li>";
  if (!document.roundTrip_.detail_.empty())
    items += "<li>round trip: " + messageText(document.roundTrip_.detail_) +
             "</li>";
  // Nothing to tell means no element, rather than a "why" that opens on an empty list.
  if (items.empty()) return std::string();
  return "<details class=\"why\"><summary>why</summary><ul>" + items +
         "</ul></details>";
}

// Which optional check columns the page has. A flag is set once at least one document ran the
// check, and the same flags serve every table, so that a document without the check still gets its
// cell.
struct Columns {
  bool roundTrip_ = false;
  bool values_ = false;
  bool text_ = false;
};

// A document with where its deviations show.
struct Row {
  // Points into the results' documents_ and owns nothing; the results must outlive the row.
  const DocumentResult* document_;
  DeviationPlaces places_;
  bool deviates_;
  std::string anchor_;  // "kind-N" on the first row of kind N, else empty
};

// A document not read: its reason in place of the outcomes and checks,
// none of which ran; no kind, and no text read.
std::string notReadRow(const DocumentResult& document,
                       const RunResults& results, const Columns& columns) {
  // Each flag adds 0 or 1, so four profiles with round trip and values give a span of 6. The sum
  // must match the one in tableHead, or the kind and text cells shift out of their columns.
  const std::size_t cells = results.profiles_.size() + columns.roundTrip_ +
                            columns.values_ + columns.text_;
  return "<tr class=\"doc not_read\"><th scope=\"row\">" +
         escapeMarkup(escapeBytes(document.file_)) +
         "</th><td class=\"expected\">" +
         expectationName(document.expected_) +
         "</td><td class=\"not_read\" colspan=\"" + std::to_string(cells) +
         "\">not read: " + escapeMarkup(escapeBytes(document.notRead_)) +
         "</td><td class=\"kind\"></td><td class=\"text\"></td></tr>\n";
}

// The cells follow the order of tableHead: document, expected, profiles, round trip, values, text,
// kind, document text. A column added or moved here has to change there and in notReadRow as well.
std::string row(const Row& entry, const RunResults& results,
                const Columns& columns) {
  const DocumentResult& document = *entry.document_;
  if (!document.notRead_.empty())
    return notReadRow(document, results, columns);
  const DeviationPlaces& places = entry.places_;
  std::string html = entry.deviates_ ? "<tr class=\"doc deviating\">"
                                     : "<tr class=\"doc\">";
  const std::string id =
      entry.anchor_.empty() ? "" : " id=\"" + entry.anchor_ + "\"";
  html += "<th scope=\"row\"" + id + ">" +
          escapeMarkup(escapeBytes(document.file_)) + "</th>";
  const char* expected = expectationName(document.expected_);
  html += "<td class=\"expected\">" + std::string(expected) + "</td>";
  for (const std::string& profile : results.profiles_) {
    // The outcome is looked up by profile name, not by position, so a document lacking one still
    // lines up with the head and shows "not run". The index found belongs to outcomes_, to which
    // underProfile_ is parallel; the profile's own position in the results would be the wrong
    // index for it.
    std::size_t found = 0;
    while (found < document.outcomes_.size() &&
           document.outcomes_[found].profile_ != profile)
      ++found;
    if (found == document.outcomes_.size()) {
      html += cell("cell not_run", "not run", false);
      continue;
    }
    const ProfileOutcome& outcome = document.outcomes_[found];
    // Reader messages are long and alike; the others say what happened.
    const std::string title =
        outcome.outcome_ == Outcome::Rejected ||
                outcome.outcome_ == Outcome::Accepted
            ? ""
            : outcome.detail_.substr(0, kDetailCut);
    html += cell(std::string("cell ") + outcomeName(outcome.outcome_),
                 spoken(outcomeName(outcome.outcome_)),
                 places.underProfile_[found], title);
  }
  if (columns.roundTrip_) {
    const char* name = roundTripName(document.roundTrip_.outcome_);
    html += cell(std::string("check ") + name, checkText(name),
                 places.roundTrip_,
                 document.roundTrip_.detail_.substr(0, kDetailCut));
  }
  if (columns.values_) {
    const ValueComparison& values = document.values_;
    const char* name = valueName(values.outcome_);
    std::string text = checkText(name);
    if (values.outcome_ == ValueOutcome::Differ)
      text += " at " + escapeBytes(values.path_);
    // The path and the two values are cut separately, so a very long path cannot push the values
    // out of the tooltip.
    html += cell(std::string("check ") + name, text, places.values_,
                 values.outcome_ == ValueOutcome::Differ
                     ? "at " + values.path_.substr(0, kDetailCut) +
                           "\nlibrary: " +
                           values.libraryValue_.substr(0, kDetailCut) +
                           "\nreference: " +
                           values.referenceValue_.substr(0, kDetailCut)
                     : "");
  }
  if (columns.text_) {
    const char* name = textName(document.text_.outcome_);
    html += cell(std::string("check ") + name, checkText(name), places.text_,
                 document.text_.written_.substr(0, kDetailCut));
  }
  html += "<td class=\"kind\">" + escapeMarkup(document.kind_) +
          (entry.deviates_ ? whyList(document) : std::string()) + "</td>";
  // A cut text shows the whole of its head on hovering.
  bool cut = document.size_ > document.head_.size();
  const std::string shown = cutEscaped(document.head_, kTextCut, cut);
  std::string title = std::to_string(document.size_) + " bytes";
  if (cut)
    title = escapeBytes(document.head_) + "\n(" + title + ")";
  html += "<td class=\"text\" title=\"" + escapeAttribute(title) + "\">" +
          escapeMarkup(shown) + (cut ? "\xE2\x80\xA6" : "") + "</td></tr>\n";
  return html;
}

// Writes one col element per column, in the order of the cells in row(). The layout is fixed and
// kStyle gives no width to the kind and text columns, so those two share what the others leave.
std::string tableHead(const RunResults& results, const Columns& columns) {
  std::string html = "<table class=\"matrix\">\n<colgroup><col class=\"file\">"
                     "<col class=\"expected\">";
  const std::size_t cells = results.profiles_.size() + columns.roundTrip_ +
                            columns.values_ + columns.text_;
  for (std::size_t i = 0; i < cells; ++i)
    html += "<col class=\"cell\">";
  html += "<col class=\"kind\">";
  html += "<col></colgroup>\n<thead><tr><th>Document</th><th>Expected</th>";
  for (const std::string& profile : results.profiles_)
    html += "<th>" + escapeMarkup(profile) + "</th>";
  if (columns.roundTrip_)
    html += "<th>Round trip</th>";
  if (columns.values_)
    html += "<th>Values</th>";
  if (columns.text_)
    html += "<th>Text</th>";
  return html + "<th>Kind</th><th>Document text</th></tr></thead>\n<tbody>\n";
}

// Rows [begin, last) of the page (the deviations, or the rest) in groups.
std::string groups(const std::vector<Row>& rows, std::size_t begin,
                   std::size_t last, bool openAll, const RunResults& results,
                   const Columns& columns) {
  // Cuts the range into tables of at most kHtmlGroupRows rows, the last taking the remainder: with
  // a group size of 500, 1200 rows would make groups of 500, 500 and 200. An empty range gives an
  // empty string.
  std::string html;
  for (std::size_t start = begin; start < last; start += kHtmlGroupRows) {
    const std::size_t end = std::min(last, start + kHtmlGroupRows);
    // The test uses the position in the whole page, not in the section, so groups starting at or
    // after kHtmlOpenRows are closed even when openAll is true.
    const bool open = openAll && start < kHtmlOpenRows;
    html += open ? "<details class=\"group\" open>" : "<details class=\"group\">";
    // The rows of a section are sorted by name, so the first and last names bound what the group
    // holds; a single row shows its name once.
    html += "<summary>" + std::to_string(end - start) + " document" +
            (end - start == 1 ? "" : "s") + " <span class=\"range\">" +
            escapeMarkup(escapeBytes(rows[start].document_->file_)) +
            (end - start > 1
                 ? " \xE2\x80\xA6 " +
                       escapeMarkup(escapeBytes(rows[end - 1].document_->file_))
                 : "") +
            "</span></summary>\n" + tableHead(results, columns);
    for (std::size_t i = start; i < end; ++i)
      html += row(rows[i], results, columns);
    html += "</tbody>\n</table>\n</details>\n";
  }
  return html;
}

// How often each outcome came under each profile, and how many deviations
// each profile and check holds: what a large run is read by first.
std::string countsTable(const RunResults& results,
                        const std::vector<Row>& rows, const Columns& columns) {
  // An outcome's numeric value is its index into the counters, and the headings are printed in
  // this order, so the list must follow the enum's values from 0 to 4. Slot 5 holds the
  // deviations. A sixth outcome would be counted as a deviation unless the sizes here and the loop
  // bound below grow with it.
  const Outcome outcomes[] = {Outcome::Accepted, Outcome::Rejected,
                              Outcome::Threw, Outcome::Crashed,
                              Outcome::TimedOut};
  std::vector<std::vector<std::size_t>> counts(
      results.profiles_.size(), std::vector<std::size_t>(6, 0));
  std::size_t roundTrips = 0, values = 0, texts = 0;
  for (const Row& entry : rows) {
    const DocumentResult& document = *entry.document_;
    const DeviationPlaces& places = entry.places_;
    if (!document.notRead_.empty()) continue;  // no outcome to count
    for (std::size_t o = 0; o < document.outcomes_.size(); ++o) {
      // Here o is the outcome's index, which also selects the deviation flag, and p is the
      // profile's row in the table; the two need not agree, hence the match by name.
      for (std::size_t p = 0; p < results.profiles_.size(); ++p) {
        if (results.profiles_[p] != document.outcomes_[o].profile_)
          continue;
        ++counts[p][static_cast<std::size_t>(document.outcomes_[o].outcome_)];
        counts[p][5] += places.underProfile_[o] ? 1 : 0;
      }
    }
    // Counts documents, not findings: two round trip findings in one document add 1.
    roundTrips += places.roundTrip_ ? 1 : 0;
    values += places.values_ ? 1 : 0;
    texts += places.text_ ? 1 : 0;
  }
  const auto number = [](std::size_t value) {
    return value == 0 ? std::string("<td class=\"none\">0</td>")
                      : "<td>" + std::to_string(value) + "</td>";
  };
  std::string html = "<table class=\"counts\">\n<thead><tr><th>Profile</th>";
  for (const Outcome outcome : outcomes)
    html += std::string("<th>") + spoken(outcomeName(outcome)) + "</th>";
  html += "<th>documents deviating under this profile</th></tr></thead>\n<tbody>\n";
  for (std::size_t p = 0; p < results.profiles_.size(); ++p) {
    html += "<tr><th>" + escapeMarkup(results.profiles_[p]) + "</th>";
    for (std::size_t o = 0; o < 5; ++o)
      html += number(counts[p][o]);
    html += counts[p][5] == 0 ? number(0)
                              : "<td class=\"bad\">" +
                                    std::to_string(counts[p][5]) + "</td>";
    html += "</tr>\n";
  }
  html += "</tbody>\n</table>\n";
  // A check that ran somewhere but found nothing is still reported, as in "values: 0 differ",
  // while a check that ran nowhere is left out. The separator depends on what was written before
  // it, so any mix of checks reads well.
  std::string checks;
  if (columns.roundTrip_)
    checks += "round trip: " + std::to_string(roundTrips) + " changed";
  if (columns.values_)
    checks += std::string(checks.empty() ? "" : ", ") + "values: " +
              std::to_string(values) + " differ";
  if (columns.text_)
    checks += std::string(checks.empty() ? "" : ", ") + "text: " +
              std::to_string(texts) + " changed";
  if (!checks.empty())
    html += "<p class=\"checks\">Documents per check under rfc8259: " +
            checks + "</p>\n";
  return html;
}

// The names are spelled out here and serve as both class and label, so they must stay in step with
// the rules in kStyle and with the classes row() writes.
std::string legend() {
  std::string html = "<ul class=\"legend\">";
  for (const char* outcome : {"accepted", "rejected", "threw", "crashed",
                              "timed_out"})
    html += "<li class=\"" + std::string(outcome) + "\">" + spoken(outcome) +
            "</li>";
  html += "<li class=\"same\">check: same value</li>"
          "<li class=\"changed\">check: changed</li>"
          "<li class=\"rejected deviates\"><span class=\"mark\">\xE2\x9C\x97"
          "</span> deviates</li>";
  return html + "</ul>\n";
}

// The deviation kinds, each linking to the first row of its kind; in a run
// gated by --known, each row says whether the kind is known or new.
std::string kindsTable(const std::vector<KindEntry>& kinds, bool gated) {
  if (kinds.empty()) return std::string();
  std::string html = "<table class=\"kinds\">\n<thead><tr><th>Documents</th>"
                     "<th>Kind</th><th>First document</th><th>Reproducer</th>" +
                     std::string(gated ? "<th>Gate</th>" : "") +
                     "</tr></thead>\n<tbody>\n";
  // The link target is the entry's position in kinds, the number anchorKinds uses for the row's
  // id. Both must be given the same list in the same order, or the links lead to other kinds.
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const KindEntry& entry = kinds[k];
    const char* gate = entry.known_ ? "known" : "new";
    html += (gated ? "<tr class=\"" + std::string(gate) + "\">" : "<tr>") +
            "<td>" + std::to_string(entry.count_) + "</td><td><a href=\"#kind-" +
            std::to_string(k) + "\">" + escapeMarkup(entry.kind_) + "</a></td><td>" +
            escapeMarkup(escapeBytes(entry.example_)) + "</td><td>" +
            (entry.minimised_ ? escapeMarkup(escapeBytes(entry.reproducer_))
                              : escapeMarkup(notMinimisedText(entry))) +
            "</td>" + (gated ? "<td>" + std::string(gate) + "</td>" : "") + "</tr>\n";
  }
  return html + "</tbody>\n</table>\n";
}

// Marks the first row of each kind, in row order, as the kinds table's link.
void anchorKinds(const std::vector<KindEntry>& kinds, std::vector<Row>& rows) {
  // A kind's entry is erased once a row has taken it, which keeps the ids unique as HTML requires.
  // With kinds A and B at 0 and 1, rows of kind B, A, B get "kind-1", "kind-0" and nothing. The
  // rows are already in page order, so the one linked may differ from the entry's example
  // document.
  std::map<std::string, std::size_t> positions;
  for (std::size_t k = 0; k < kinds.size(); ++k) positions.emplace(kinds[k].kind_, k);
  for (Row& entry : rows) {
    const auto found = positions.find(entry.document_->kind_);
    if (found == positions.end()) continue;
    entry.anchor_ = "kind-" + std::to_string(found->second);
    positions.erase(found);
  }
}

// The summary's counts in the text summary's words, each marked bad.
std::string headlineCounts(const RunSummary& summary) {
  // Each part brings its own leading comma because it continues the sentence begun in headline;
  // with no parts the sentence stands alone.
  std::string html;
  for (const std::string& part : summaryParts(summary))
    html += ", <span class=\"bad\">" + escapeMarkup(part) + "</span>";
  return html;
}

} // namespace

namespace {

// The page's rows in its order: deviations first, then the documents not
// read, then the others; each part by name, bytewise.
struct PageRows {
  // The documents that are neither deviating nor unread fill the rest, [unread_, size). Both
  // numbers are end positions, not counts: with 212 documents, 8 deviating and 1 not read,
  // deviating_ is 8 and unread_ is 9, which leaves 203.
  std::vector<Row> rows_;
  Columns columns_;
  std::size_t deviating_ = 0;  // rows [0, deviating_)
  std::size_t unread_ = 0;     // rows [deviating_, unread_)
};

// The deviation is tested first, so a document marked as deviating goes into the first part
// whatever its notRead_ says.
int rowPart(const Row& entry) {
  return entry.deviates_ ? 0 : entry.document_->notRead_.empty() ? 2 : 1;
}

// One pass collects the rows and switches on a check's column as soon as any document ran that
// check.
PageRows pageRows(const RunResults& results) {
  PageRows page;
  page.rows_.reserve(results.documents_.size());
  for (const DocumentResult& document : results.documents_) {
    Columns& columns = page.columns_;
    columns.roundTrip_ = columns.roundTrip_ ||
                         document.roundTrip_.outcome_ != RoundTripOutcome::NotRun;
    columns.values_ = columns.values_ ||
                      document.values_.outcome_ != ValueOutcome::NotRun;
    columns.text_ = columns.text_ ||
                    document.text_.outcome_ != TextOutcome::NotRun;
    page.rows_.push_back(
        Row{&document, placeDeviations(document), document.deviates_, std::string()});
  }
  std::vector<Row>& rows = page.rows_;
  // The sort is stable, so documents with the same file name keep their run order and the page
  // comes out the same for the same results.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (rowPart(a) != rowPart(b)) return rowPart(a) < rowPart(b);
    return a.document_->file_ < b.document_->file_;
  });
  // Counting from the front works only because the sort has made the parts contiguous; the second
  // count goes on where the first stopped.
  while (page.deviating_ < rows.size() && rowPart(rows[page.deviating_]) == 0)
    ++page.deviating_;
  page.unread_ = page.deviating_;
  while (page.unread_ < rows.size() && rowPart(rows[page.unread_]) == 1)
    ++page.unread_;
  return page;
}

// The headline: the summary's counts in the text summary's words.
std::string headline(const RunResults& results) {
  // These counts come from summarize, not from the page's parts, so the headline follows its rule
  // for conforming while the section headings follow rowPart.
  const RunSummary summary = summarize(results.documents_, results.judged_);
  const std::string total = std::to_string(summary.documents_);
  std::string html = "<p class=\"summary\">";
  if (summary.conforming_ == summary.documents_)
    html += "All " + total + " documents conform";
  else
    html += std::to_string(summary.conforming_) + " of " + total + " documents conform";
  return html + headlineCounts(summary) + "</p>\n";
}

// The run's library, profiles, settings, locale and shard.
std::string runFacts(const RunResults& results) {
  // Settings and profiles are joined as plain text and escaped once as a whole below, so nothing
  // may be escaped while joining.
  std::string settings;
  for (const auto& setting : results.settings_)
    settings += (settings.empty() ? "" : " ") + setting.first + "=" +
                setting.second;
  std::string profiles;
  for (const std::string& profile : results.profiles_)
    profiles += (profiles.empty() ? "" : ", ") + profile +
                (profile == results.judged_ ? " (judged)" : "");
  std::string html = "<dl class=\"run\">\n<dt>Library</dt><dd>jsoncpp " +
                     escapeMarkup(results.library_) + "</dd>\n<dt>Profiles</dt><dd>" +
                     escapeMarkup(profiles) + "</dd>\n<dt>Settings</dt><dd>" +
                     escapeMarkup(settings.empty() ? "none" : settings) +
                     "</dd>\n<dt>Locale</dt><dd>" + escapeMarkup(results.locale_) +
                     "</dd>\n";
  // A shard count of 0 stands for a run that was not split. Index 1, count 3 and 212 unsplit
  // documents read "1/3 of 212 documents".
  if (results.shardCount_ != 0)
    html += "<dt>Shard</dt><dd>" + std::to_string(results.shardIndex_) + "/" +
            std::to_string(results.shardCount_) + " of " +
            std::to_string(results.unsplitDocuments_) + " documents</dd>\n";
  return html + "</dl>\n";
}

// The heading and id go in unescaped and must be plain literals; groupsHtml is finished markup and
// must not be escaped again.
std::string section(const char* id, const std::string& heading, std::size_t count,
                    const std::string& groupsHtml) {
  return std::string("<section id=\"") + id + "\">\n<h2>" + heading + " (" +
         std::to_string(count) + ")</h2>\n" + groupsHtml + "</section>\n";
}

std::string sections(const PageRows& page, const RunResults& results) {
  const std::size_t total = page.rows_.size();
  // The conforming part is opened only when the whole page is small, so that in a long run it does
  // not bury the deviations. The other two parts ask to be open and are limited only by the
  // position test in groups.
  const bool small = total <= kHtmlOpenRows;
  const auto rowGroups = [&](std::size_t begin, std::size_t last, bool open) {
    return groups(page.rows_, begin, last, open, results, page.columns_);
  };
  std::string html;
  // A part without rows gets no section, so no heading with a count of 0 appears.
  if (page.deviating_ != 0)
    html += section("deviations", "Documents with a deviation or a text change",
                    page.deviating_, rowGroups(0, page.deviating_, true));
  if (page.unread_ != page.deviating_)
    html += section("not-read", "Not read", page.unread_ - page.deviating_,
                    rowGroups(page.deviating_, page.unread_, true));
  if (page.unread_ != total)
    html += section("conforming", "Conforming documents", total - page.unread_,
                    rowGroups(page.unread_, total, small));
  return html;
}

// --- The parser matrix: documents x parsers, one coloured cell each.

struct ParserCell {
  const char* class_;  // p-accepted, p-rejected, ...
  const char* mark_;   // what the cell says, for those who cannot tell colours
  std::string title_;  // the detail on hovering
};

const char kDash[] = "\xE2\x80\x93";
const char kDiffers[] = "\xE2\x89\xA0";

ParserCell libraryCell(const DocumentResult& document, const std::string& judged) {
  for (const ProfileOutcome& outcome : document.outcomes_) {
    if (outcome.profile_ != judged) continue;
    const std::string detail = outcome.detail_.substr(0, kDetailCut);
    switch (outcome.outcome_) {
    case Outcome::Accepted: return {"p-accepted", "A", ""};
    case Outcome::Rejected: return {"p-rejected", "R", detail};
    case Outcome::Threw: return {"p-threw", "T", detail};
    case Outcome::Crashed: return {"p-crashed", outcome.overMemoryCap_ ? "M" : "C", detail};
    case Outcome::TimedOut: return {"p-hung", "H", detail};
    }
  }
  return {"p-none", kDash, "not run"};
}

ParserCell referenceCell(const DocumentResult& document) {
  const ReferenceVerdict& reference = document.reference_;
  const std::string detail = reference.detail_.substr(0, kDetailCut);
  switch (reference.outcome_) {
  case ReferenceOutcome::Accepted:
    if (document.values_.outcome_ == ValueOutcome::Differ)
      return {"p-differs", kDiffers,
              "differs from jsoncpp's at " + document.values_.path_.substr(0, kDetailCut)};
    return {"p-accepted", "A", ""};
  case ReferenceOutcome::Rejected: return {"p-rejected", "R", detail};
  case ReferenceOutcome::Limit: return {"p-rejected", "L", "a limit of its own: " + detail};
  case ReferenceOutcome::NotRun: break;
  }
  if (detail.empty()) return {"p-none", kDash, "not run"};
  return {detail.find("time limit") != std::string::npos ? "p-hung" : "p-crashed", "!", detail};
}

ParserCell peerCell(const PeerRun& run) {
  const std::string detail = run.detail_.substr(0, kDetailCut);
  switch (run.outcome_) {
  case PeerOutcome::Accepted:
    if (!run.difference_.empty())
      return {"p-differs", kDiffers,
              run.difference_ + " at " + (run.path_.empty() ? "(root)" : run.path_)};
    return {"p-accepted", "A", ""};
  case PeerOutcome::Rejected: return {"p-rejected", "R", detail};
  case PeerOutcome::Threw: return {"p-threw", "T", detail};
  case PeerOutcome::Crashed: return {"p-crashed", "C", detail};
  case PeerOutcome::OverMemoryCap: return {"p-crashed", "M", detail};
  case PeerOutcome::TimedOut: return {"p-hung", "H", detail};
  }
  return {"p-none", kDash, ""};
}

std::string parserCell(const ParserCell& cell, const std::string& parser) {
  // Titles hold messages and documents' bytes: escaped, then as attribute.
  std::string title = parser;
  if (!cell.title_.empty()) title += ": " + escapeBytes(cell.title_);
  return std::string("<td class=\"p ") + cell.class_ + "\" title=\"" +
         escapeAttribute(title) + "\">" + cell.mark_ + "</td>";
}

std::string matrixRow(const DocumentResult& document, const RunResults& results) {
  std::string html = std::string("<tr class=\"prow") +
                     (document.deviates_ ? " deviating" : "") + "\"><th scope=\"row\">" +
                     escapeMarkup(escapeBytes(document.file_)) + "</th>";
  if (!document.notRead_.empty())
    return html + "<td class=\"not_read\" colspan=\"" +
           std::to_string(results.peers_.size() + 2) + "\">not read</td></tr>\n";
  html += parserCell(libraryCell(document, results.judged_), "jsoncpp");
  html += parserCell(referenceCell(document), "simdjson");
  for (std::size_t i = 0; i < results.peers_.size(); ++i)
    html += i < document.peers_.size()
                ? parserCell(peerCell(document.peers_[i]), escapeBytes(results.peers_[i]))
                : parserCell({"p-none", kDash, "not run"}, escapeBytes(results.peers_[i]));
  return html + "</tr>\n";
}

std::string matrixHead(const RunResults& results) {
  std::string html = "<table class=\"parsers\">\n<colgroup><col class=\"file\">";
  for (std::size_t i = 0; i < results.peers_.size() + 2; ++i) html += "<col class=\"parser\">";
  html += "</colgroup>\n<thead><tr><th>Document</th><th>jsoncpp (" +
          escapeMarkup(results.judged_) + ")</th><th>simdjson</th>";
  for (const std::string& peer : results.peers_)
    html += "<th>" + escapeMarkup(escapeBytes(peer)) + "</th>";
  return html + "</tr></thead>\n<tbody>\n";
}

std::string matrixLegend() {
  std::string html = "<ul class=\"legend\">";
  const std::pair<const char*, const char*> entries[] = {
      {"p-accepted", "A accepted"},           {"p-rejected", "R rejected (L: a limit)"},
      {"p-threw", "T threw"},                 {"p-crashed", "C crashed (M: memory cap)"},
      {"p-hung", "H hung"},
      {"p-differs", "\xE2\x89\xA0 accepted, a value other than jsoncpp's"}};
  for (const auto& entry : entries)
    html += std::string("<li class=\"") + entry.first + "\">" + entry.second + "</li>";
  return html + "</ul>\n";
}

// The matrix in the page's groups: the same rows in the same order, open
// where the results' groups are.
std::string parserMatrix(const PageRows& page, const RunResults& results) {
  if (results.peers_.empty()) return std::string();
  const std::vector<KindEntry> peerKinds = peerKindsOf(results);
  std::string html = "<section id=\"parsers\">\n<h2>Parser matrix (" +
                     std::to_string(results.peers_.size() + 2) + " parsers)</h2>\n"
                     "<p class=\"checks\">Documents read differently from jsoncpp:";
  for (std::size_t i = 0; i < results.peers_.size(); ++i)
    html += std::string(i == 0 ? " " : ", ") + escapeMarkup(escapeBytes(results.peers_[i])) +
            " " + std::to_string(peerDifferences(peerKinds, results.peers_[i]));
  html += "</p>\n" + matrixLegend();
  const std::size_t total = page.rows_.size();
  const bool small = total <= kHtmlOpenRows;
  const auto part = [&](std::size_t begin, std::size_t last, bool openAll) {
    for (std::size_t start = begin; start < last; start += kHtmlGroupRows) {
      const std::size_t end = std::min(last, start + kHtmlGroupRows);
      const bool open = openAll && start < kHtmlOpenRows;
      html += open ? "<details class=\"group\" open>" : "<details class=\"group\">";
      html += "<summary>" + std::to_string(end - start) + " document" +
              (end - start == 1 ? "" : "s") + " <span class=\"range\">" +
              escapeMarkup(escapeBytes(page.rows_[start].document_->file_)) +
              (end - start > 1 ? " \xE2\x80\xA6 " +
                                     escapeMarkup(escapeBytes(page.rows_[end - 1].document_->file_))
                               : "") +
              "</span></summary>\n" + matrixHead(results);
      for (std::size_t i = start; i < end; ++i) html += matrixRow(*page.rows_[i].document_, results);
      html += "</tbody>\n</table>\n</details>\n";
    }
  };
  part(0, page.deviating_, true);
  part(page.deviating_, page.unread_, true);
  part(page.unread_, total, small);
  return html + "</section>\n";
}

} // namespace

std::string formatHtmlReport(const RunResults& results) {
  PageRows page = pageRows(results);
  const std::string title =
      escapeMarkup("jsoncpp " + results.library_ + " conformance");
  const std::vector<KindEntry> kinds = kindsOf(results);
  anchorKinds(kinds, page.rows_);
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, "
         "initial-scale=1\">\n<title>" +
         title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n"
         "<header>\n<h1>" + title + "</h1>\n" + headline(results) + runFacts(results) +
         kindsTable(kinds, results.knownGiven_) + countsTable(results, page.rows_, page.columns_) + legend() +
         "</header>\n<main>\n" + parserMatrix(page, results) + sections(page, results) +
         "</main>\n</body>\n</html>\n";
}

} // namespace conformance
