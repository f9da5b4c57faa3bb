// What the loader controller needs from its window: the texts and the
// progress it shows. Message boxes and file dialogs go through the
// platform's Prompter. The Qt window and the command-line tool each
// implement it.
#pragma once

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
  // How long the transfer still needs ("4:31 left"); "" when that is not
  // known (yet), or nothing is running.
  virtual void setTimeLeft(const std::string& text) { (void)text; }
  // An upload wrote the receiver's whole image to `path` (before its Done
  // is told): whoever shows that file learns it changed.
  virtual void uploadWritten(const std::string& path) { (void)path; }
};

}  // namespace loader
