#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>

namespace common::fileio {

namespace {

Result failure(const std::string& path, int err) { return Result::fromErrno(path, err); }

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

Result readFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure(path, errno);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return failure(path, EISDIR);
  }
  uint8_t chunk[65536];
  while (out.size() < maxBytes) {
    const size_t want = std::min(sizeof chunk, maxBytes - out.size());
    const ssize_t n = ::read(fd, chunk, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return failure(path, err);
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return {};
}

AtomicFileWriter::AtomicFileWriter(std::string targetPath) : target_(std::move(targetPath)) {}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

Result AtomicFileWriter::open() {
  discard();
  const auto slash = target_.find_last_of('/');
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  const std::string pattern = folderOf(target_) + "/." + base + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) return failure(target_, errno);
  temp_ = name.data();
  ::fchmod(fd_, 0666 & ~currentUmask());
  return {};
}

Result AtomicFileWriter::write(std::span<const uint8_t> data) {
  if (fd_ < 0) return failure(target_, EBADF);
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure(target_, errno);
    }
    done += size_t(n);
  }
  return {};
}

Result AtomicFileWriter::commit() {
  if (fd_ < 0) return failure(target_, EBADF);
  if (::fsync(fd_) != 0) return failure(target_, errno);
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) return failure(target_, errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return failure(target_, errno);
  temp_.clear();
  return {};
}

void AtomicFileWriter::discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

Result writeFileAtomically(const std::string& path, std::span<const uint8_t> data) {
  AtomicFileWriter writer(path);
  if (auto r = writer.open(); !r) return r;
  if (auto r = writer.write(data); !r) return r;
  return writer.commit();
}

Result writeFileAtomically(const std::string& path, const std::string& text) {
  return writeFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace common::fileio
