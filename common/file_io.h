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

// Reads everything from an open descriptor (standard input, for example);
// `name` stands for it in error texts.
Result readDescriptor(int fd, const std::string& name, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX);

// Writes `data` to a temporary file in the target's folder, flushes it to
// disk and renames it over `path`. On any failure the temporary file is
// removed and the previous file at `path` is left untouched. How the target
// is found is described at AtomicFileWriter.
Result writeFileAtomically(const std::string& path, std::span<const uint8_t> data);
Result writeFileAtomically(const std::string& path, const std::string& text);

// Success when `output` names another file than `input`, or does not exist
// yet; a failure of kind SameFile when both name one file (compared by
// device and inode, so links and other spellings of a path count too).
Result distinctFiles(const std::string& input, const std::string& output);

// Streams a file that is written piece by piece, then committed atomically.
// Nothing is visible under the target's name until commit() succeeds; a
// writer that is destroyed without commit() removes its temporary file.
//
// The target is the file the path leads to: a symbolic link is followed and
// the file it points to is replaced (written beside it, renamed there), so
// the link stays. A replaced file keeps its permission bits (and, where the
// system allows, its owner and group). A target that exists but is not a
// regular file (a device such as /dev/null, a FIFO) is written straight
// into, since renaming over it would replace the device node by a file; such
// a write cannot be undone, and discard() only closes it. While a temporary
// file exists it is registered, so that removeTemporariesOnSignal() can
// remove it when the program is interrupted.
class AtomicFileWriter {
 public:
  // Lets tests make the steps of every writer fail on purpose, to show that
  // a failed save keeps the previous file and says why. Each step asks the
  // installed hook first and fails with the errno it returns (0: go ahead).
  class FaultHook {
   public:
    virtual ~FaultHook() = default;
    // Before `size` bytes are written at `offset` of the file; may lower
    // `size` to make the write a short one.
    virtual int beforeWrite(uint64_t offset, size_t& size) = 0;
    virtual int beforeFlush() = 0;
    virtual int beforeRename() = 0;
  };
  // Installs a hook for every writer of the process (nullptr removes it).
  static void setFaultHook(FaultHook* hook);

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
  Result openTemporary(const std::string& realTarget);
  Result openDirect(const std::string& realTarget);

  std::string target_;      // as given: error texts name it
  std::string realTarget_;  // after following symbolic links: renamed over
  std::string temp_;
  int fd_ = -1;
  uint64_t written_ = 0;   // bytes written into fd_
  int registration_ = -1;  // of temp_ in the registry of temporaries
  bool direct_ = false;    // writing straight into a device or FIFO
};

}  // namespace common::fileio
