// The HTML page: self-contained and grouped at scale, and, loaded in a real
// browser, one row per document with the right class on every cell and no
// markup from a document's name or text.
#include "model/verdict.h"
#include "support/escape.h"
#include "reports/markup/html_report.h"
#include "reports/markup/junit_report.h"
#include "reports/json_report.h"
#include "reports/text_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/external_program.h"
#include "reports/results_fixture.h"
#include "support/test_files.h"

namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

TEST(HtmlReportTest, NeedsNothingFromElsewhere) {
  const std::string html = conformance::formatHtmlReport(fixture::smallRun());
  for (const char* outside : {"<script", "<link", "<img", "<iframe", "src=",
                              "url(", "@import", "http:", "https:"})
    EXPECT_EQ(0u, occurrences(html, outside)) << outside;
  // Links only within the page: the kinds table to its rows.
  EXPECT_EQ(occurrences(html, "href="), occurrences(html, "href=\"#kind-"));
}

TEST(HtmlReportTest, ALargeRunIsGroupsWithOnlyDeviationsOpen) {
  const conformance::RunResults run = fixture::realisticRun(100000);
  std::size_t deviating = 0;
  for (const conformance::DocumentResult& document : run.documents_)
    deviating += document.deviates_ ? 1 : 0;
  const std::string html = conformance::formatHtmlReport(run);

  EXPECT_EQ(100000u, occurrences(html, "<tr class=\"doc"));
  EXPECT_EQ(deviating, occurrences(html, "<tr class=\"doc deviating\">"));
  const std::size_t groups = occurrences(html, "<details class=\"group\"");
  const std::size_t groupsOfDeviations =
      (deviating + conformance::kHtmlGroupRows - 1) /
      conformance::kHtmlGroupRows;
  EXPECT_EQ(groupsOfDeviations +
                (100000 - deviating + conformance::kHtmlGroupRows - 1) /
                    conformance::kHtmlGroupRows,
            groups);
  // Open: the groups of deviations within the first kHtmlOpenRows rows.
  EXPECT_EQ(std::min(groupsOfDeviations,
                     conformance::kHtmlOpenRows / conformance::kHtmlGroupRows),
            occurrences(html, "<details class=\"group\" open>"));
  // No group holds more rows than its limit: rows between two group starts.
  std::size_t largest = 0;
  for (std::size_t at = html.find("<details"); at != std::string::npos;) {
    const std::size_t next = html.find("<details", at + 1);
    largest = std::max(largest,
                       occurrences(html.substr(at, next - at), "<tr class=\"doc"));
    at = next;
  }
  EXPECT_EQ(conformance::kHtmlGroupRows, largest);
  // About 400 bytes a document: a page a browser opens.
  EXPECT_LT(html.size(), 100000u * 460);
}

TEST(HtmlReportTest, ASmallRunIsOpenInFull) {
  const std::string html =
      conformance::formatHtmlReport(fixture::realisticRun(300));
  EXPECT_EQ(occurrences(html, "<details class=\"group\""),
            occurrences(html, "<details class=\"group\" open>"));
}

// The part of text from the first `from` to the `to` after it.
std::string between(const std::string& text, const std::string& from,
                    const std::string& to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "";
  return text.substr(start, text.find(to, start) - start);
}

