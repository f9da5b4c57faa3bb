/*
 * Builds the modeless loader window and ties it to a loader controller that the window owns and
 * that does the transfer work. The constructor lays out the controls in dialog units. It hands the
 * controller two callbacks: one queues a call onto this window's thread, the other runs a call
 * after a delay on a single-shot timer. Button and list signals forward to the controller while it
 * exists. The controller reports back through the LoaderWindow setters, which update the controls
 * and re-emit the values as signals. Closing the window ends the controller at once, after which
 * the forwarding commands do nothing and isClosed reports true.
 */
#include "db_editor/loader_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "db_editor/loader_widgets.h"
#include "gui_common/dialog_units.h"
#include "gui_common/port_device_dialog.h"
#include "gui_common/trace_choice.h"
#include "loader/loader_trace.h"
#include "loader/profile_keys.h"
#include "platform/profile.h"
#include "platform/prompter.h"

namespace dabra {

namespace {

// The window's size and its controls' places in dialog units (a quarter of
// the font's average character width across, an eighth of its height down).
constexpr QSize kDialogSize(259, 104);

using guicommon::DialogUnits;
using guicommon::Place;

// clang-format off
constexpr Place kPortGroup    {  7,  3, 126, 31};
// The height given here includes the open drop-down; BuildControls uses only the position and
// width.
constexpr Place kPortList     { 13, 14,  54, 80};
constexpr Place kSpeedList    { 72, 14,  54, 80};
constexpr Place kDownload     {140,  7,  54, 14};
constexpr Place kUpload       {198,  7,  54, 14};
constexpr Place kExit         {198, 23,  54, 14};
constexpr Place kDevice       {140, 23,  54, 14};
constexpr Place kFileGroup    {  7, 36, 245, 23};
constexpr Place kFileField    { 13, 46, 233, 10};
constexpr Place kStatusGroup  {  7, 61, 245, 38};
constexpr Place kStatusText   { 13, 72, 110, 10};
constexpr Place kProgressBar  {128, 71, 118, 11};
constexpr Place kVerify       { 13, 84,  52, 10};
constexpr Place kTimeLeft     {128, 84, 118, 10};
// clang-format on

const char* const kPorts[] = {"COM1", "COM2", "COM3", "COM4", "COM5"};
// The list index is passed to and from the controller as its speed index directly, with no
// conversion.
const char* const kSpeeds[] = {"9600", "14400", "19200", "38400", "57600", "115200"};

}  // namespace

CLoaderDlg::CLoaderDlg(platform::Profile& profile, platform::Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), profile_(profile) {
  setObjectName("LoaderDlg");
  // Deletion on close, together with setModal(false), lets the window stay open beside the editor
  // and be destroyed once it is closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(kResourceCaption);
  setFont(QFont("Tahoma", 10));
  BuildControls();

  controller_ = std::make_unique<loader::CLoaderController>(
      *this, prompter, profile,
      // From the reader thread: the batch is dealt with on this window's
      // thread; a call that arrives after the window is gone is dropped.
      [this](std::function<void()> call) { QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection); },
      [this](std::chrono::milliseconds delay, std::function<void()> call) {
        // The timer is tied to the window, so a paced step still pending when the window is
        // deleted never runs.
        QTimer::singleShot(delay, this, std::move(call));
      });
}

// The controller goes first: it closes the port and waits for the reader
// while the window can still take its calls.
CLoaderDlg::~CLoaderDlg() { controller_.reset(); }

