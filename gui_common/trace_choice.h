// The "Write a trace" entry of a window's menu, shared by the settings
// editor and the database editor: a checkable action that, when checked,
// asks for the trace file through the Prompter (a save-file question) and,
// when unchecked, stops. While it is on, its text shows the file, so the
// user can see at a glance that transfers are being traced and where to.
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QAction;
class QMenu;

namespace platform {
class Prompter;
}

namespace guicommon {

// Owned by its menu.
class TraceChoice : public QObject {
 public:
  static constexpr const char* kObjectName = "MenuWriteTrace";
  static constexpr const char* kFilter = "Trace Files (*.trace)|*.trace|All Files (*.*)|*.*||";

  // Adds the entry to `menu`. `changed` is called with the new file ("" when
  // the trace was switched off) each time the user changes it.
  TraceChoice(QMenu* menu, platform::Prompter& prompter, std::function<void(const std::string& path)> changed);

  QAction* action() const { return action_; }
  // The trace file, "" while off.
  const std::string& path() const;
  // The message for a trace file that cannot be written, `why` being
  // "<path>: <reason>".
  static std::string FailureText(const std::string& why);

  // Shows a choice made earlier (a stored one): on with that file, or off
  // for "". Does not call `changed`.
  void setPath(const std::string& path);

 private:
  void OnToggled(bool on);
  void Show();

  platform::Prompter& prompter_;
  std::function<void(const std::string&)> changed_;
  QAction* action_;
  bool on_ = false;
  std::string path_;  // the file chosen last, kept while off to be offered again
};

}  // namespace guicommon
