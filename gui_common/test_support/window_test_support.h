// What the window tests of every program share: finding a widget by its
// object name, and a dialog runner that types as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "gui_common/dialog_runner.h"
#include "platform/scripted_prompter.h"

namespace guicommon::testing {

// The child widget of `root` with that object name; a test failure (and
// nullptr) when there is none.
template <class Widget>
Widget* Child(const QObject& root, const char* name) {
  auto* widget = root.findChild<Widget*>(name);
  if (!widget) ADD_FAILURE() << "no " << name;
  return widget;
}

// A dialog runner that shows the dialog, types each text into the line edit
// of that name and presses `key` (Enter for OK, Escape for Cancel); counts
// its runs in `calls` when given.
inline guicommon::DialogRunner Typing(std::vector<std::pair<const char*, QString>> fields, Qt::Key key,
                                      int* calls = nullptr) {
  return [fields = std::move(fields), key, calls](QDialog& dialog) {
    if (calls) ++*calls;
    dialog.show();
    for (const auto& [name, text] : fields)
      if (auto* field = Child<QLineEdit>(dialog, name)) field->setText(text);
    QTest::keyClick(&dialog, key);
    return dialog.result();
  };
}

// Runs the window's thread until the next message box shows (at most 30 s);
// its text, or "" when none came. Woken by the box itself: polling would
// hold up every reply of a receiver by the poll's pause.
inline std::string WaitForMessage(platform::ScriptedPrompter& prompter) {
  const size_t before = prompter.messages().size();
  QEventLoop loop;
  prompter.onMessage = [&] { loop.quit(); };
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  prompter.onMessage = nullptr;
  const auto messages = prompter.messages();
  return messages.size() > before ? messages.back() : "";
}

}  // namespace guicommon::testing
