/*
 * Reads whole files, and writes files through AtomicFileWriter. open follows symbolic links to the
 * real target, then opens a device or FIFO directly, or creates a hidden temporary file beside the
 * target, gives it the old file's permissions and registers it. write repeats until every byte is
 * written; commit flushes, closes and renames the temporary over the real target; discard, which
 * the destructor and open also call, closes and removes whatever is left. A process-wide fault
 * hook is asked before each write, flush and rename, so tests can make those steps fail.
 */
#include "common/file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "common/temporary_files.h"

namespace common::fileio {

namespace {

Result failure(const std::string& path, int err) { return Result::fromErrno(path, err); }

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "name" gives ".", "/name" gives "/", "a/b" gives "a".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Atomic, so a hook installed from one thread is seen by writers on others; the hook object is
// never deleted here.
std::atomic<AtomicFileWriter::FaultHook*> faultHook{nullptr};

// One write(2) of at most `size` bytes, unless the fault hook fails it.
ssize_t writeSome(int fd, const uint8_t* data, size_t size, uint64_t offset) {
  if (auto* hook = faultHook.load()) {
    // The hook takes `size` by reference, so lowering it shortens this one write; a nonzero return
    // fails the write with that errno.
    if (const int err = hook->beforeWrite(offset, size)) {
      errno = err;
      return -1;
    }
  }
  return ::write(fd, data, size);
}

// 0, or the errno the fault hook picks for this step.
int injectedFault(int (AtomicFileWriter::FaultHook::*step)()) {
  auto* hook = faultHook.load();
  return hook ? (hook->*step)() : 0;
}

mode_t currentUmask() {
  // The mask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The path a write to `path` lands on: symbolic links are followed one by
// one (a relative link from the link's folder), also to a file that does
// not exist yet, as the shell's ">" does.
Result followLinks(const std::string& path, std::string& resolved) {
  std::string current = path;
  // The system's own limit on links followed in one lookup.
  constexpr int kMaxLinks = 40;
  // The loop allows 40 links to be followed; a chain of 41 ends in ELOOP.
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    // A path that cannot be examined, for example one that does not exist, ends the walk, so a
    // dangling link leads to the file it would create.
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      resolved = current;
      return {};
    }
    std::array<char, PATH_MAX> buffer{};
    const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (n < 0) return failure(path, errno);
    // readlink neither ends the text with a NUL nor reports truncation, so filling the whole
    // buffer counts as a name that is too long.
    if (size_t(n) == buffer.size()) return failure(path, ENAMETOOLONG);
    const std::string link(buffer.data(), size_t(n));
    // A relative link is resolved against the folder of the link: /a/b pointing to c leads to
    // /a/c.
    current = link.front() == '/' ? link : folderOf(current) + "/" + link;
  }
  return failure(path, ELOOP);
}

Result readAll(int fd, const std::string& name, std::vector<uint8_t>& out, size_t maxBytes) {
  uint8_t chunk[65536];
  // Reading stops at maxBytes with success, so a 100-byte file read with maxBytes 10 gives its
  // first 10 bytes.
  while (out.size() < maxBytes) {
    const size_t want = std::min(sizeof chunk, maxBytes - out.size());
    const ssize_t n = ::read(fd, chunk, want);
    if (n < 0) {
      // An interrupted read is retried instead of failing.
      if (errno == EINTR) continue;
      return failure(name, errno);
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  return {};
}

}  // namespace

Result readFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure(path, errno);
  struct stat st {};
  // A directory opens read-only without error, so fstat turns it into EISDIR here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return failure(path, EISDIR);
  }
  Result r = readAll(fd, path, out, maxBytes);
  ::close(fd);
  return r;
}

Result readDescriptor(int fd, const std::string& name, std::vector<uint8_t>& out, size_t maxBytes) {
  // The descriptor is not closed; it stays the caller's.
  out.clear();
  return readAll(fd, name, out, maxBytes);
}

Result distinctFiles(const std::string& input, const std::string& output) {
  struct stat in {
  }, out{};
  // If either path cannot be examined, an output that does not exist for instance, the files count
  // as distinct.
  if (::stat(output.c_str(), &out) != 0 || ::stat(input.c_str(), &in) != 0) return {};
  if (in.st_dev != out.st_dev || in.st_ino != out.st_ino) return {};
  return Result::failure(ErrorKind::SameFile, output, "the output is the same file as the input " + input);
}

