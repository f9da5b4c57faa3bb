// Choosing the device a COM number stands for, in the windows that list
// ports: the list entries show the device next to each port, and the
// "Device..." dialog writes the choice into the port map that every program
// of the suite reads (platform/port_map.h), so the user chooses once.
#pragma once

#include <QDialog>
#include <QString>

#include "gui_common/dialog_runner.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace platform {
class Prompter;
}

class QComboBox;

namespace guicommon {

// A port list entry with the device it stands for now: "Com1  (/dev/ttyUSB0)".
QString PortEntryText(const QString& entry, int number);
// Names each entry of a port list (`entries[i]` stands for COM<i+1>) with
// its device, and lets the open list be as wide as its longest entry, since
// a device path does not fit the closed list.
void ShowPortEntries(QComboBox& list, const QStringList& entries);

// What is wrong with COM<number> before anything is opened ("" when
// nothing): shown beside the port list.
QString PortProblemText(int number);

// The serial devices this computer has (each shown with its product and
// stable name; choosing one takes its stable name when it has one) above an
// editable path, which may name any device. An empty path removes the
// mapping, so the port goes back to its default device. A note says when
// COM<number> has no device now.
class PortDeviceDialog : public QDialog {
 public:
  explicit PortDeviceDialog(int number, QWidget* parent = nullptr);
  // The path as typed or chosen.
  QString Device() const;

 private:
  QListWidget* devices_;
  QLineEdit* path_;
  QLabel* note_;
};

// Runs the dialog for COM<number> through `runDialog` and, when accepted,
// writes the choice into the port map; a failure is told through
// `prompter` under `caption`. True when the map was changed.
bool ChoosePortDevice(int number, const DialogRunner& runDialog, platform::Prompter& prompter,
                      const std::string& caption, QWidget* parent);

}  // namespace guicommon
