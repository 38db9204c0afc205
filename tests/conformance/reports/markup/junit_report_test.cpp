// The JUnit report: reviewed output, and read by an XML parser against the
// schema CI servers expect, with hostile names and records kept as text.
#include "support/escape.h"
#include "reports/markup/junit_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/external_program.h"
#include "support/run_program.h"
#include "reports/results_fixture.h"
#include "support/test_files.h"

using conformance::DocumentResult;

namespace {

// A record as careless as possible: the reasons, then the document's first
// raw bytes, so the report alone must make them safe.
std::string carelessRecord(const DocumentResult& document) {
  std::string text = conformance::escapeBytes(document.file_) + ": DEVIATES\n";
  for (const std::string& reason : document.reasons_)
    text += "  " + reason + "\n";
  return text + "  starts with " + document.head_.substr(0, 40);
}

TEST(JUnitReportTest, MatchesTheReviewedReport) {
  test_files::expectGolden(
      "junit_small.xml",
      conformance::formatJUnitReport(fixture::smallRun(), carelessRecord));
}

TEST(JUnitReportTest, ADocumentNotRunUnderAProfileIsSkippedThere) {
  conformance::RunResults run = fixture::smallRun();
  run.documents_.resize(1);
  run.documents_[0].outcomes_.resize(1);  // rfc8259 only
  run.profiles_.resize(2);
  const std::string xml = conformance::formatJUnitReport(run, carelessRecord);
  EXPECT_NE(std::string::npos,
            xml.find("  <testsuite name=\"strict\" tests=\"1\" failures=\"0\" "
                     "errors=\"0\" skipped=\"1\">\n"
                     "    <testcase name=\"i_number_huge_exp.json\" "
                     "classname=\"conformance.strict\">\n"
                     "      <skipped message=\"not run under this "
                     "profile\"/>\n"))
      << xml;
}

// The runner's error, not a failure of the library, under every profile:
// whatever outcomes the document holds, none of them ran.
TEST(JUnitReportTest, ADocumentNotReadIsAnErrorWithItsReason) {
  const std::string xml = conformance::formatJUnitReport(
      fixture::runWithNotRead(), carelessRecord);
  for (const char* profile : {"rfc8259", "strict", "default", "legacy"}) {
    EXPECT_NE(std::string::npos,
              xml.find(std::string("    <testcase name=\"y_fifo.json\" "
                                   "classname=\"conformance.") +
                       profile +
                       "\">\n      <error type=\"not_read\" message=\"not "
                       "read: a FIFO &lt;b&gt;&amp;amp;&lt;/b&gt;\">not read: a "
                       "FIFO &lt;b&gt;&amp;amp;&lt;/b&gt;</error>\n    "
                       "</testcase>\n"))
        << profile << "\n" << xml;
  }
  EXPECT_NE(std::string::npos,
            xml.find("<testsuites name=\"jsoncpp 1.9.5 conformance\" "
                     "tests=\"44\" failures=\"7\" errors=\"4\" "
                     "skipped=\"0\">"))
      << xml;
}

class JUnitSchemaTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::string(XMLLINT_EXECUTABLE).empty())
      GTEST_SKIP() << "xmllint not found (Debian package libxml2-utils)";
    directory_ = test_files::freshDirectory("junit_");
    report_ = directory_ + "report.xml";
    test_files::write(report_, conformance::formatJUnitReport(
                                   fixture::runWithNotRead(), carelessRecord));
  }

  // The XPath expression's value, as xmllint prints it.
  std::string query(const std::string& expression) {
    int status = 0;
    const std::string value = external_program::xpath(
        XMLLINT_EXECUTABLE, report_, expression, false, status);
    EXPECT_EQ(0, status) << expression;
    return value;
  }

  std::string directory_;
  std::string report_;
};

TEST_F(JUnitSchemaTest, ValidAgainstTheSchemaCIServersRead) {
  run_program::Options options;
  options.argv_ = {XMLLINT_EXECUTABLE, "--noout", "--schema",
                   std::string(REPORTS_TEST_DATA) + "/junit.xsd", report_};
  const run_program::Result result = run_program::run(options);
  EXPECT_EQ(0, result.status_) << result.out_ << result.err_;
}

TEST_F(JUnitSchemaTest, CountsAgreeWithTheTestcases) {
  // Failures by profile: rfc8259 has the acceptance, throw, time-out and
  // writer and value deviations; strict none; default the crash. The
  // document not read is an error under each.
  const struct {
    const char* profile;
    const char* failures;
  } rows[] = {{"rfc8259", "6"}, {"strict", "0"}, {"default", "1"},
              {"legacy", "0"}};
  for (const auto& row : rows) {
    const std::string suite =
        std::string("//testsuite[@name='") + row.profile + "']";
    EXPECT_EQ("11", query("string(" + suite + "/@tests)")) << row.profile;
    EXPECT_EQ("11", query("count(" + suite + "/testcase)")) << row.profile;
    EXPECT_EQ("1", query("string(" + suite + "/@errors)")) << row.profile;
    EXPECT_EQ("1", query("count(" + suite + "/testcase/error)")) << row.profile;
    EXPECT_EQ(row.failures, query("string(" + suite + "/@failures)"))
        << row.profile;
    EXPECT_EQ(row.failures, query("count(" + suite + "/testcase/failure)"))
        << row.profile;
  }
  EXPECT_EQ("44", query("string(/testsuites/@tests)"));
  EXPECT_EQ("7", query("string(/testsuites/@failures)"));
  EXPECT_EQ("4", query("string(/testsuites/@errors)"));
}

TEST_F(JUnitSchemaTest, HostileBytesStayText) {
  // Nothing but the report's own elements: no <b> from a name or a record.
  EXPECT_EQ("0", query("count(//*[not(self::testsuites or self::testsuite or "
                       "self::testcase or self::failure or self::error or "
                       "self::system-out)])"));
  const std::string hostile = "//testsuite[@name='rfc8259']/testcase[2]";
  const std::string name = conformance::escapeBytes(fixture::kHostileFile);
  EXPECT_EQ(name, query("string(" + hostile + "/@name)"));
  // The record's raw zero byte and invalid UTF-8 become \xNN; its line
  // breaks survive in the attribute.
  const std::string record =
      name + ": DEVIATES\n  accepted a document RFC 8259 forbids\n"
             "  starts with [\"\\x00\", \"\\xC3(\", \"<b>&amp;</b>\", \"]]>\"]";
  // The message starts with the kind.
  EXPECT_EQ("accepted: no rule broken\n" + record,
            query("string(" + hostile + "/failure/@message)"));
  EXPECT_EQ(record, query("string(" + hostile + "/failure)"));
  const std::string unread = "//testsuite[@name='rfc8259']/testcase[11]/error";
  const std::string why = std::string("not read: ") + fixture::kNotReadReason;
  EXPECT_EQ(why, query("string(" + unread + "/@message)"));
  EXPECT_EQ(why, query("string(" + unread + ")"));
}

} // namespace
