// The transfer dialog: one download of the store to the receiver, or one
// upload of the receiver's settings into the store, through the link
// library's exported functions, with the library's progress shown.
//
// The dialog owns the port while it lives: it opens it when the action
// button is pressed and closes it when destroyed, also in the middle of a
// transfer. The transfer host (linkra::LinkHost) opens, starts and watches;
// reports reach the dialog on the window thread (LinkReportRelay) and a
// timer looks at the library between them, so the window thread never
// waits for a transfer thread.
#pragma once

#include <QDialog>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>

#include "common/time_left.h"
#include "gui_common/dialog_runner.h"
#include "link/host/link_host.h"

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
  TDownloadDlg(platform::Prompter& prompter, QWidget* parent = nullptr);
  // FormDestroy: closes the port, whatever is running.
  ~TDownloadDlg() override;

  // Sets the captions for the direction and runs the dialog through `run`
  // (QDialog::exec in the program); its result.
  int Execute(int port, settings::TSatelliteStore& store, bool download, const guicommon::DialogRunner& run);

  // True once an upload has replaced the store's contents, even when
  // storing stopped at a refused record and the dialog then stayed open.
  bool storeReplaced() const { return storeReplaced_; }

  void ButtonDownloadClick();
  void StartDownload();
  void StartUpload();
  // The handler of the library's reports.
  void WMTransfer(uintptr_t wParam, intptr_t lParam);

  // The clock the time left is measured with (the steady clock unless set).
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  void SetClock(Clock clock) { now_ = std::move(clock); }

 signals:
  // After each report has been handled; for whoever watches the transfer.
  void reported(unsigned wParam);

 private:
  void Build();
  bool OpenPort();
  void StartWatch();
  void CheckLibrary();
  void PostFinish();
  // Closes with Accepted once the library is done with the port.
  void Finish();
  void ShowProgress(uint16_t part, uint16_t overall);
  void StoreUploaded();

  platform::Prompter& prompter_;
  settings::TSatelliteStore* store_ = nullptr;
  int port_ = 1;
  bool download_ = true;
  bool storeReplaced_ = false;

  // Without a reply wait of its own: the library keeps the one it has.
  linkra::LinkHost host_{std::nullopt};
  // Looks at the library between reports, for a transfer that ends
  // without its finished report.
  QTimer watch_;
  bool finishSeen_ = false;

  QProgressBar* progressPart_ = nullptr;
  QProgressBar* progressAll_ = nullptr;
  QLabel* partName_ = nullptr;
  QLabel* partPercent_ = nullptr;
  QLabel* totalPercent_ = nullptr;
  // "4:31 left", from the overall percentage and its rate so far.
  QLabel* timeLeftLabel_ = nullptr;
  common::TimeLeftMeter timeLeft_;
  Clock now_ = [] { return std::chrono::steady_clock::now(); };
  QPushButton* buttonDownload_ = nullptr;
  QPushButton* buttonCancel_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
};

}  // namespace sattune