TEST(HtmlReportTest, ADocumentNotReadShowsItsReasonAndNoOutcome) {
  const std::string html =
      conformance::formatHtmlReport(fixture::runWithNotRead());
  EXPECT_EQ(1u, occurrences(html, "<tr class=\"doc not_read\">"));
  // One cell across the profiles and the three checks says why.
  EXPECT_EQ("<tr class=\"doc not_read\"><th scope=\"row\">y_fifo.json</th>"
            "<td class=\"expected\">accept</td><td class=\"not_read\" "
            "colspan=\"7\">not read: a FIFO &lt;b&gt;&amp;amp;&lt;/b&gt;</td>"
            "<td class=\"kind\"></td><td class=\"text\"></td>",
            between(html, "<tr class=\"doc not_read\">", "</tr>"));
  // As many columns as the header: the text stays under Document text.
  const std::string head = between(html, "<table class=\"matrix\">", "</thead>");
  const std::string notRead = between(html, "<tr class=\"doc not_read\">", "</tr>");
  EXPECT_EQ(occurrences(head, "<th>"),
            occurrences(notRead, "<th ") + occurrences(notRead, "<td") + 7 - 1);
  EXPECT_EQ(1u, occurrences(between(html, "<section id=\"not-read\">",
                                    "</section>"),
                            "<tr class=\"doc"));
  // Its outcomes are counted under no profile.
  EXPECT_EQ(between(conformance::formatHtmlReport(fixture::smallRun()),
                    "<table class=\"counts\">", "</table>"),
            between(html, "<table class=\"counts\">", "</table>"));
}

// Each link of the kinds table leads to the first row of its own kind, in
// page order, for kinds with many rows.
TEST(HtmlReportTest, EachKindLinksToTheFirstRowOfThatKind) {
  const std::string html = conformance::formatHtmlReport(fixture::realisticRun(300));
  const std::string table = between(html, "<table class=\"kinds\">", "</table>");
  const std::string rows = html.substr(html.find("<main>"));
  std::size_t links = 0;
  for (std::size_t at = table.find("<a href=\"#"); at != std::string::npos;
       at = table.find("<a href=\"#", at + 1), ++links) {
    const std::size_t idEnd = table.find('"', at + 10);
    const std::string id = table.substr(at + 10, idEnd - at - 10);
    const std::size_t kindStart = idEnd + 2;
    const std::string kind = table.substr(kindStart, table.find("</a>", kindStart) - kindStart);
    const std::size_t target = rows.find(" id=\"" + id + "\"");
    ASSERT_NE(std::string::npos, target) << id;
    const std::size_t rowStart = rows.rfind("<tr", target);
    const std::size_t rowEnd = rows.find("</tr>", target);
    const std::string cell = "<td class=\"kind\">" + kind + "<";
    const std::size_t first = rows.find(cell);
    EXPECT_TRUE(first > rowStart && first < rowEnd) << id << ": " << kind;
  }
  EXPECT_GT(links, 1u);
}

// The page, the text report and the JSON count the same documents as
// conforming and as not read.
TEST(HtmlReportTest, CountsAgreeWithTheTextReportAndTheJson) {
  const conformance::RunResults run = fixture::runWithNotRead();
  conformance::RunSummary counts;
  for (const conformance::DocumentResult& document : run.documents_)
    counts.add(document);
  EXPECT_EQ("3/11 documents conform (6 deviation(s), 1 text change(s), "
            "1 not read)\n",
            conformance::formatSummary(counts));
  EXPECT_NE(std::string::npos,
            conformance::formatJsonReport(run).find(
                "\"summary\": {\"documents\": 11, \"deviations\": 6, "
                "\"text_changed\": 1, \"not_read\": 1}"));
  const std::string html = conformance::formatHtmlReport(run);
  EXPECT_EQ("<p class=\"summary\">3 of 11 documents conform, <span "
            "class=\"bad\">6 deviation(s)</span>, <span class=\"bad\">1 "
            "text change(s)</span>, <span class=\"bad\">1 not read</span>",
            between(html, "<p class=\"summary\">", "</p>"));
  EXPECT_NE(std::string::npos, html.find("<h2>Not read (1)</h2>"));
  EXPECT_NE(std::string::npos, html.find("<h2>Conforming documents (3)</h2>"));
  // JUnit counts testcases; each testsuite also gives the run's summary.
  const std::string junit =
      conformance::formatJUnitReport(run, conformance::formatRecord);
  EXPECT_EQ(4u, occurrences(junit, "3/11 documents conform (6 deviation(s), 1 text "
                                   "change(s), 1 not read)\n"));
}

