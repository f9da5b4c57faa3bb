// The "S/W Loader" window: the firmware loader controller (loader/) with its
// buttons, the port and speed lists, the file name field, the status text
// and the progress bar. The window is modeless and deletes itself once it
// is closed; closing it closes the port at once.
//
// The port's reader thread hands its batches over as queued calls to this
// window's thread, and the reader reads nothing more until the call has
// run (CSerialComm's hand-over). The paced steps of a raw list run from
// single-shot timers, so the window's thread never sleeps.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <memory>
#include <string>

#include "gui_common/dialog_runner.h"
#include "loader/loader_controller.h"
#include "loader/loader_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace platform {
class Profile;
class Prompter;
}  // namespace platform

namespace dabra {

class LoaderFileNameField;
class LoaderProgressBar;

class CLoaderDlg : public QDialog, public loader::LoaderWindow {
  Q_OBJECT

 public:
  using Mode = loader::CLoaderController::Mode;

  // The caption of the dialog before it opens; Open replaces it.
  static constexpr const char* kResourceCaption = "S/W Loader";

  CLoaderDlg(platform::Profile& profile, platform::Prompter& prompter, QWidget* parent = nullptr);
  ~CLoaderDlg() override;

  // Opens the port from the stored "Com Port" and takes the path the editor
  // handed over ("" for none): in download mode the file is loaded, in
  // upload mode it is the file the receiver's image goes into.
  void Open(Mode mode, const std::string& editorPath);

  // Writes the protocol trace of the port to `path` from now on, replacing
  // the file ("" stops); a file that cannot be created is told, and the
  // window goes on without a trace. Open() takes up the stored choice.
  void UseTrace(const std::string& path);

  // The controller while the window is open; closing the window ends it.
  loader::CLoaderController* controller() { return controller_.get(); }
  bool isClosed() const { return controller_ == nullptr; }

  // How the "Device..." dialog runs (the program's: exec()).
  void setDialogRunner(guicommon::DialogRunner runner) { runDialog_ = std::move(runner); }

  // The commands of the buttons and lists.
  void OnDownload();
  void OnUpload();
  void OnExit();
  void OnPortChanged(int entry);
  void OnSpeedChanged(int entry);
  // Maps the chosen port to a device and opens it there.
  void OnDevice();
  void OnVerifyToggled(bool on);

  // loader::LoaderWindow
  void setCaption(const std::string& text) override;
  void setStatus(const std::string& text) override;
  void setFileName(const std::string& text) override;
  void setProgress(int percent) override;
  void setTimeLeft(const std::string& text) override;
  void uploadWritten(const std::string& path) override;

  QString status() const;
  // "4:31 left" while a transfer's rate is known, else "".
  QString timeLeft() const;
  int progress() const;
  // The full path in the file name field (it may be drawn shortened).
  QString fileName() const;

 signals:
  // Each status text as it is shown, for whoever follows the transfer.
  void statusShown(const QString& text);
  void progressShown(int percent);
  void timeLeftShown(const QString& text);
  // An upload wrote the receiver's image to this file.
  void imageUploaded(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  // A press anywhere on the client area moves the window, as a press on
  // its caption does.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void BuildControls();
  // Shows the controller's port, speed and verify choice without reacting,
  // each port with the device it stands for.
  void SyncLists();

  platform::Prompter& prompter_;
  platform::Profile& profile_;
  std::unique_ptr<loader::CLoaderController> controller_;
  guicommon::DialogRunner runDialog_ = guicommon::ExecDialog;
  QPushButton* download_ = nullptr;
  QPushButton* upload_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* device_ = nullptr;
  QComboBox* portList_ = nullptr;
  QComboBox* speedList_ = nullptr;
  QCheckBox* verify_ = nullptr;
  QLabel* timeLeft_ = nullptr;
  LoaderFileNameField* fileName_ = nullptr;
  QLabel* status_ = nullptr;
  LoaderProgressBar* progress_ = nullptr;
  // Where a drag by the client area started, when the window system does
  // not move the window itself.
  bool dragging_ = false;
  QPoint dragOffset_;
};

}  // namespace dabra
