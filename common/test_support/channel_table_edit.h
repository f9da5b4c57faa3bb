// A channel table changed as a user would change it in a spreadsheet, for
// the tests of both editors' CSV import.
#pragma once

#include <string>
#include <utility>

#include "common/csv.h"

namespace testsupport {

// The first row's name set to `name`, and the first two rows changing
// places (both tables have the name in their third column).
inline std::string renamedAndSwapped(const std::string& table, const std::string& name) {
  common::csv::Table parsed = common::csv::parse(table);
  if (!parsed.ok || parsed.rows.size() < 2) return {};
  parsed.rows[0].fields[2] = name;
  std::swap(parsed.rows[0], parsed.rows[1]);
  std::string out = common::csv::formatRow(parsed.heading);
  for (const auto& row : parsed.rows) out += common::csv::formatRow(row.fields);
  return out;
}

}  // namespace testsupport
