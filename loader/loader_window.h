// What the loader controller needs from its window: the texts and the
// progress it shows, message boxes and the two file dialogs. The Qt window
// and the command-line tool each implement it.
#pragma once

#include <optional>
#include <string>

namespace loader {

class LoaderWindow {
 public:
  virtual ~LoaderWindow() = default;

  virtual void setCaption(const std::string& text) = 0;
  // The status line ("Transferring Data", a file name, ...).
  virtual void setStatus(const std::string& text) = 0;
  // The file name field.
  virtual void setFileName(const std::string& text) = 0;
  // 0 to 100.
  virtual void setProgress(int percent) = 0;
  // A message box with an OK button.
  virtual void showMessage(const std::string& text) = 0;
  // Open and save dialogs with a filter in the "Name|*.ext|...||" form;
  // nothing when the user cancels.
  virtual std::optional<std::string> askOpenFile(const std::string& filter, const std::string& startFolder) = 0;
  virtual std::optional<std::string> askSaveFile(const std::string& filter) = 0;
};

}  // namespace loader
