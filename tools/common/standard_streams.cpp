/*
 * Maps "-" to standard input or standard output and any other path to the file helpers. For
 * standard output only a failed stream is reported here; errors surfacing at the final flush are
 * caught when the tool ends.
 */
#include "tools/common/standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "common/file_io.h"

namespace clitool {

bool isStandardStream(const std::string& path) { return path == "-"; }

common::Result readInput(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  if (!isStandardStream(path)) return common::fileio::readFile(path, out, maxBytes);
  return common::fileio::readDescriptor(STDIN_FILENO, kStandardInputName, out, maxBytes);
}

common::Result writeOutput(const std::string& path, std::string_view text) {
  // The text is copied into a std::string for the atomic writer.
  if (!isStandardStream(path)) return common::fileio::writeFileAtomically(path, std::string(text));
  std::cout.write(text.data(), std::streamsize(text.size()));
  if (!std::cout) return common::Result::failure(common::ErrorKind::Other, kStandardOutputName, "write error");
  return {};
}

}  // namespace clitool
