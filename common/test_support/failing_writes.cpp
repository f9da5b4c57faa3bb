/*
 * Implements the in-process fault hook and the helpers that set up the same faults in child
 * processes. A FailingWrites installs itself as the atomic writer's fault hook when built and
 * clears the hook when destroyed. The writer calls beforeWrite, beforeFlush and beforeRename, and
 * only the call matching the chosen step returns an errno and counts a failure; 0 lets the step go
 * ahead. saveFaults lists the standard cases, failingWritesEnvironment turns one into environment
 * entries for the preload library, and failingWritesPrefix quotes those entries for a shell.
 */
#include "common/test_support/failing_writes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace testsupport {

namespace {

// The error a step reports when none is given; the final return covers a value outside the three
// steps.
int defaultError(FailingWrites::Step step) {
  switch (step) {
    case FailingWrites::Step::Write:
      return ENOSPC;
    case FailingWrites::Step::Flush:
      return EIO;
    case FailingWrites::Step::Rename:
      return EROFS;
  }
  return EIO;
}

}  // namespace

// An error of 0 picks the step's default, so 0 itself cannot be requested.
FailingWrites::FailingWrites(Step step, uint64_t afterBytes, int error)
    : step_(step), afterBytes_(afterBytes), error_(error ? error : defaultError(step)) {
  common::fileio::AtomicFileWriter::setFaultHook(this);
}

FailingWrites::~FailingWrites() { common::fileio::AtomicFileWriter::setFaultHook(nullptr); }

std::string FailingWrites::reason() const { return std::strerror(error_); }

std::string FailingWrites::reasonFor(Step step) { return std::strerror(defaultError(step)); }

int FailingWrites::fail() {
  ++failures_;
  return error_;
}

int FailingWrites::beforeWrite(uint64_t offset, size_t& size) {
  if (step_ != Step::Write) return 0;
  if (offset >= afterBytes_) return fail();
  // With afterBytes 100, a 64-byte write at offset 64 is cut to 36 bytes, and the next write, at
  // offset 100, fails.
  size = size_t(std::min<uint64_t>(size, afterBytes_ - offset));
  return 0;
}

int FailingWrites::beforeFlush() { return step_ == Step::Flush ? fail() : 0; }

int FailingWrites::beforeRename() { return step_ == Step::Rename ? fail() : 0; }

const std::vector<SaveFault>& saveFaults() {
  static const std::vector<SaveFault> faults = {
      {"the first write", FailingWrites::Step::Write, 0},
      {"a write after 100 bytes", FailingWrites::Step::Write, 100},
      {"the flush", FailingWrites::Step::Flush, 0},
      {"the rename", FailingWrites::Step::Rename, 0},
  };
  return faults;
}

std::vector<std::string> failingWritesEnvironment(const SaveFault& fault, const std::string& folder) {
  // The names follow the order of Step, so int(fault.step) indexes them.
  const char* steps[] = {"write", "flush", "rename"};
  // A program built with a shared AddressSanitizer runtime insists on
  // coming first among the loaded libraries; the preloaded one comes first.
  std::string sanitizer = "verify_asan_link_order=0";
  // Any ASAN_OPTIONS already set are kept, with the link-order setting appended after a colon.
  if (const char* options = std::getenv("ASAN_OPTIONS"); options && *options) sanitizer = options + (":" + sanitizer);
  // The child always gets the step's default errno, since a SaveFault carries no error of its own.
  return {
      std::string("LD_PRELOAD=") + SUITE_FAILING_WRITES_PRELOAD,
      "FAILING_WRITES_FOLDER=" + folder,
      std::string("FAILING_WRITES_STEP=") + steps[int(fault.step)],
      "FAILING_WRITES_AFTER=" + std::to_string(fault.afterBytes),
      "FAILING_WRITES_ERRNO=" + std::to_string(defaultError(fault.step)),
      "ASAN_OPTIONS=" + sanitizer,
  };
}

std::string failingWritesPrefix(const SaveFault& fault, const std::string& folder) {
  std::string prefix;
  for (const std::string& entry : failingWritesEnvironment(fault, folder)) {
    const auto equals = entry.find('=');
    std::string quoted = "'";
    // The value goes in single quotes, and each quote inside becomes '\'' (close, escaped quote,
    // reopen), so A=it's gives A='it'\''s' followed by a space.
    for (const char c : entry.substr(equals + 1)) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    prefix += entry.substr(0, equals + 1) + quoted + "' ";
  }
  return prefix;
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  // Sorted so tests can compare against a fixed list whatever order the directory returns.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testsupport
