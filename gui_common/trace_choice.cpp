/*
 * Keeps a checkable menu action in step with a trace file path. Checking the action asks the
 * prompter for a file, the path is kept even while tracing is off, and the action's text shows the
 * path while it is on. A change made through the menu passes the current path to the callback,
 * empty when off.
 */
#include "gui_common/trace_choice.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalBlocker>

#include "platform/prompter.h"

namespace guicommon {

namespace {

constexpr const char* kText = "Write a &trace";

}  // namespace

TraceChoice::TraceChoice(QMenu* menu, platform::Prompter& prompter,
                         std::function<void(const std::string& path)> changed)
    : QObject(menu), prompter_(prompter), changed_(std::move(changed)), action_(menu->addAction(kText)) {
  action_->setObjectName(kObjectName);
  action_->setCheckable(true);
  action_->setStatusTip("Write every byte the transfers send and receive to a trace file");
  connect(action_, &QAction::toggled, this, &TraceChoice::OnToggled);
}

std::string TraceChoice::FailureText(const std::string& why) {
  return "The trace cannot be written:\n" + why;
}

const std::string& TraceChoice::path() const {
  static const std::string kNone;
  // While off, an empty string is returned, though path_ keeps the last file so it can be offered
  // again.
  return on_ ? path_ : kNone;
}

void TraceChoice::setPath(const std::string& path) {
  on_ = !path.empty();
  if (on_) path_ = path;
  Show();
}

void TraceChoice::OnToggled(bool on) {
  if (on) {
    // The last file is offered again: a user who switches the trace off
    // for a while mostly wants the same file back.
    const auto chosen = prompter_.chooseSaveFile(kFilter, path_);
    // A cancelled or empty choice leaves the trace off, and Show unchecks the action that the
    // toggle had checked.
    if (!chosen || chosen->empty()) {
      Show();  // still off
      return;
    }
    path_ = *chosen;
  }
  on_ = on;
  Show();
  if (changed_) changed_(path());
}

void TraceChoice::Show() {
  // Signals are blocked so that setChecked here does not call OnToggled again.
  const QSignalBlocker quiet(action_);
  action_->setChecked(on_);
  action_->setText(on_ ? QString("%1 (%2)").arg(kText, QFile::decodeName(path_.c_str())) : QString(kText));
}

}  // namespace guicommon
