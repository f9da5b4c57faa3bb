/*
 * Joins the port widgets to the platform's port map: entries of a port list are labelled with the
 * device each COM number now maps to, a port's problem is turned into text, and a dialog lists the
 * serial devices above an editable path. Choosing a listed device fills the path with its stable
 * name, or its device path when it has none. On acceptance `ChoosePortDevice` writes the trimmed
 * path through `mapPort` and shows any failure through the prompter.
 */
#include "gui_common/port_device_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/port_map.h"
#include "platform/prompter.h"
#include "platform/serial_devices.h"

namespace guicommon {

namespace {

// Paths are bytes in the local file name encoding; `QFile::encodeName` turns the chosen path back
// into bytes.
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

QString PortEntryText(const QString& entry, int number) {
  const auto device = platform::portDevice(number);
  // With no device for the number the entry stays as it is.
  return device ? entry + "  (" + FromPath(device->device) + ")" : entry;
}

void ShowPortEntries(QComboBox& list, const QStringList& entries) {
  // Stops at the shorter of the list and `entries`; `i + 1` because `entries[0]` is COM1.
  for (int i = 0; i < list.count() && i < entries.size(); ++i) list.setItemText(i, PortEntryText(entries[i], i + 1));
  // Only the open list widens, to its widest entry plus its frame on both sides; the closed box
  // keeps its width.
  list.view()->setMinimumWidth(list.view()->sizeHintForColumn(0) + 2 * list.view()->frameWidth());
}

QString PortProblemText(int number) { return FromPath(platform::portProblem(number)); }

PortDeviceDialog::PortDeviceDialog(int number, QWidget* parent)
    : QDialog(parent), devices_(new QListWidget), path_(new QLineEdit), note_(new QLabel) {
  setObjectName("PortDeviceDlg");
  setWindowTitle("Device for COM" + QString::number(number));
  devices_->setObjectName("ListDevices");
  for (const auto& d : platform::listSerialDevices()) {
    QString text = FromPath(d.device);
    // Product and stable name are appended only when present, each two spaces apart.
    if (!d.product.empty()) text += "  " + FromPath(d.product);
    if (!d.stableName.empty()) text += "  " + FromPath(d.stableName);
    auto* item = new QListWidgetItem(text, devices_);
    // The stable name follows the adapter to another USB socket.
    item->setData(Qt::UserRole, FromPath(d.stableName.empty() ? d.device : d.stableName));
  }
  path_->setObjectName("EditDevice");
  // Only a mapping that does not come from the default fills the path, since an empty path stands
  // for the default device.
  if (const auto current = platform::portDevice(number); current && current->source != platform::PortSource::Default)
    path_->setText(FromPath(current->device));
  note_->setObjectName("LabelNote");
  note_->setWordWrap(true);
  note_->setText(PortProblemText(number));
  // The note takes no room when the port has no problem.
  note_->setVisible(!note_->text().isEmpty());
  connect(devices_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    // Choosing a device replaces whatever was typed; a null item leaves the path alone.
    if (item) path_->setText(item->data(Qt::UserRole).toString());
  });

  auto* ok = new QPushButton("OK");
  ok->setObjectName("ButtonOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel");
  cancel->setObjectName("ButtonCancel");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Serial devices:"));
  layout->addWidget(devices_);
  // For example, COM1 defaults to /dev/ttyS0.
  layout->addWidget(new QLabel("Device (empty: /dev/ttyS" + QString::number(number - 1) + "):"));
  layout->addWidget(path_);
  layout->addWidget(note_);
  layout->addLayout(buttons);
}

QString PortDeviceDialog::Device() const { return path_->text().trimmed(); }

bool ChoosePortDevice(int number, const DialogRunner& runDialog, platform::Prompter& prompter,
                      const std::string& caption, QWidget* parent) {
  PortDeviceDialog dialog(number, parent);
  // A cancelled dialog leaves the map untouched.
  if (runDialog(dialog) != QDialog::Accepted) return false;
  const common::Result written = platform::mapPort(number, QFile::encodeName(dialog.Device()).toStdString());
  if (!written) {
    prompter.tell(caption, written.error, platform::MessageKind::Error);
    return false;
  }
  return true;
}

}  // namespace guicommon
