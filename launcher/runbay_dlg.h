// Runbay's one window: two picture buttons that start the loader and the
// settings editor from the current folder as programs of their own, and
// the About box.
//
// The About box's entry sits in the window's context menu (a right click
// anywhere on the window): desktops other than the one the launcher was
// first made for give a program no way into the window's system menu.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "gui_common/dialog_runner.h"

namespace platform {
class Prompter;
}

namespace runbay {

class CPictureButton;

inline constexpr const char* kCaption = "Vomra PC-Program - 1";
inline constexpr const char* kLoaderProgram = "Loader2.3.exe";
inline constexpr const char* kSattuneProgram = "Sattune3.1.exe";
inline constexpr const char* kNotFound = "Cann't find channel editor program!";
inline constexpr const char* kAboutCaption = "Info \u00fcber Runbay";
inline constexpr const char* kAboutEntry = "Inf&o \u00fcber Runbay...";
inline constexpr const char* kVersionText = "Runbay Version 1.0";

class CRunbayDlg : public QDialog {
  Q_OBJECT

 public:
  // Commands 16 to 31 of the window's menu show the About box.
  static constexpr int IDM_ABOUTBOX = 16;

  // Starts a program file as a process of its own; false when it could not.
  using ProgramStarter = std::function<bool(const QString& path)>;
  explicit CRunbayDlg(platform::Prompter& prompter, QWidget* parent = nullptr,
                      guicommon::DialogRunner runDialog = guicommon::ExecDialog);

  void setProgramStarter(ProgramStarter starter) { start_ = std::move(starter); }
  void setDialogRunner(guicommon::DialogRunner runner) { runDialog_ = std::move(runner); }

  // The buttons' commands: the named program from the current folder.
  void OnLoader();
  void OnSattune();
  // A command of the window's menu.
  void OnSysCommand(int id);

  CPictureButton* loaderButton() const { return loader_; }
  CPictureButton* sattuneButton() const { return sattune_; }

 private:
  void BuildControls();
  void StartProgram(const char* name);
  void ShowAbout();

  platform::Prompter& prompter_;
  ProgramStarter start_;
  guicommon::DialogRunner runDialog_;
  CPictureButton* loader_ = nullptr;
  CPictureButton* sattune_ = nullptr;
};

// Starts `path` detached, in the current folder.
bool StartDetached(const QString& path);

}  // namespace runbay
