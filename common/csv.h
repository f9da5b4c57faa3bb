// Comma-separated tables as spreadsheets exchange them: written with CRLF
// line ends and quotes only where a field needs them; read with CRLF or LF,
// an optional UTF-8 byte order mark, quoted fields that hold commas, doubled
// quotes and line breaks. Every row must have as many fields as the heading,
// so that a shifted column is never applied to the wrong field.
//
// Also what a channel-list import reports, shared by the database and the
// settings file so that both tools say it alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common::csv {

struct Row {
  int line = 0;  // the file's line the row starts on; the heading is line 1
  std::vector<std::string> fields;
};

struct Table {
  bool ok = true;
  int errorLine = 0;
  std::string error;  // "line N: <reason>"; empty when ok
  std::vector<std::string> heading;
  std::vector<Row> rows;  // without the heading
};

Table parse(std::string_view text);

// One row with its CRLF.
std::string formatRow(const std::vector<std::string>& fields);

// The error text every reader of a table gives: "line N: <reason>".
std::string lineError(int line, const std::string& reason);

// ---- cells both channel tables share ---------------------------------------

// A set flag as written; an unset one is written empty.
inline constexpr const char* kYes = "Yes";
// Between the names of a cell that lists groups.
inline constexpr char kListSeparator = '|';

// "", "no", "0", "false" / "yes", "1", "true", "x" (any letter case); none
// for anything else.
std::optional<bool> flagOf(const std::string& text);
// Decimal digits only, at most 12; none otherwise.
std::optional<int64_t> numberOf(const std::string& text);
// The names of a list cell; none for an empty cell.
std::vector<std::string> splitList(const std::string& text);

// ---- a channel-list import's outcome ---------------------------------------

struct Warning {
  int line = 0;
  std::string text;  // without the line
};

struct ImportOutcome {
  bool ok = true;
  std::string error;              // "line N: ..." (or without a line); nothing was changed
  int rows = 0;                   // data rows read
  int matched = 0;                // rows that found their channel
  int changed = 0;                // channels whose name, flags, kind or groups changed
  int moved = 0;                  // channels that took another place
  int missing = 0;                // channels the file does not name, left as they are
  std::vector<Warning> warnings;  // rows that matched nothing, in line order

  // "N rows: M matched, C changed, V moved, K not in the file, U unmatched".
  std::string summary() const;
};

// The error of a strict import: the first warning, and how many more there
// are. A core decides this before it changes anything.
std::string strictError(const std::vector<Warning>& warnings);

// What a window shows after an import: the summary, then the rows that
// matched nothing ("line N: ..."), the first `shown` of them and how many
// more there are.
std::string importReport(const ImportOutcome& outcome, size_t shown = 20);

}  // namespace common::csv