// A document with several deviations, one of them a text change, counts
// once among the deviations and once among the text changes, everywhere.
TEST(HtmlReportTest, ADocumentWithSeveralDeviationsCountsOnce) {
  conformance::RunResults run = fixture::runWithNotRead();
  for (conformance::DocumentResult& document : run.documents_) {
    if (document.file_ != "r_number_max_double.json") continue;
    document.values_.outcome_ = conformance::ValueOutcome::Differ;
    document.values_.path_ = "/0";
    document.roundTrip_.outcome_ = conformance::RoundTripOutcome::Changed;
    conformance::judgeDocument(document);
  }
  conformance::RunSummary counts;
  for (const conformance::DocumentResult& document : run.documents_)
    counts.add(document);
  EXPECT_EQ("3/11 documents conform (7 deviation(s), 1 text change(s), "
            "1 not read)\n",
            conformance::formatSummary(counts));
  EXPECT_NE(std::string::npos,
            conformance::formatJsonReport(run).find(
                "\"deviations\": 7, \"text_changed\": 1"));
  const std::string html = conformance::formatHtmlReport(run);
  EXPECT_NE(std::string::npos,
            html.find("<span class=\"bad\">7 deviation(s)</span>, <span "
                      "class=\"bad\">1 text change(s)</span>"));
  // Its row is one of the seven, its reasons listed on it.
  EXPECT_EQ(7u, occurrences(html, "<tr class=\"doc deviating\">"));
  EXPECT_NE(std::string::npos,
            between(html, "r_number_max_double.json</th>", "</tr>")
                .find("<li>the writer changed the value</li><li>the value at /0 differs "));
}

// The page of runWithNotRead as Chromium builds it, read with XPath.
class HtmlBrowserTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::string(CHROMIUM_EXECUTABLE).empty())
      GTEST_SKIP() << "Chromium not found (Debian package chromium)";
    if (std::string(XMLLINT_EXECUTABLE).empty())
      GTEST_SKIP() << "xmllint not found (Debian package libxml2-utils)";
    render(fixture::runWithNotRead());
  }

  // The page of results, as Chromium builds it.
  void render(const conformance::RunResults& results) {
    const std::string directory = test_files::freshDirectory("html_");
    const std::string page = directory + "report.html";
    test_files::write(page, conformance::formatHtmlReport(results));
    dom_ = directory + "dom.html";
    ASSERT_EQ(0, external_program::dumpDom(CHROMIUM_EXECUTABLE, page, dom_,
                                           directory + "chromium.log"))
        << "see " << directory << "chromium.log";
    ASSERT_NE(std::string::npos, test_files::read(dom_).find("</html>"));
  }

  std::string query(const std::string& expression) {
    int status = 0;
    const std::string value = external_program::xpath(
        XMLLINT_EXECUTABLE, dom_, expression, true, status);
    EXPECT_EQ(0, status) << expression;
    return value;
  }

  std::string dom_;
};

