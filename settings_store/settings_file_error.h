// A settings file that cannot be read or written, or that is damaged.
#pragma once

#include <stdexcept>
#include <string>

namespace settings {

// What went wrong, for callers that act on it; the texts are for the user.
enum class SettingsFileProblem {
  CannotOpen,    // the file cannot be read; the store was not changed
  Damaged,       // the content is not a sound settings file; what was read stays
  CannotCreate,  // the file cannot be written; any previous file is untouched
};

class SettingsFileError : public std::runtime_error {
 public:
  // `message` is the text for the user ("Cannot open file <name>", ...);
  // `reason` the system's reason or what is wrong with the content;
  // `systemError` the system's error number, 0 when there is none.
  SettingsFileError(SettingsFileProblem kind, const std::string& message, const std::string& reason,
                    int systemError = 0)
      : std::runtime_error(reason.empty() ? message : message + ": " + reason),
        kind_(kind),
        message_(message),
        reason_(reason),
        systemError_(systemError) {}

  SettingsFileProblem Kind() const { return kind_; }
  const std::string& Message() const { return message_; }
  const std::string& Reason() const { return reason_; }
  int SystemError() const { return systemError_; }

 private:
  SettingsFileProblem kind_;
  std::string message_;
  std::string reason_;
  int systemError_;
};

}  // namespace settings
