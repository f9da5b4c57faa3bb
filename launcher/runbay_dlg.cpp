/*
 * Builds the launcher window at a fixed screen position and fixed size. The group box, label and
 * two picture buttons are placed by converting dialog-unit places with the window's own font. Each
 * button goes through StartProgram to a replaceable program starter, which is StartDetached by
 * default, and any failure is reported through the Prompter. The About entry is a context-menu
 * action that goes through OnSysCommand. The box itself is shown by a replaceable dialog runner,
 * so a caller can swap both how programs are started and how the About box is run.
 */
#include "launcher/runbay_dlg.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui_common/dialog_units.h"
#include "launcher/picture_button.h"
#include "launcher/pictures.h"
#include "platform/prompter.h"

namespace runbay {

namespace {

constexpr QPoint kScreenPos(300, 300);
constexpr QSize kWindowSize(501, 173);
// Command ids from 16 to 31, inclusive, all count as the About command.
constexpr int kFirstSysCommand = 16;
constexpr int kLastSysCommand = 31;

using guicommon::DialogUnits;
using guicommon::Place;

// Places in dialog units.
// clang-format off
constexpr Place kGroup         {  7,  2, 269, 84};
constexpr Place kLabel         { 13, 11, 256, 10};
constexpr Place kLoaderButton  { 13, 31,  81, 45};
constexpr Place kSattuneButton { 99, 31,  81, 45};
// clang-format on

}  // namespace

// The program gets no arguments and runs in the current folder. The result is false when the
// process could not be started, for example when the file is missing or cannot be run.
bool StartDetached(const QString& path) { return QProcess::startDetached(path, {}, QDir::currentPath()); }

CRunbayDlg::CRunbayDlg(platform::Prompter& prompter, QWidget* parent, guicommon::DialogRunner runDialog)
    : QDialog(parent), prompter_(prompter), start_(StartDetached), runDialog_(std::move(runDialog)) {
  setObjectName("RunbayDlg");
  setWindowTitle(kCaption);
  setWindowIcon(RunbayIcon());
  // The font must be set before BuildControls, because DialogUnits there converts places using
  // font(). Moving this line after it would change every control's size and position.
  setFont(QFont("MS Sans Serif", 8));
  BuildControls();
  move(kScreenPos);
  setFixedSize(kWindowSize);

  auto* about = new QAction(kAboutEntry, this);
  about->setObjectName("AboutEntry");
  // The entry passes IDM_ABOUTBOX (16), which lies inside the 16 to 31 range that OnSysCommand
  // accepts.
  connect(about, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX); });
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  addAction(separator);
  addAction(about);
  // With ActionsContextMenu, a right click anywhere on the window shows the widget's actions in
  // the order they were added: the separator, then the About entry.
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CRunbayDlg::BuildControls() {
  const DialogUnits units(font());
  auto* group = new QGroupBox(this);
  group->setGeometry(units.rect(kGroup));
  auto* label = new QLabel("VX Series for VX500FTA_VX1100_VX2000_VX3000_VX3500", this);
  label->setGeometry(units.rect(kLabel));

  loader_ = new CPictureButton("Loader 2.3", this);
  loader_->setObjectName("LoaderButton");
  loader_->SetIcon(LoaderIcon());
  sattune_ = new CPictureButton("Sattune 3.1", this);
  sattune_->setObjectName("SattuneButton");
  sattune_->SetIcon(SattuneIcon());
  // Both buttons get the same icon and caption positions, a centred icon at y 10 and a centred
  // caption at y 50; only their places differ.
  for (auto [button, place] : {std::pair{loader_, kLoaderButton}, std::pair{sattune_, kSattuneButton}}) {
    button->setGeometry(units.rect(place));
    button->SetIconPos({CPictureButton::kCentred, 10});
    button->SetTextPos({CPictureButton::kCentred, 50});
    // With autoDefault off, Enter in the dialog does not press whichever button currently has
    // focus.
    button->setAutoDefault(false);
  }
  connect(loader_, &QPushButton::clicked, this, &CRunbayDlg::OnLoader);
  connect(sattune_, &QPushButton::clicked, this, &CRunbayDlg::OnSattune);
}

void CRunbayDlg::OnLoader() { StartProgram(kLoaderProgram); }

void CRunbayDlg::OnSattune() { StartProgram(kSattuneProgram); }

// Each press starts another copy, whether or not one is running already.
void CRunbayDlg::StartProgram(const char* name) {
  // The path is resolved against the current folder, not the launcher's own folder. Either
  // program's failure shows the same warning text.
  if (!start_(QDir::current().filePath(name))) prompter_.tell("Runbay", kNotFound, platform::MessageKind::Warning);
}

void CRunbayDlg::OnSysCommand(int id) {
  // Ids outside 16 to 31 are ignored, so 32, for example, does nothing.
  if (id >= kFirstSysCommand && id <= kLastSysCommand) ShowAbout();
}

void CRunbayDlg::ShowAbout() {
  // The box lives on the stack and is destroyed when this returns. Its label, button and layout
  // widgets are children of it and go with it.
  QDialog about(this);
  about.setObjectName("AboutDlg");
  about.setWindowTitle(kAboutCaption);
  auto* icon = new QLabel(&about);
  icon->setPixmap(RunbayIcon().pixmap(32, 32));
  auto* text = new QLabel(kVersionText, &about);
  text->setObjectName("VersionText");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
  connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  // A stretch of 1 gives the version text the spare width, so the icon keeps its natural size.
  row->addWidget(text, 1);
  auto* layout = new QVBoxLayout(&about);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // The runner decides how the box is shown; the default is guicommon::ExecDialog.
  runDialog_(about);
}

}  // namespace runbay