TEST_F(HtmlBrowserTest, OneRowPerDocumentDeviationsFirstWithTheirCellsMarked) {
  // Name | expected | rfc8259 strict default legacy | round trip, values,
  // text, as the classes of the cells.
  const struct {
    std::string file;
    const char* cells;
  } rows[] = {
      {"i_number_huge_exp.json",
       "either|cell accepted|cell accepted|cell accepted|cell accepted|"
       "check changed deviates|check same|check not_run"},
      {conformance::escapeBytes(fixture::kHostileFile),
       "reject|cell accepted deviates|cell rejected|cell accepted|"
       "cell accepted|check same|check same|check not_run"},
      {"n_string_unescaped_tab.json",
       "reject|cell threw deviates|cell rejected|cell rejected|cell rejected|"
       "check not_run|check not_run|check not_run"},
      {"n_structure_100000_opening_arrays.json",
       "reject|cell rejected|cell rejected|cell crashed deviates|cell threw|"
       "check not_run|check not_run|check not_run"},
      {"n_structure_unclosed_hang.json",
       "reject|cell timed_out deviates|cell rejected|cell rejected|"
       "cell rejected|check not_run|check not_run|check not_run"},
      {"r_number_max_double.json",
       "accept|cell accepted|cell accepted|cell accepted|cell accepted|"
       "check same|check same|check changed deviates"},
      {"y_string_utf8.json",
       "accept|cell accepted|cell accepted|cell accepted|cell accepted|"
       "check same|check differ deviates|check not_run"},
      // Not read: why, in place of the outcomes and checks.
      {fixture::kNotReadFile, "accept|not_read|kind|text||||"},
      {"n_number_leading_zero.json",
       "reject|cell rejected|cell rejected|cell rejected|cell accepted|"
       "check not_run|check not_run|check not_run"},
      {"y_object_duplicate_key.json",
       "accept|cell accepted|cell rejected|cell accepted|cell accepted|"
       "check same|check same|check not_run"},
      {"y_structure_lonely_int.json",
       "accept|cell accepted|cell rejected|cell accepted|cell rejected|"
       "check same|check same|check not_run"},
  };
  const std::string doc = "//tr[contains(concat(' ', @class, ' '), ' doc ')]";
  ASSERT_EQ(std::to_string(std::size(rows)), query("count(" + doc + ")"));
  EXPECT_EQ("7", query("count(" + doc + "[contains(@class, 'deviating')])"));
  EXPECT_EQ("7", query("count(//td[contains(@class, 'deviates')]"
                       "[span[@class='mark']])"));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const std::string row = "(" + doc + ")[" + std::to_string(i + 1) + "]";
    EXPECT_EQ(rows[i].file, query("string(" + row + "/th)")) << "row " << i;
    std::string cells = "concat(string(" + row + "/td[1])";
    for (int cell = 2; cell <= 8; ++cell)
      cells += ", '|', string(" + row + "/td[" + std::to_string(cell) +
               "]/@class)";
    EXPECT_EQ(rows[i].cells, query(cells + ")")) << rows[i].file;
  }
  EXPECT_EQ(std::string("not read: ") + fixture::kNotReadReason,
            query("string(" + doc + "[contains(@class, 'not_read')]/td[2])"));
}

TEST_F(HtmlBrowserTest, ReasonsAndReaderErrorsAreTextOnTheRow) {
  const std::string why =
      "//tr[contains(@class, 'doc')][2]/td[@class='kind']"
      "/details[@class='why']";
  EXPECT_EQ("why", query("string(" + why + "/summary)"));
  EXPECT_EQ("accepted a document RFC 8259 forbids",
            query("string(" + why + "//li[1])"));
  EXPECT_EQ("strict: * Line 1, Column 2\n  Syntax error",
            query("string(" + why + "//li[2])"));
  // A conforming row keeps its reader messages to itself.
  EXPECT_EQ("0", query("count(//tr[not(contains(@class, 'deviating'))]"
                       "//details[@class='why'])"));
}

TEST_F(HtmlBrowserTest, NameAndTextOfAHostileDocumentStayText) {
  // Only the page's own elements: the <b> of the name and text is not one.
  EXPECT_EQ("0", query(
      "count(//*[not(self::html or self::head or self::meta or self::title or "
      "self::style or self::body or self::header or self::h1 or self::h2 or "
      "self::p or self::span or self::dl or self::dt or self::dd or "
      "self::table or self::colgroup or self::col or self::thead or "
      "self::tbody or self::tr or self::th or self::td or self::ul or "
      "self::li or self::main or self::section or self::details or "
      "self::summary or self::a)])"));
  const std::string row = "//tr[contains(@class, 'doc')][2]";
  EXPECT_EQ(conformance::escapeBytes(fixture::kHostileFile),
            query("string(" + row + "/th)"));
  EXPECT_EQ("[\"\\x00\", \"\\xC3(\", \"<b>&amp;</b>\", \"]]>\"]",
            query("string(" + row + "/td[@class='text'])"));
}

