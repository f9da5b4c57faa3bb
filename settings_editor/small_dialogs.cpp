/*
 * Builds the settings editor's port choice and version dialogs as plain widget trees. The Config
 * dialog keeps its combo and note label as members. Every change of the combo's index, and every
 * device remap that succeeds, refreshes the entries and the note through ShowDevices. SetPort and
 * Port convert between port numbers starting at 1 and combo positions starting at 0.
 */
#include "settings_editor/small_dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "gui_common/port_device_dialog.h"
#include "settings_editor/pictures.h"

namespace sattune {

namespace {
// The Config dialog's port entries: COM1 to COM4.
QStringList PortEntries() { return {"Com1", "Com2", "Com3", "Com4"}; }
}  // namespace

TConfigDlg::TConfigDlg(guicommon::DialogRunner runDialog, platform::Prompter& prompter, QWidget* parent)
    : QDialog(parent), runDialog_(std::move(runDialog)), prompter_(prompter), port_(new QComboBox), note_(new QLabel) {
  setObjectName("ConfigDlg");
  setWindowTitle("Config");
  port_->setObjectName("ComboComPort");
  // The entries sit at positions 0 to 3, so port n is at index n - 1.
  port_->addItems(PortEntries());
  auto* device = new QPushButton("Device...");
  device->setObjectName("ButtonDevice");
  // Without auto-default, Enter pressed while this button has focus does not open the device
  // dialog.
  device->setAutoDefault(false);
  note_->setObjectName("LabelNote");
  note_->setWordWrap(true);
  auto* box = new QGroupBox("Port");
  auto* portRow = new QHBoxLayout;
  portRow->addWidget(port_, 1);
  portRow->addWidget(device);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addLayout(portRow);
  boxLayout->addWidget(note_);
  auto* ok = new QPushButton("OK");
  ok->setObjectName("ButtonOK");
  auto* cancel = new QPushButton("Cancel");
  cancel->setObjectName("ButtonCancel");
  // No Config button is default or auto-default, so Return clicks none of them.
  for (QPushButton* button : {ok, cancel}) button->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(device, &QPushButton::clicked, this, &TConfigDlg::ChooseDevice);
  // The note and the entries' texts follow every change of the chosen port.
  connect(port_, &QComboBox::currentIndexChanged, this, &TConfigDlg::ShowDevices);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(buttons);
  // Needed once here: the combo's first index change happened in addItems, before the connection
  // existed.
  ShowDevices();
}

void TConfigDlg::ShowDevices() {
  // The base names are passed every time, so repeated refreshes start from the same entries.
  guicommon::ShowPortEntries(*port_, PortEntries());
  note_->setText(guicommon::PortProblemText(Port()));
  // Hiding the label when there is no problem text leaves no empty row in the box.
  note_->setVisible(!note_->text().isEmpty());
}

void TConfigDlg::ChooseDevice() {
  // Only a successful choice refreshes; after a cancel or a failure the texts stay as they were.
  if (guicommon::ChoosePortDevice(Port(), runDialog_, prompter_, "Config", this)) ShowDevices();
}

void TConfigDlg::SetPort(int port) { port_->setCurrentIndex(port - 1); }

int TConfigDlg::Port() const { return port_->currentIndex() + 1; }

void TConfigDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;  // only Cancel and the close box cancel
  QDialog::keyPressEvent(event);
}

TAboutDlg::TAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutDlg");
  setWindowTitle("About...");
  auto* picture = new QLabel;
  picture->setPixmap(DrawPicture(Picture::Tv).pixmap(33, 33));
  auto* lines = new QVBoxLayout;
  lines->addWidget(new QLabel("Sattune Version 3.1"));
  lines->addWidget(new QLabel("Build Date : 01.09.2005"));
  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addLayout(lines);
  auto* ok = new QPushButton("OK");
  ok->setObjectName("ButtonOK");
  // Unlike Config, About has a default button, so Enter closes it.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
}

}  // namespace sattune