void CLoaderDlg::BuildControls() {
  const DialogUnits units(font());
  // The 259 by 104 units become pixels from the Tahoma font set above, so the window scales with
  // that font.
  setFixedSize(units.x(kDialogSize.width()), units.y(kDialogSize.height()));

  auto* portGroup = new QGroupBox("COM Port Setting", this);
  portGroup->setGeometry(units.rect(kPortGroup));
  auto* fileGroup = new QGroupBox("File Name", this);
  fileGroup->setGeometry(units.rect(kFileGroup));
  auto* statusGroup = new QGroupBox("Status", this);
  statusGroup->setGeometry(units.rect(kStatusGroup));

  portList_ = new QComboBox(this);
  portList_->setObjectName("PortList");
  // Entry i stands for port i+1, so entry 0 is COM1; OnPortChanged, OnDevice and SyncLists rely on
  // this offset.
  for (const char* port : kPorts) portList_->addItem(port);
  speedList_ = new QComboBox(this);
  speedList_->setObjectName("SpeedList");
  for (const char* speed : kSpeeds) speedList_->addItem(speed);
  // A drop-down list's height in the resource includes its open list; the
  // closed box keeps its own height.
  for (auto [box, place] : {std::pair{portList_, kPortList}, std::pair{speedList_, kSpeedList}}) {
    const QRect r = units.rect(place);
    box->setGeometry(r.x(), r.y(), r.width(), box->sizeHint().height());
  }

  download_ = new QPushButton("&Download", this);
  download_->setObjectName("DownloadButton");
  download_->setGeometry(units.rect(kDownload));
  upload_ = new QPushButton("&Upload", this);
  upload_->setObjectName("UploadButton");
  upload_->setGeometry(units.rect(kUpload));
  exit_ = new QPushButton("E&xit", this);
  exit_->setObjectName("ExitButton");
  exit_->setGeometry(units.rect(kExit));
  device_ = new QPushButton("Dev&ice...", this);
  device_->setObjectName("DeviceButton");
  device_->setGeometry(units.rect(kDevice));
  // With auto-default off, a button taking focus does not become the one that Enter presses.
  for (auto* button : {download_, upload_, exit_, device_}) button->setAutoDefault(false);
  verify_ = new QCheckBox("&Verify", this);
  verify_->setObjectName("CheckVerify");
  verify_->setGeometry(units.rect(kVerify));
  // The tooltip names the read-back time that the verify step costs, as the loader reports it.
  verify_->setToolTip(QString::fromStdString("Read a database image back after sending it and compare (" +
                                             loader::readBackTimeText() + ")"));

  fileName_ = new LoaderFileNameField(this);
  fileName_->setObjectName("FileName");
  fileName_->setGeometry(units.rect(kFileField));
  status_ = new QLabel(this);
  status_->setObjectName("Status");
  status_->setGeometry(units.rect(kStatusText));
  progress_ = new LoaderProgressBar(this);
  progress_->setObjectName("Progress");
  progress_->setGeometry(units.rect(kProgressBar));
  progress_->setRange(0, 100);
  timeLeft_ = new QLabel(this);
  timeLeft_->setObjectName("LabelTimeLeft");
  timeLeft_->setGeometry(units.rect(kTimeLeft));
  timeLeft_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  connect(download_, &QPushButton::clicked, this, &CLoaderDlg::OnDownload);
  connect(upload_, &QPushButton::clicked, this, &CLoaderDlg::OnUpload);
  connect(exit_, &QPushButton::clicked, this, &CLoaderDlg::OnExit);
  connect(device_, &QPushButton::clicked, this, &CLoaderDlg::OnDevice);
  // activated fires only on a user's pick, not on setCurrentIndex, so SyncLists can set the lists
  // without sending the values back to the controller.
  connect(portList_, &QComboBox::activated, this, &CLoaderDlg::OnPortChanged);
  connect(speedList_, &QComboBox::activated, this, &CLoaderDlg::OnSpeedChanged);
  // A click, not a change made by SyncLists, is the user's choice.
  connect(verify_, &QCheckBox::clicked, this, &CLoaderDlg::OnVerifyToggled);
}

void CLoaderDlg::Open(Mode mode, const std::string& editorPath) {
  // After closing, the controller is gone and Open does nothing.
  if (!controller_) return;
  progress_->setRange(0, 100);
  // Before the port opens, so the trace's times run from its opening.
  UseTrace(profile_.getString(loader::kProfileSection, loader::kTraceFileKey, ""));
  // SyncLists runs after the controller has opened, so the lists show the port and speed it took
  // up.
  controller_->Open(mode, editorPath);
  SyncLists();
}

void CLoaderDlg::UseTrace(const std::string& path) {
  if (!controller_) return;
  std::shared_ptr<platform::SerialTrace> trace;
  // An empty path leaves trace null, which switches tracing off.
  if (!path.empty()) {
    common::Result failure;
    trace = loader::createLoaderTrace(path, failure);
    // On failure the error is shown, and a null trace is still set, so any earlier trace ends and
    // the window goes on without one.
    if (!trace)
      prompter_.tell(loader::CLoaderController::kCaption, guicommon::TraceChoice::FailureText(failure.error),
                     platform::MessageKind::Error);
  }
  controller_->SetTrace(std::move(trace));
}

