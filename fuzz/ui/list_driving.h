// Driving item views and menus the way a user's mouse and keyboard do, for
// the window drivers: where a row is, selecting rows, a drag made of
// press, moves and release, ending an in-place edit, finding a menu's
// command without showing the menu.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAbstractItemView;
class QAction;
class QLineEdit;
class QMenu;
class QWidget;

namespace uidriver {

// The centre of a row in the view's viewport, scrolled into view first
// (unless `scroll` is false); row -1 is the empty space below the rows.
QPoint RowPoint(QAbstractItemView& view, int row, bool scroll = true);
// Selects `count` rows from `first` (as far as there are rows).
void SelectRows(QAbstractItemView& view, int first, int count);
// A left press at `pos` of the viewport and a move far enough to start a
// drag.
void PressAndMove(QAbstractItemView& view, const QPoint& pos);
// Moves and the release, sent to the view's viewport, at a point of the
// screen (it may be over another widget).
void MoveWithButton(QAbstractItemView& view, const QPoint& global);
void Release(QAbstractItemView& view, const QPoint& global);
// The editor of a running in-place edit, nullptr for none.
QLineEdit* OpenEditor(QAbstractItemView& view);
// Ends a running in-place edit: the text typed, then "enter", "escape" or
// "away" (the focus moves to `elsewhere`).
void EndEdit(QAbstractItemView& view, const QString& text, const std::string& end, QWidget& elsewhere);
// Qt's key for "Delete", "F2", "Return", "Up", "PageDown", "Escape" ...
int KeyOf(const std::string& name);

using CommandOfAction = std::function<int(const QAction*)>;
// The enabled action with command `id` in a menu and its submenus.
QAction* FindCommand(QMenu& menu, int id, const CommandOfAction& commandOf);
// The commands of a menu's enabled actions, submenus included.
void CollectCommands(QMenu& menu, const CommandOfAction& commandOf, std::vector<int>& out);

}  // namespace uidriver