// The same run read by two peers, one of them with a hostile name: each
// reads one document in each way a cell can show.
conformance::RunResults runWithPeers() {
  using namespace conformance;
  RunResults results = fixture::runWithNotRead();
  results.peers_ = {"p<b>&1", "cjson"};
  results.peerVersions_ = {"1", "2"};
  const PeerOutcome outcomes[] = {PeerOutcome::Accepted, PeerOutcome::Rejected,
                                  PeerOutcome::Crashed,  PeerOutcome::TimedOut,
                                  PeerOutcome::Threw,    PeerOutcome::OverMemoryCap};
  std::size_t next = 0;
  for (DocumentResult& document : results.documents_) {
    if (!document.notRead_.empty()) continue;
    for (const std::string& name : results.peers_) {
      PeerRun run;
      run.peer_ = name;
      run.outcome_ = name == "cjson" ? PeerOutcome::Accepted : outcomes[next++ % 6];
      run.detail_ = "<i>message</i>";
      document.peers_.push_back(run);
    }
    judgeDocument(document, results.judged_);
  }
  // One value read otherwise than jsoncpp read it.
  for (DocumentResult& document : results.documents_) {
    if (document.file_ != "y_string_utf8.json") continue;
    document.peers_[1].difference_ = "string: other bytes";
    document.peers_[1].path_ = "/<0>";
    judgeDocument(document, results.judged_);
  }
  return results;
}

class HtmlMatrixBrowserTest : public HtmlBrowserTest {
protected:
  void SetUp() override {
    HtmlBrowserTest::SetUp();
    if (!IsSkipped()) render(runWithPeers());
  }
};

// The matrix has the results' rows in their order, a cell per parser
// coloured by what it did, and its legend; the peer's name stays text.
TEST_F(HtmlMatrixBrowserTest, OneCellPerParserInTheResultsOrder) {
  const std::string matrix = "//section[@id='parsers']";
  const std::string rows = matrix + "//tr[contains(concat(' ', @class, ' '), ' prow ')]";
  const std::string doc = "//tr[contains(concat(' ', @class, ' '), ' doc ')]";
  const std::string count = query("count(" + doc + ")");
  ASSERT_EQ(count, query("count(" + rows + ")"));
  for (int i = 1; i <= std::stoi(count); ++i)
    EXPECT_EQ(query("string((" + doc + ")[" + std::to_string(i) + "]/th)"),
              query("string((" + rows + ")[" + std::to_string(i) + "]/th)"))
        << "row " << i;
  EXPECT_EQ("jsoncpp (rfc8259)|simdjson|p<b>&1|cjson",
            query("concat(string(" + matrix + "//thead/tr/th[2]), '|', string(" + matrix +
                  "//thead/tr/th[3]), '|', string(" + matrix + "//thead/tr/th[4]), '|', "
                  "string(" + matrix + "//thead/tr/th[5]))"));
  // Every class a cell can have, in the legend and in some cell.
  for (const char* kind : {"p-accepted", "p-rejected", "p-threw", "p-crashed", "p-hung",
                           "p-differs"}) {
    EXPECT_EQ("1", query("count(" + matrix + "//ul[@class='legend']/li[@class='" + kind +
                         "'])")) << kind;
    EXPECT_NE("0", query("count(" + matrix + "//td[contains(concat(' ', @class, ' '), ' " +
                         kind + " ')])")) << kind;
  }
  const std::string differing = "(" + rows + ")[th='y_string_utf8.json']/td[4]";
  EXPECT_EQ("p p-differs", query("string(" + differing + "/@class)"));
  EXPECT_EQ("cjson: string: other bytes at /<0>", query("string(" + differing + "/@title)"));
  // Messages stay in titles as text: no element but the page's own.
  EXPECT_EQ("0", query("count(//b | //i)"));
  EXPECT_NE("0", query("count(//td[@title='p<b>&1: <i>message</i>'])"));
}

} // namespace
