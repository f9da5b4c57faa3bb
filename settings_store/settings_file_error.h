// A settings file that cannot be read or written, or that is damaged.
#pragma once

#include <stdexcept>
#include <string>

namespace settings {

class SettingsFileError : public std::runtime_error {
 public:
  // `message` is the text for the user ("Cannot open file <name>", ...);
  // `reason` the system's reason or what is wrong with the content.
  SettingsFileError(const std::string& message, const std::string& reason)
      : std::runtime_error(reason.empty() ? message : message + ": " + reason), message_(message), reason_(reason) {}

  const std::string& Message() const { return message_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string message_;
  std::string reason_;
};

}  // namespace settings
