// Checks of rxsim's arguments, made before the terminal's path is printed:
// whoever drives rxsim learns of a bad file name from its exit code at once,
// not from a transfer that goes wrong later.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>

#include "common/result.h"

namespace rxsim {

// The file can be read (at most `maxBytes` of it are read to find out).
common::Result checkReadable(const std::string& path, size_t maxBytes);

// A file can be written at `path`: it names no folder, and its folder exists
// and takes new files (the file is written beside itself, then renamed).
common::Result checkWritable(const std::string& path);

// Refuses a negative count ("-1"), with a plain message.
const CLI::Validator& notNegative();

// Adds an option taking seconds, fractions allowed, from `min` to `max`.
CLI::Option* addSecondsOption(CLI::App& cmd, const std::string& name, double& seconds, double min, double max,
                              const std::string& description);

// Seconds as whole milliseconds, for the simulator's waits.
int milliseconds(double seconds);

}  // namespace rxsim
