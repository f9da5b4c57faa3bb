/*
 * Validation helpers for rxsim's command line. Readability is tested by actually reading up to a
 * size limit; writability is judged by the folder that would receive the file; counts and seconds
 * get CLI11 validators, and seconds become whole milliseconds.
 */
#include "tools/rxsim/rxsim_arguments.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <vector>

#include "common/file_io.h"

namespace rxsim {

common::Result checkReadable(const std::string& path, size_t maxBytes) {
  std::vector<uint8_t> ignored;
  return common::fileio::readFile(path, ignored, maxBytes);
}

// An existing folder at the path is refused with EISDIR. A bare file name has an empty parent,
// which means the current folder. Creating a file there needs both write and search permission on
// the folder.
common::Result checkWritable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return common::Result::fromErrno(path, EISDIR);
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (::stat(folder.c_str(), &st) != 0) return common::Result::fromErrno(path, errno);
  if (!S_ISDIR(st.st_mode)) return common::Result::fromErrno(path, ENOTDIR);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return common::Result::fromErrno(path, errno);
  return {};
}

const CLI::Validator& notNegative() {
  static const CLI::Validator validator(
      [](std::string& text) -> std::string {
        // Only a leading '-' after blanks is refused, so "-0" is refused too, while empty text
        // passes.
        const size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] != '-') return {};
        return "a count may not be negative, not " + text;
      },
      "COUNT", "not negative");
  return validator;
}

CLI::Option* addSecondsOption(CLI::App& cmd, const std::string& name, double& seconds, double min, double max,
                              const std::string& description) {
  return cmd.add_option(name, seconds, description + " (seconds, fractions allowed)")
      ->capture_default_str()
      ->check(CLI::Range(min, max));
}

// lround rounds to the nearest whole millisecond: the lowest --timeout, 0.001 s, gives 1 ms, and
// the default settle of 0.2 s gives 200.
int milliseconds(double seconds) { return int(std::lround(seconds * 1000.0)); }

}  // namespace rxsim
