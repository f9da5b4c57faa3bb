// Whole-file reads and safe whole-file writes.
// Errors name the path and the system's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"

namespace common::fileio {

// Reads the whole file (at most maxBytes of it) into `out`.
Result readFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX);

// Writes `data` to a temporary file in the target's folder, flushes it to
// disk and renames it over `path`. On any failure the temporary file is
// removed and the previous file at `path` is left untouched.
Result writeFileAtomically(const std::string& path, std::span<const uint8_t> data);
Result writeFileAtomically(const std::string& path, const std::string& text);

// Streams a file that is written piece by piece, then committed atomically.
// Nothing is visible under the target's name until commit() succeeds; a
// writer that is destroyed without commit() removes its temporary file.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string targetPath);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the temporary file. Must succeed before write().
  Result open();
  Result write(std::span<const uint8_t> data);
  // Flushes, closes and renames over the target.
  Result commit();
  // Removes the temporary file (also done by the destructor).
  void discard();

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace common::fileio
