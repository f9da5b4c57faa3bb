// Channel reports laid out as PDF pages, read back with poppler's tools:
// the header on every page, the sections and their headings, numbered
// pages, and names that are never cut however wide.
#include "gui_common/report_printer.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "common/test_support/pdf_tools.h"
#include "common/test_support/test_support.h"

namespace {

using common::report::ChannelReport;
using common::report::Row;

// Two TV rows, one radio row and one favourites row. "The Longest Name 19" appears in both the TV
// list and the favourites, which the count of two further down relies on.
ChannelReport smallReport() {
  return {"living-room.bin",
          "2026-03-04",
          "2 TV channels, 1 radio channel, 1 favourite group",
          {{"TV channels",
            {{"1", "Caf\u00E9 TV", "Astra", "11778 V", "100", "Lock, Skip"},
             {"2", "The Longest Name 19", "Astra", "12000 H", "65535", ""}}},
           {"Radio channels", {{"1", "Jazz", "Astra", "11778 V", "201", "Scrambled"}}},
           {"TV favourites 1: Sport", {{"2", "The Longest Name 19", "Astra", "12000 H", "65535", ""}}}}};
}

// Text without any white space: what is left of a name that wrapped.
std::string squeezed(const std::string& text) {
  std::string out;
  // The cast to unsigned char matters: isspace on a negative char, as UTF-8 bytes can be, is
  // undefined.
  std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](unsigned char c) { return !std::isspace(c); });
  return out;
}

// The lines of a layout text, each run of spaces (between columns) as one
// space and without the spaces at either end.
std::vector<std::string> collapsedLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::string single;
    // A space is kept only after a non-space, so runs shrink to one space and leading spaces are
    // dropped; the loop below removes a trailing one. For example, "  1   Jazz  " becomes "1
    // Jazz".
    for (char c : line)
      if (c != ' ' || (!single.empty() && single.back() != ' ')) single += c;
    while (!single.empty() && single.back() == ' ') single.pop_back();
    out.push_back(single);
  }
  return out;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Searching again from one past each match also counts overlapping matches: "aa" occurs twice in
  // "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class ReportPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without poppler's tools the PDF cannot be read back, so every test in this fixture is
    // skipped rather than failed.
    if (!testsupport::havePdfTools()) GTEST_SKIP() << testsupport::kNoPdfTools;
  }
  std::string write(const ChannelReport& report) {
    const std::string path = dir.file("report.pdf");
    // A failed write is reported, but the path is still returned, so later checks fail on the
    // missing file.
    const common::Result written = guicommon::WriteReportPdf(report, path);
    EXPECT_TRUE(written.ok) << written.error;
    return path;
  }
  testsupport::TempDir dir;
};

TEST_F(ReportPdfTest, OnePageShowsTheHeaderEverySectionAndItsRowsOnALine) {
  const std::string pdf = write(smallReport());
  EXPECT_EQ(testsupport::pdfPages(pdf), 1);
  // Read with true, to get the layout text whose lines collapsedLines expects.
  const std::string text = testsupport::pdfText(pdf, true);
  for (const char* part : {"living-room.bin", "2026-03-04", "2 TV channels, 1 radio channel, 1 favourite group",
                           "TV channels", "Radio channels", "TV favourites 1: Sport", "Page 1 of 1"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  // Every cell of a row on one line, in the columns' order.
  const std::vector<std::string> shown = collapsedLines(text);
  for (const char* row : {"1 Caf\u00E9 TV Astra 11778 V 100 Lock, Skip", "1 Jazz Astra 11778 V 201 Scrambled"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), row), shown.end()) << row << "\n" << text;
  // Once in the TV list and once in the favourites.
  EXPECT_EQ(occurrences(text, "The Longest Name 19"), 2u);
  // Apart from the text found, the first page must also carry drawn ink above this small floor.
  EXPECT_GT(testsupport::firstPageInk(pdf), 0.002);
}

TEST_F(ReportPdfTest, LongListsRunOnWithTheirHeadingsAndNumberedPages) {
  ChannelReport report = smallReport();
  // 300 extra TV rows push the report past three pages.
  for (int n = 1; n <= 300; ++n)
    report.sections[0].rows.push_back(
        {std::to_string(n), "Channel " + std::to_string(n), "Astra", "11778 V", std::to_string(n), ""});
  const std::string pdf = write(report);
  const int pages = testsupport::pdfPages(pdf);
  ASSERT_GT(pages, 3);
  const std::string text = testsupport::pdfText(pdf);
  // The file name and the other header line each appear once on every page.
  EXPECT_EQ(occurrences(text, "living-room.bin"), size_t(pages));
  EXPECT_EQ(occurrences(text, "2026-03-04"), size_t(pages));
  for (int page = 1; page <= pages; ++page)
    EXPECT_NE(text.find("Page " + std::to_string(page) + " of " + std::to_string(pages)), std::string::npos);
  // The column headings head every page and every section.
  EXPECT_GE(occurrences(text, "Service id"), size_t(pages) + 2);
  // Each page on which the TV list carries on repeats its heading as continued. The first page
  // does not, and the last may hold only the other sections, hence pages minus 2.
  EXPECT_GE(occurrences(text, "TV channels (continued)"), size_t(pages) - 2);
  // The newline makes "Channel 1" match only a line of its own, not the start of "Channel 10" or
  // "Channel 100".
  for (int n = 1; n <= 300; ++n) EXPECT_NE(text.find("Channel " + std::to_string(n) + "\n"), std::string::npos) << n;
}

TEST_F(ReportPdfTest, ANameWiderThanThePageWrapsWhole) {
  ChannelReport report = smallReport();
  const std::string words = "A very long channel name made of many words that no page column holds on one line";
  // 150 letters with no space to break at, followed by END, so the word can only be found if it is
  // kept whole.
  const std::string word = std::string(150, 'N') + "END";
  report.sections[0].rows.push_back({"3", words, "Astra", "11778 V", "7", ""});
  report.sections[0].rows.push_back({"4", word, "Astra", "11778 V", "8", ""});
  // All white space is removed from both the page text and the expected name, so a name wrapped
  // over several lines still matches as one run.
  const std::string text = squeezed(testsupport::pdfText(write(report)));
  EXPECT_NE(text.find(squeezed(words)), std::string::npos) << text;
  EXPECT_NE(text.find(word), std::string::npos) << text;
  // The other columns stay on the page.
  EXPECT_NE(text.find("Lock,Skip"), std::string::npos);
}

TEST(ReportPdfErrors, AFailedWriteNamesTheFileAndTheReason) {
  testsupport::TempDir dir;
  // The missing folder does not exist, so the write fails; the error must name the path and give
  // the system's reason.
  const std::string path = dir.file("missing/report.pdf");
  const common::Result written = guicommon::WriteReportPdf(smallReport(), path);
  EXPECT_FALSE(written.ok);
  EXPECT_NE(written.error.find(path), std::string::npos) << written.error;
  EXPECT_NE(written.error.find("No such file"), std::string::npos) << written.error;
}

}  // namespace
