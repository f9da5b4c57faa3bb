#include "settings_editor/download_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "gui_common/latin1_text.h"
#include "link/include/linkra.h"
#include "link/mapping/name_collisions.h"
#include "link/mapping/record_mapping.h"
#include "platform/prompter.h"
#include "settings_editor/busy_cursor.h"
#include "settings_editor/link_report_relay.h"
#include "settings_store/satellite_store.h"
#include "settings_store/store_prompter.h"

namespace sattune {

namespace {

using State = linkra::TransferWatch::State;

// What the library is moving, by record kind (LinkHost::transferKind).
constexpr const char* kPartNames[] = {"", "Satellites", "Transponders", "Channels", "Favorite Groups",
                                      "Favorite Channels"};

// How often the library is looked at while a transfer runs, and after its
// finished report until it lets go of the port.
constexpr int kWatchIntervalMs = 100;
constexpr int kIdlePollMs = 5;

QString PercentText(int value) { return QString::asprintf("%d%%", value); }

// Texts of the store and of the record mapping may hold names (Latin-1).
std::string Shown(const std::string& text) { return guicommon::FromLatin1(text).toStdString(); }

void Tell(platform::Prompter& prompter, const std::string& text) {
  prompter.tell(settings::StoreMessageCaption, Shown(text), platform::MessageKind::Information);
}

// Names the receiver will keep shortened: the user decides whether to send
// them so. True when the download may go on.
bool AcceptShortenedNames(platform::Prompter& prompter, const settings::TSatelliteStore& store) {
  const std::vector<std::string> lines = linkra::ShortenedNameLines(store);
  if (lines.empty()) return true;
  std::string text = "These names are longer than the receiver keeps them and arrive shortened:\n";
  for (const std::string& line : lines) text += line + "\n";
  text += "Download anyway?";
  return prompter.ask(settings::StoreMessageCaption, Shown(text), platform::Buttons::OkCancel) ==
         platform::Answer::Ok;
}

}  // namespace

TDownloadDlg::TDownloadDlg(platform::Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter) {
  setObjectName("DownloadDlg");
  Build();
  watch_.setInterval(kWatchIntervalMs);
  connect(&watch_, &QTimer::timeout, this, [this] { CheckLibrary(); });
  LinkReportRelay::instance().ShowErrorsWith(&prompter_);
}

TDownloadDlg::~TDownloadDlg() {
  watch_.stop();
  host_.close();
  LinkReportRelay::instance().Forget();
  LinkReportRelay::instance().ShowErrorsWith(nullptr);
}

void TDownloadDlg::Build() {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  progressPart_ = new QProgressBar;
  progressPart_->setObjectName("ProgressPart");
  progressAll_ = new QProgressBar;
  progressAll_->setObjectName("ProgressAll");
  for (QProgressBar* bar : {progressPart_, progressAll_}) {
    bar->setRange(0, 100);
    bar->setTextVisible(false);
  }
  partName_ = new QLabel;
  partName_->setObjectName("PartName");
  partName_->setMinimumWidth(100);
  partPercent_ = new QLabel("  0%");
  partPercent_->setObjectName("PartPercent");
  totalPercent_ = new QLabel("  0%");
  totalPercent_->setObjectName("TotalPercent");
  timeLeftLabel_ = new QLabel;
  timeLeftLabel_->setObjectName("LabelTimeLeft");
  timeLeftLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel* percent : {partPercent_, totalPercent_}) {
    percent->setMinimumWidth(36);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  buttonDownload_ = new QPushButton("Download");
  buttonDownload_->setObjectName("ButtonDownload");
  buttonDownload_->setDefault(true);
  buttonCancel_ = new QPushButton("Cancel");
  buttonCancel_->setObjectName("BtnCnacel");
  statusBar_ = new QStatusBar;
  statusBar_->setObjectName("StatusBar");
  statusBar_->setSizeGripEnabled(false);

  auto* bars = new QGridLayout;
  bars->addWidget(partName_, 0, 0);
  bars->addWidget(progressPart_, 0, 1);
  bars->addWidget(partPercent_, 0, 2);
  bars->addWidget(new QLabel("All"), 1, 0);
  bars->addWidget(progressAll_, 1, 1);
  bars->addWidget(totalPercent_, 1, 2);
  bars->addWidget(timeLeftLabel_, 2, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(buttonDownload_);
  buttons->addWidget(buttonCancel_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 0);
  layout->addLayout(bars);
  layout->addLayout(buttons);
  layout->addWidget(statusBar_);
  resize(274 + 100, 117 + 20);

  connect(buttonDownload_, &QPushButton::clicked, this, [this] { ButtonDownloadClick(); });
  // The hourglass of a transfer lasts only while records are stored, so
  // nothing is left to put back when Cancel closes the dialog.
  connect(buttonCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

int TDownloadDlg::Execute(int port, settings::TSatelliteStore& store, bool download,
                          const guicommon::DialogRunner& run) {
  port_ = port;
  store_ = &store;
  download_ = download;
  const char* caption = download ? "Download" : "Upload";
  setWindowTitle(caption);
  buttonDownload_->setText(caption);
  return run(*this);
}

void TDownloadDlg::ButtonDownloadClick() {
  if (download_)
    StartDownload();
  else
    StartUpload();
}

bool TDownloadDlg::OpenPort() {
  const LinkHostWindow window =
      LinkReportRelay::instance().Register([this](uintptr_t wParam, intptr_t lParam) { WMTransfer(wParam, lParam); });
  if (!host_.open(port_, window)) {
    LinkReportRelay::instance().Forget();
    // The editor's own text first, then which device and the system's
    // reason, as the library found them.
    const std::string why = linkra::LinkHost::openFailure();
    prompter_.tell(settings::StoreMessageCaption, "already open port" + (why.empty() ? "" : "\n" + why),
                   platform::MessageKind::Information);
    return false;
  }
  return true;
}

void TDownloadDlg::StartDownload() {
  if (store_->SatelliteCount() == 0) return;
  // Names that become equal in their records would make the receiver
  // refuse the second one and drop what follows it: send nothing then.
  if (const std::vector<std::string> collisions = linkra::FindNameCollisions(*store_); !collisions.empty()) {
    std::string text;
    for (const std::string& line : collisions) text += line + "\n";
    Tell(prompter_, text + "Nothing was sent.");
    return;
  }
  if (!AcceptShortenedNames(prompter_, *store_)) return;
  const linkra::LinkRecordArrays arrays = linkra::BuildLinkRecords(*store_);
  if (!OpenPort()) return;
  // The library copies the arrays; a copy that fails starts nothing, which
  // the watch reports like any transfer that never finished.
  host_.startDownload(arrays);
  StartWatch();
}

void TDownloadDlg::StartUpload() {
  if (!OpenPort()) return;
  host_.startUpload();
  StartWatch();
}

void TDownloadDlg::WMTransfer(uintptr_t wParam, intptr_t lParam) {
  if (wParam == LINKRA_REPORT_PROGRESS) {
    const auto value = uintptr_t(lParam);
    ShowProgress(uint16_t(value & 0xFFFF), uint16_t((value >> 16) & 0xFFFF));
  }
  // The watch decides which report finishes the transfer; one that comes
  // after the dialog has given up on the transfer finishes nothing.
  if (host_.noteReport(wParam) == State::Finished && !finishSeen_) {
    finishSeen_ = true;
    watch_.stop();
    if (download_)
      PostFinish();
    else
      StoreUploaded();
  }
  emit reported(unsigned(wParam));
}

void TDownloadDlg::ShowProgress(uint16_t part, uint16_t overall) {
  if (progressPart_->value() > part) progressPart_->setValue(0);
  progressPart_->setValue(part);
  partPercent_->setText(PercentText(part));
  progressAll_->setValue(overall);
  totalPercent_->setText(PercentText(overall));
  // The library reports whole percents of the transfer: they are the units
  // the time left is measured in.
  const auto left = timeLeft_.update(overall, 100, now_());
  timeLeftLabel_->setText(left && overall < 100 ? QString::fromStdString(common::timeLeftText(*left)) : QString());
  const int kind = linkra::LinkHost::transferKind();
  partName_->setText(kind >= 1 && kind <= 5 ? kPartNames[kind] : "");
}

// Runs inside the library's finished report: the received arrays stay
// valid until it returns.
void TDownloadDlg::StoreUploaded() {
  // A receiver that announced more than it sent would leave the store with
  // a part of its settings: keep the store as it is then.
  if (const std::string missing = host_.missingRecords(); !missing.empty()) {
    Tell(prompter_, missing + ". Your settings were not changed.");
    return;
  }
  bool stored = false;
  {
    BusyCursor busy;
    storeReplaced_ = true;
    stored = linkra::StoreUploadedRecords(*store_, host_.uploaded());
  }
  // A refused group ends the storing and leaves the dialog open.
  if (stored) PostFinish();
}

void TDownloadDlg::StartWatch() {
  finishSeen_ = false;
  timeLeft_.reset();
  timeLeftLabel_->clear();
  watch_.start();
}

// Closing happens after the report that finished the transfer has returned
// to the library, never inside it.
void TDownloadDlg::PostFinish() {
  QMetaObject::invokeMethod(this, [this] { Finish(); }, Qt::QueuedConnection);
}

// The library's last packet of an upload (the Ack of the receiver's End)
// goes out after the finished report, and closing the port would cut it
// off: close once the watch says the library is done with the port.
void TDownloadDlg::Finish() {
  if (host_.check() != State::ReadyToClose) {
    QTimer::singleShot(kIdlePollMs, this, [this] { Finish(); });
    return;
  }
  accept();
}

// A transfer that fails in the library simply stops reporting: tell the
// user instead of sitting still.
void TDownloadDlg::CheckLibrary() {
  if (host_.check() != State::Failed) return;
  watch_.stop();
  Tell(prompter_, std::string(download_ ? "The download" : "The upload") +
                      " did not finish: the receiver did not answer in time or answered wrongly. Your settings were "
                      "not changed.");
}

}  // namespace sattune
