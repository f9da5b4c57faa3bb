/*
 * Tests common::csv. parse turns text into a Table of heading and rows, each row with its starting
 * line, or into a failure with error and errorLine. formatRow writes one row that parse reads
 * back, and importReport words an ImportOutcome with its per-line warnings.
 */
#include "common/csv.h"

#include <gtest/gtest.h>

namespace common::csv {
namespace {

using Fields = std::vector<std::string>;

struct ParseCase {
  const char* what;
  std::string text;
  std::vector<Fields> rows;  // heading first
  std::vector<int> lines;    // the data rows' lines
};

TEST(CsvParse, ReadsWhatSpreadsheetsWrite) {
  const ParseCase cases[] = {
      {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {2}},
      {"LF without a last line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {2}},
      {"byte order mark",
       "\xEF\xBB\xBF"
       "a,b\n1,2\n",
       {{"a", "b"}, {"1", "2"}},
       {2}},
      {"empty fields", "a,b,c\n,,\n", {{"a", "b", "c"}, {"", "", ""}}, {2}},
      {"comma and doubled quote", "a,b\n\"x, y\",\"say \"\"hi\"\"\"\n", {{"a", "b"}, {"x, y", "say \"hi\""}}, {2}},
      {"line break in a field counts lines",
       "a,b\n\"one\r\ntwo\",2\n3,4\n",
       {{"a", "b"}, {"one\r\ntwo", "2"}, {"3", "4"}},
       {2, 4}},
      {"blank lines are no rows", "a\n\n1\n\n", {{"a"}, {"1"}}, {3}},
      {"UTF-8 kept as bytes", "a\n\xC3\xA9t\xC3\xA9\n", {{"a"}, {"\xC3\xA9t\xC3\xA9"}}, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Table table = parse(c.text);
    ASSERT_TRUE(table.ok) << table.error;
    EXPECT_EQ(table.heading, c.rows.front());
    // The expected rows include the heading, which the Table keeps apart from rows.
    ASSERT_EQ(table.rows.size() + 1, c.rows.size());
    for (size_t r = 0; r < table.rows.size(); ++r) {
      EXPECT_EQ(table.rows[r].fields, c.rows[r + 1]);
      EXPECT_EQ(table.rows[r].line, c.lines[r]);
    }
  }
}

TEST(CsvParse, RefusesBrokenTablesWithTheLine) {
  const struct {
    const char* what;
    std::string text;
    int line;
    const char* reason;
  } cases[] = {
      {"unclosed quote reports where it opened", "a,b\n1,2\n\"open,3\n4,5\n", 3, "not closed"},
      {"row with a field too many", "a,b\n1,2\n1,2,3\n", 3, "3 fields where the heading has 2"},
      {"row with a field too few after a multi-line field", "a,b\n\"x\ny\",2\n1\n", 4, "1 fields"},
      {"text after a closing quote", "a,b\n\"x\"y,2\n", 2, "after the closing quote"},
      {"stray quote", "a,b\nx\"y,2\n", 2, "quote inside"},
      {"empty file", "", 1, "no heading"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Table table = parse(c.text);
    EXPECT_FALSE(table.ok);
    EXPECT_EQ(table.errorLine, c.line);
    EXPECT_NE(table.error.find("line " + std::to_string(c.line) + ": "), std::string::npos) << table.error;
    EXPECT_NE(table.error.find(c.reason), std::string::npos) << table.error;
    EXPECT_TRUE(table.rows.empty());
  }
}

TEST(CsvFormat, QuotesOnlyWhatNeedsItAndReadsBack) {
  const Fields fields{"plain", "", "a,b", "say \"x\"", "two\r\nlines", "lf\nonly", " spaced "};
  const std::string row = formatRow(fields);
  // Only fields with a comma, quote, CR or LF are quoted, with inner quotes doubled. Empty and
  // blank-padded fields stay bare, and the row ends with CR LF.
  EXPECT_EQ(row, "plain,,\"a,b\",\"say \"\"x\"\"\",\"two\r\nlines\",\"lf\nonly\", spaced \r\n");
  // A heading of the same width lets parse accept the row, and it must read back field for field,
  // line breaks and edge blanks included.
  const Table table = parse(formatRow(Fields(fields.size(), "h")) + row);
  ASSERT_TRUE(table.ok) << table.error;
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0].fields, fields);
}

TEST(CsvImportReport, ListsTheUnmatchedRowsUpToALimit) {
  ImportOutcome outcome;
  outcome.rows = 5;
  outcome.matched = 2;
  outcome.warnings = {{3, "no channel in slot 9"}, {4, "no channel in slot 10"}, {6, "no channel in slot 11"}};
  // With a limit of 2, the first two warnings are listed by line and the rest are counted as "(and
  // 1 more)". A limit of 3 lists them all.
  EXPECT_EQ(importReport(outcome, 2),
            "5 rows: 2 matched, 0 changed, 0 moved, 0 not in the file, 3 unmatched\n"
            "line 3: no channel in slot 9\nline 4: no channel in slot 10\n(and 1 more)");
  EXPECT_EQ(importReport(outcome, 3).find("more"), std::string::npos);
  // With no warnings and the default limit, the report is just the summary line.
  EXPECT_EQ(importReport(ImportOutcome{}), ImportOutcome{}.summary());
}

}  // namespace
}  // namespace common::csv
