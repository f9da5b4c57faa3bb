/*
 * Maps errno values to the error kinds callers act on and builds failure Results that carry the
 * kind, the path, the system's error number and the "<path>: <reason>" text.
 */
#include "common/result.h"

#include <cerrno>
#include <cstring>

namespace common {

// Several values fold into one kind, so EROFS and EPERM both give AccessDenied; a value not listed
// here, such as EIO, gives Other.
ErrorKind kindOfErrno(int systemError) {
  switch (systemError) {
    case 0: return ErrorKind::None;
    case ENOENT: case ENODEV: case ENXIO: return ErrorKind::NotFound;
    case EACCES: case EPERM: case EROFS: return ErrorKind::AccessDenied;
    case ENOSPC: case EDQUOT: case EFBIG: return ErrorKind::NoSpace;
    case EISDIR: return ErrorKind::IsFolder;
    case ENOTTY: return ErrorKind::NotSerialDevice;
    case EBUSY: return ErrorKind::Busy;
    case ETIMEDOUT: return ErrorKind::TimedOut;
    case EINTR: return ErrorKind::Interrupted;
    case EEXIST: return ErrorKind::Exists;
    default: return ErrorKind::Other;
  }
}

Result Result::fromErrno(const std::string& path, int systemError) {
  Result r;
  r.ok = false;
  r.kind = kindOfErrno(systemError);
  // errno 0 maps to None, which would read as success on a Result whose ok is false, so it becomes
  // Other.
  if (r.kind == ErrorKind::None) r.kind = ErrorKind::Other;
  r.path = path;
  r.systemError = systemError;
  r.reason = std::strerror(systemError);
  // With an empty path the text is the strerror text alone, with no ": " in front.
  r.error = (path.empty() ? std::string() : path + ": ") + r.reason;
  return r;
}

Result Result::failure(ErrorKind kind, const std::string& path, const std::string& reason) {
  Result r;
  r.ok = false;
  r.kind = kind;
  r.path = path;
  r.reason = reason;
  r.error = path.empty() ? reason : path + ": " + reason;
  return r;
}

}  // namespace common
