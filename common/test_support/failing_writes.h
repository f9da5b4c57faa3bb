// Saves that fail on purpose: while a FailingWrites lives, every file the
// process writes through common::fileio fails at one chosen step, so tests
// can show that a failed save keeps the previous file and says why.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/file_io.h"

namespace testsupport {

class FailingWrites : public common::fileio::AtomicFileWriter::FaultHook {
 public:
  enum class Step { Write, Flush, Rename };

  // Step::Write: the first `afterBytes` bytes of each file are written (the
  // write that crosses that mark is cut short there), every later write
  // fails with `error` (default: the disk is full). Flush and Rename fail
  // their step with `error` (default: an I/O error, a read-only folder).
  explicit FailingWrites(Step step, uint64_t afterBytes = 0, int error = 0);
  ~FailingWrites() override;
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

  // How many steps were failed so far.
  int failures() const { return failures_.load(); }
  // The system's text for the error the failing step reports.
  std::string reason() const;
  // The same for a step failing with its default error.
  static std::string reasonFor(Step step);

  int beforeWrite(uint64_t offset, size_t& size) override;
  int beforeFlush() override;
  int beforeRename() override;

 private:
  int fail();

  Step step_;
  uint64_t afterBytes_;
  int error_;
  std::atomic<int> failures_{0};
};

// The failures every save is checked against.
struct SaveFault {
  const char* what;
  FailingWrites::Step step;
  uint64_t afterBytes;
};
const std::vector<SaveFault>& saveFaults();

// The same faults in a child process, which an installed hook cannot
// reach: "NAME=value" entries for its environment that preload a small
// library into it, so that its saves of files under `folder` fail at
// `fault`'s step with the default error of that step. Its reads, and writes
// anywhere else, are left alone.
std::vector<std::string> failingWritesEnvironment(const SaveFault& fault, const std::string& folder);
// Those entries, quoted, as the start of a shell command line (runCommand).
std::string failingWritesPrefix(const SaveFault& fault, const std::string& folder);

// Names of the entries of a folder, sorted: a failed save leaves no
// temporary file behind.
std::vector<std::string> folderEntries(const std::string& folder);

}  // namespace testsupport
