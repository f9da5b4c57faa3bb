// The transfer dialog: one download of the store to the receiver, or one
// upload of the receiver's settings into the store, through the link
// library's exported functions, with the library's progress shown.
//
// The dialog owns the port while it lives: it opens it when the action
// button is pressed and closes it when destroyed, also in the middle of a
// transfer. Reports reach it on the window thread (LinkReportRelay).
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace platform {
class Prompter;
}
namespace settings {
class TSatelliteStore;
}

namespace sattune {

class TDownloadDlg : public QDialog {
  Q_OBJECT

 public:
  // The host message number the dialog registers; its own completion
  // message uses it too, with wParam 9.
  static constexpr uint32_t kTransferMessage = 0x401;
  static constexpr int kBaud = 115200;

  TDownloadDlg(platform::Prompter& prompter, QWidget* parent = nullptr);
  // FormDestroy: closes the port, whatever is running.
  ~TDownloadDlg() override;

  // Sets the captions for the direction and runs the dialog through `run`
  // (QDialog::exec in the program); its result.
  int Execute(int port, settings::TSatelliteStore& store, bool download, const std::function<int(QDialog&)>& run);

  // True once an upload has replaced the store's contents, even when
  // storing stopped at a refused record and the dialog then stayed open.
  bool storeReplaced() const { return storeReplaced_; }

  void ButtonDownloadClick();
  void StartDownload();
  void StartUpload();
  // The handler of the library's reports and of the dialog's own
  // completion message.
  void WMTransfer(uintptr_t wParam, intptr_t lParam);

 signals:
  // After each report has been handled; for whoever watches the transfer.
  void reported(unsigned wParam);

 private:
  void Build();
  bool OpenPort();
  void Watch();
  void CheckLibrary();
  void Finish();
  void ShowProgress(uint16_t part, uint16_t overall);
  void StoreUploaded();

  platform::Prompter& prompter_;
  settings::TSatelliteStore* store_ = nullptr;
  int port_ = 1;
  bool download_ = true;
  bool storeReplaced_ = false;

  // Watching for a transfer that ends without its finished report.
  QTimer watch_;
  QElapsedTimer sinceStart_;
  QElapsedTimer sinceFinish_;
  bool sawStart_ = false;
  bool finished_ = false;

  QProgressBar* progressPart_ = nullptr;
  QProgressBar* progressAll_ = nullptr;
  QLabel* partName_ = nullptr;
  QLabel* partPercent_ = nullptr;
  QLabel* totalPercent_ = nullptr;
  QPushButton* buttonDownload_ = nullptr;
  QPushButton* btnCnacel_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
};

}  // namespace sattune
