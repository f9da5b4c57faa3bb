/*
 * Reads and writes comma-separated tables and builds the texts a channel-list import reports.
 * parse walks the text once with a single index and keeps count of the file's line, so that every
 * row and every error names the line it starts on. The first line that is not empty becomes the
 * heading, and every later row must have as many fields as it has. formatRow quotes only the
 * fields that need it, so that parse reads them back. The cell helpers turn text into flags,
 * numbers and lists, and every error and report goes through lineError for its "line N: " form.
 */
#include "common/csv.h"

#include <cctype>

namespace common::csv {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::string lineError(int line, const std::string& reason) {
  // A line of 0 or below gives the bare reason, for errors that belong to no line.
  return line > 0 ? "line " + std::to_string(line) + ": " + reason : reason;
}

Table parse(std::string_view text) {
  Table out;
  // The byte order mark is dropped only at the very start, and it does not move the line count.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  // A failed table keeps no partial heading or rows; the lambda returns a copy of `out`, so each
  // caller can return it straight away.
  const auto failAt = [&out](int line, const std::string& reason) {
    out.ok = false;
    out.errorLine = line;
    out.error = lineError(line, reason);
    out.heading.clear();
    out.rows.clear();
    return out;
  };

  int line = 1;
  size_t i = 0;
  bool first = true;
  while (i < text.size()) {
    Row row;
    row.line = line;
    // A line with nothing on it is no row: spreadsheets leave one at the end.
    if (isLineEnd(text[i])) {
      // CRLF counts as one line end; a lone CR or LF also ends a line.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
      ++line;
      continue;
    }
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        // An unclosed quote is reported at the line where it opened, not at the end of the text.
        const int opened = line;
        ++i;
        for (;;) {
          if (i >= text.size()) return failAt(opened, "a quoted field is not closed");
          const char c = text[i++];
          if (c == '"') {
            // Inside quotes a doubled quote is one literal quote; any other quote closes the
            // field.
            if (i < text.size() && text[i] == '"') {
              field += '"';
              ++i;
              continue;
            }
            break;
          }
          // LF counts a line, and CR counts one only when no LF follows it, so a CRLF inside a
          // quoted field advances the count once.
          if (c == '\n' || (c == '\r' && (i >= text.size() || text[i] != '\n'))) ++line;
          field += c;
        }
        // After the closing quote only a comma, a line end or the end of the text may follow:
        // `"ab"c` is refused.
        if (i < text.size() && text[i] != ',' && !isLineEnd(text[i]))
          return failAt(line, "text after the closing quote of a field");
      } else {
        while (i < text.size() && text[i] != ',' && !isLineEnd(text[i])) {
          // A quote in the middle of an unquoted field, as in ab"c, is refused rather than guessed
          // at.
          if (text[i] == '"') return failAt(line, "a quote inside a field that does not start with one");
          field += text[i++];
        }
      }
      row.fields.push_back(std::move(field));
      // A trailing comma gives an empty last field: "a," has two fields.
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    // When the row ends at the end of the text there is no line end left to consume.
    if (i < text.size()) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
    }
    if (first) {
      out.heading = std::move(row.fields);
      first = false;
    } else {
      // A row of 3 fields under a heading of 4 fails with "line N: 3 fields where the heading has
      // 4", N being the row's first line.
      if (row.fields.size() != out.heading.size()) {
        return failAt(row.line, std::to_string(row.fields.size()) + " fields where the heading has " +
                                    std::to_string(out.heading.size()));
      }
      out.rows.push_back(std::move(row));
    }
    ++line;
  }
  if (first) return failAt(1, "no heading row");
  return out;
}

std::string formatRow(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t f = 0; f < fields.size(); ++f) {
    if (f > 0) out += ',';
    const std::string& field = fields[f];
    // A field with a comma, quote, CR or LF is quoted and has its quotes doubled: a"b,c is written
    // as "a""b,c".
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      out += field;
      continue;
    }
    out += '"';
    for (const char c : field) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
  return out;
}

std::string ImportOutcome::summary() const {
  return std::to_string(rows) + " rows: " + std::to_string(matched) + " matched, " + std::to_string(changed) +
         " changed, " + std::to_string(moved) + " moved, " + std::to_string(missing) + " not in the file, " +
         std::to_string(warnings.size()) + " unmatched";
}

std::string strictError(const std::vector<Warning>& warnings) {
  if (warnings.empty()) return {};
  std::string text = lineError(warnings.front().line, warnings.front().text);
  // For 3 warnings: the first one's line and text, then " (and 2 more)".
  if (warnings.size() > 1) text += " (and " + std::to_string(warnings.size() - 1) + " more)";
  return text;
}

std::string importReport(const ImportOutcome& outcome, size_t shown) {
  std::string text = outcome.summary();
  for (size_t i = 0; i < outcome.warnings.size() && i < shown; ++i)
    text += "\n" + lineError(outcome.warnings[i].line, outcome.warnings[i].text);
  // With 25 warnings and shown 20: twenty warning lines, then "(and 5 more)".
  if (outcome.warnings.size() > shown) text += "\n(and " + std::to_string(outcome.warnings.size() - shown) + " more)";
  return text;
}

std::optional<bool> flagOf(const std::string& text) {
  std::string lower;
  // Bytes go to tolower as unsigned char, since a negative char value, as Latin-1 letters give, is
  // undefined for it.
  for (const char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
  // An empty cell reads as false, since an unset flag is written empty.
  if (lower.empty() || lower == "no" || lower == "0" || lower == "false") return false;
  if (lower == "yes" || lower == "1" || lower == "true" || lower == "x") return true;
  return std::nullopt;
}

std::optional<int64_t> numberOf(const std::string& text) {
  // At most 12 digits keeps the value below 10^12, far inside int64_t, so the sum cannot overflow;
  // signs and spaces are refused.
  if (text.empty() || text.size() > 12) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  // Only a wholly empty cell gives no names: "a||b" gives "a", "" and "b".
  if (text.empty()) return out;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find(kListSeparator, start);
    out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

}  // namespace common::csv
