// The settings editor's two small dialogs: the serial port choice and the
// program's version.
#pragma once

#include <QDialog>

class QComboBox;

namespace sattune {

// The port for transfers, COM1 to COM4. Neither Enter nor Escape ends it:
// only its buttons do.
class TConfigDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TConfigDlg(QWidget* parent = nullptr);
  void SetPort(int port);  // 1 to 4
  int Port() const;        // the chosen entry's position + 1

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QComboBox* port_;
};

class TAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutDlg(QWidget* parent = nullptr);
};

}  // namespace sattune