void CLoaderDlg::SyncLists() {
  QStringList ports;
  for (const char* port : kPorts) ports << port;
  guicommon::ShowPortEntries(*portList_, ports);
  // Port 0 stands for no selection (a stored COM6 to COM8).
  portList_->setCurrentIndex(controller_->portNumber() - 1);
  speedList_->setCurrentIndex(controller_->speedIndex());
  verify_->setChecked(controller_->verify());
}

// --- commands ------------------------------------------------------------------

void CLoaderDlg::OnDownload() {
  if (controller_) controller_->DownloadCommand();
}

void CLoaderDlg::OnUpload() {
  if (controller_) controller_->UploadCommand();
}

void CLoaderDlg::OnExit() { close(); }

void CLoaderDlg::OnPortChanged(int entry) {
  // Entry -1 means no selection and is ignored; entry 0 becomes port 1.
  if (entry >= 0 && controller_) controller_->ChangePort(entry + 1);
}

void CLoaderDlg::OnDevice() {
  if (!controller_) return;
  // With no entry selected the index is -1, giving port 0, and the button does nothing.
  const int port = portList_->currentIndex() + 1;
  // The port is reopened only when ChoosePortDevice returns true; SyncLists then shows it with its
  // new device.
  if (port < 1 || !guicommon::ChoosePortDevice(port, runDialog_, prompter_, windowTitle().toStdString(), this)) return;
  controller_->ChangePort(port);
  SyncLists();
}

void CLoaderDlg::OnSpeedChanged(int entry) {
  if (entry >= 0 && controller_) controller_->SetSpeedIndex(entry);
}

void CLoaderDlg::OnVerifyToggled(bool on) {
  if (controller_) controller_->SetVerify(on);
}

void CLoaderDlg::closeEvent(QCloseEvent* event) {
  // The controller's exit step runs while it still exists, before the reset below ends it.
  if (controller_) controller_->ExitCommand();
  // The port is released now rather than when the window is deleted later
  // on, so that the window can be opened again at once.
  controller_.reset();
  event->accept();
}

// Escape closes the window as Exit does, so it is destroyed and the port
// released rather than only hidden.
void CLoaderDlg::reject() { close(); }

// --- what the controller shows -------------------------------------------------

void CLoaderDlg::setCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void CLoaderDlg::setStatus(const std::string& text) {
  const QString shown = QString::fromStdString(text);
  status_->setText(shown);
  // Each setter both shows the value and emits it, so an observer gets every status text even when
  // a later one replaces it on screen.
  emit statusShown(shown);
}

void CLoaderDlg::setFileName(const std::string& text) { fileName_->setText(QString::fromStdString(text)); }

void CLoaderDlg::setProgress(int percent) {
  progress_->setValue(percent);
  emit progressShown(percent);
}

void CLoaderDlg::setTimeLeft(const std::string& text) {
  const QString shown = QString::fromStdString(text);
  timeLeft_->setText(shown);
  emit timeLeftShown(shown);
}

void CLoaderDlg::uploadWritten(const std::string& path) {
  // decodeName turns the path's bytes into a QString using the file system's encoding.
  emit imageUploaded(QFile::decodeName(QByteArray::fromStdString(path)));
}

QString CLoaderDlg::status() const { return status_->text(); }

QString CLoaderDlg::timeLeft() const { return timeLeft_->text(); }

int CLoaderDlg::progress() const { return progress_->value(); }

QString CLoaderDlg::fileName() const { return fileName_->text(); }

// --- dragging by the client area -------------------------------------------------

void CLoaderDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
  event->accept();
  // The window system is asked to move the window first; the drag is tracked here only when it
  // refuses.
  if (windowHandle() && windowHandle()->startSystemMove()) return;
  dragging_ = true;
  // A press at screen (500, 300) with the frame's corner at (400, 250) stores (100, 50). A move to
  // (520, 310) then puts the corner at (420, 260).
  dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CLoaderDlg::mouseMoveEvent(QMouseEvent* event) {
  // Moves count only between a left press that fell back to manual dragging and the release of
  // that button.
  if (!dragging_) return QDialog::mouseMoveEvent(event);
  move(event->globalPosition().toPoint() - dragOffset_);
  event->accept();
}

void CLoaderDlg::mouseReleaseEvent(QMouseEvent* event) {
  // Only the left button's release ends a drag; the event still goes on to QDialog.
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QDialog::mouseReleaseEvent(event);
}

}  // namespace dabra
