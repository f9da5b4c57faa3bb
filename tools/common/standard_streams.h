// "-" in place of a file name: standard input where a file is read,
// standard output where a text is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace clitool {

inline constexpr const char* kStandardInputName = "standard input";
inline constexpr const char* kStandardOutputName = "standard output";

// Whether `path` is "-".
bool isStandardStream(const std::string& path);

// Reads the file at `path`, or standard input for "-", as
// common::fileio::readFile does.
common::Result readInput(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX);

// Writes `text` to the file at `path` safely (common::fileio), or to
// standard output for "-" (checked when the tool ends).
common::Result writeOutput(const std::string& path, std::string_view text);

}  // namespace clitool
