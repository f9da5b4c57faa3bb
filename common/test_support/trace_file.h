// Reads a protocol trace file back for tests: every line checked against
// the format ("<ms>.<3 digits> <'>'|'<'> <upper-case hex pairs> [names]"),
// the bytes of each direction put together in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct TraceLine {
  double milliseconds = 0;
  char direction = 0;  // '>' or '<'
  std::vector<uint8_t> bytes;
  std::vector<std::string> names;
  std::string text;
};

struct TraceFile {
  std::vector<TraceLine> lines;
  // Lines that do not keep to the format, as they are.
  std::vector<std::string> malformed;
  // Times that run backwards, as the line that does it.
  std::vector<std::string> backwards;

  // Every byte that went one way, in order.
  std::vector<uint8_t> bytes(char direction) const;
  // The names of one direction's lines, joined by blanks within a line
  // ("" for a line without), one entry per line.
  std::vector<std::string> names(char direction) const;
};

TraceFile readTraceFile(const std::string& path);

}  // namespace testsupport
