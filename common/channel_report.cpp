/*
 * Builds the small texts of a printed channel report's header and cells: the title from a path,
 * today's date, the counts line, the joined flags and the frequency with its polarisation. Each
 * helper is independent and returns a new string.
 */
#include "common/channel_report.h"

#include <ctime>

namespace common::report {

std::string baseName(std::string_view path) {
  // Only '/' separates folders, so an empty path or one ending in '/' gives "Untitled".
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return name.empty() ? "Untitled" : std::string(name);
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's struct; 16 bytes hold "YYYY-MM-DD" and its terminator.
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::string countsText(size_t tv, size_t radio, size_t groups) {
  const auto counted = [](size_t n, const char* one, const char* many) {
    // Only exactly one takes the singular: "0 TV channels", "1 TV channel".
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return counted(tv, "TV channel", "TV channels") + ", " + counted(radio, "radio channel", "radio channels") + ", " +
         counted(groups, "favourite group", "favourite groups");
}

std::string flagsText(const std::vector<std::pair<const char*, bool>>& flags) {
  std::string out;
  for (const auto& [name, set] : flags) {
    if (!set) continue;
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

std::string frequencyText(const std::string& frequency, const std::string& polarisation) {
  // Either part may be empty without leaving a stray space: ("", "V") gives "V", ("11778", "")
  // gives "11778".
  if (frequency.empty()) return polarisation;
  return polarisation.empty() ? frequency : frequency + " " + polarisation;
}

}  // namespace common::report
