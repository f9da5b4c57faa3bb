// The settings editor's two small dialogs: the serial port choice and the
// program's version.
#pragma once

#include <QDialog>

#include "gui_common/dialog_runner.h"

class QComboBox;
class QLabel;

namespace platform {
class Prompter;
}

namespace sattune {

// The port for transfers, COM1 to COM4, each shown with the device it
// stands for; "Device..." maps the chosen one to another device (its dialog
// runs through `runDialog`, a failed write is told through `prompter`).
// Neither Enter nor Escape ends it: only its buttons do.
class TConfigDlg : public QDialog {
  Q_OBJECT

 public:
  TConfigDlg(guicommon::DialogRunner runDialog, platform::Prompter& prompter, QWidget* parent = nullptr);
  void SetPort(int port);  // 1 to 4
  int Port() const;        // the chosen entry's position + 1

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ChooseDevice();
  // The entries' devices and the note on the chosen port, as they are now.
  void ShowDevices();

  guicommon::DialogRunner runDialog_;
  platform::Prompter& prompter_;
  QComboBox* port_;
  QLabel* note_;
};

class TAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutDlg(QWidget* parent = nullptr);
};

}  // namespace sattune
