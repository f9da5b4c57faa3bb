// The outcome of a file or device operation: success, or what went wrong as a
// kind the caller can act on, the path concerned, the system's error number
// and the text to show the user. Callers decide by `kind`, never by `error`.
#pragma once

#include <string>

namespace common {

enum class ErrorKind {
  None,             // success
  NotFound,         // ENOENT, ENODEV, ENXIO
  AccessDenied,     // EACCES, EPERM, EROFS
  NoSpace,          // ENOSPC, EDQUOT, EFBIG
  IsFolder,         // EISDIR
  NotSerialDevice,  // ENOTTY: the path is no serial line
  Busy,             // EBUSY
  TimedOut,         // a wait ran out
  HungUp,           // the far end of a line went away
  Damaged,          // the content is not what it claims to be
  TooShort,         // fewer bytes than the format needs
  SameFile,         // an output names the same file as an input
  Exists,           // EEXIST: the file is there and may not be replaced
  Interrupted,      // stopped by a signal
  Other,            // any other system error
};

struct Result {
  bool ok = true;
  ErrorKind kind = ErrorKind::None;
  std::string path;      // the file or device concerned, when there is one
  int systemError = 0;   // errno, or 0 when the system reported nothing
  std::string reason;    // what went wrong, without the path
  std::string error;     // the text to show, "<path>: <reason>"; empty on success
  explicit operator bool() const { return ok; }

  static Result success() { return {}; }
  // A failure that the system reported: the text is "<path>: <strerror>".
  static Result fromErrno(const std::string& path, int systemError);
  // A failure of our own: the text is "<path>: <reason>" (or the reason
  // alone when there is no path).
  static Result failure(ErrorKind kind, const std::string& path, const std::string& reason);
};

// The kind an errno value stands for.
ErrorKind kindOfErrno(int systemError);

}  // namespace common