void AtomicFileWriter::setFaultHook(FaultHook* hook) { faultHook.store(hook); }

AtomicFileWriter::AtomicFileWriter(std::string targetPath) : target_(std::move(targetPath)) {}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

Result AtomicFileWriter::open() {
  // A writer that is opened again first drops its previous temporary file.
  discard();
  if (auto followed = followLinks(target_, realTarget_); !followed) return followed;
  struct stat st {};
  if (::stat(realTarget_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return failure(target_, EISDIR);
    if (!S_ISREG(st.st_mode)) return openDirect(realTarget_);
  }
  return openTemporary(realTarget_);
}

Result AtomicFileWriter::openDirect(const std::string& realTarget) {
  fd_ = ::open(realTarget.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return failure(target_, errno);
  direct_ = true;
  return {};
}

Result AtomicFileWriter::openTemporary(const std::string& realTarget) {
  // /d/list.db gives /d/.list.db.tmp-XXXXXX: in the same folder, so the rename stays on one
  // filesystem.
  const std::string pattern = folderOf(realTarget) + "/." + baseNameOf(realTarget) + ".tmp-XXXXXX";
  // mkstemp needs a writable, NUL-ended buffer, in which it replaces the X's.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) return failure(target_, errno);
  temp_ = name.data();
  registration_ = registerTemporary(temp_);

  // The new file takes the place of the old one, with its permissions.
  struct stat previous {};
  // Only the permission bits 0777 are copied; a new file gets 0666 less the umask, as an ordinary
  // new file would, instead of mkstemp's 0600.
  if (::stat(realTarget.c_str(), &previous) == 0) {
    if (previous.st_uid != ::geteuid() || previous.st_gid != ::getegid()) {
      // Only root may give a file away; anyone may fail here and keep going.
      if (::fchown(fd_, previous.st_uid, previous.st_gid) != 0) {
      }
    }
    ::fchmod(fd_, previous.st_mode & 0777);
  } else {
    ::fchmod(fd_, 0666 & ~currentUmask());
  }
  return {};
}

Result AtomicFileWriter::write(std::span<const uint8_t> data) {
  if (fd_ < 0) return failure(target_, EBADF);
  size_t done = 0;
  while (done < data.size()) {
    // written_ tells the hook the offset of this write.
    const ssize_t n = writeSome(fd_, data.data() + done, data.size() - done, written_);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure(target_, errno);
    }
    // A short write only advances the position; the loop writes the rest.
    done += size_t(n);
    written_ += uint64_t(n);
  }
  return {};
}

Result AtomicFileWriter::commit() {
  if (fd_ < 0) return failure(target_, EBADF);
  // Devices and FIFOs have no disk copy to flush.
  if (const int err = injectedFault(&FaultHook::beforeFlush)) return failure(target_, err);
  if (!direct_ && ::fsync(fd_) != 0) return failure(target_, errno);
  // fd_ is cleared before close, so a failed close leaves nothing for discard to close a second
  // time, while the temporary is still there for it to remove.
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) return failure(target_, errno);
  if (direct_) {
    direct_ = false;
    return {};
  }
  if (const int err = injectedFault(&FaultHook::beforeRename)) return failure(target_, err);
  if (::rename(temp_.c_str(), realTarget_.c_str()) != 0) return failure(target_, errno);
  // temp_ is cleared only after the rename, so discard never unlinks the file that now holds the
  // target's name.
  temp_.clear();
  unregisterTemporary(std::exchange(registration_, -1));
  return {};
}

void AtomicFileWriter::discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  written_ = 0;
  direct_ = false;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  unregisterTemporary(std::exchange(registration_, -1));
}

Result writeFileAtomically(const std::string& path, std::span<const uint8_t> data) {
  AtomicFileWriter writer(path);
  // On an early return the writer's destructor discards its temporary file.
  if (auto r = writer.open(); !r) return r;
  if (auto r = writer.write(data); !r) return r;
  return writer.commit();
}

Result writeFileAtomically(const std::string& path, const std::string& text) {
  // The string's bytes are passed as they are, with no conversion.
  return writeFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace common::fileio
