// A command of a menu: an entry with an object name (tests find it by that
// name) that runs `command` when chosen.
#pragma once

#include <QAction>
#include <QMenu>
#include <functional>

namespace sattune {

inline QAction* AddCommand(QMenu* menu, const char* objectName, const char* text, std::function<void()> command) {
  QAction* action = menu->addAction(text);
  action->setObjectName(objectName);
  QObject::connect(action, &QAction::triggered, action, std::move(command));
  return action;
}

}  // namespace sattune
