/*
 * Drives a Qt item view with synthetic input: a point for a row, a selected range, a mouse press,
 * move and release sent straight to the viewport, an inline editor finished by a named ending, key
 * names mapped to Qt keys, and menu commands found by the id a callback gives each QAction. A drag
 * is PressAndMove first, then any MoveWithButton calls, then Release.
 */
#include "fuzz/ui/list_driving.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <map>

namespace uidriver {

QPoint RowPoint(QAbstractItemView& view, int row, bool scroll) {
  QAbstractItemModel* model = view.model();
  if (!model || row < 0 || row >= model->rowCount()) {
    // Below the last row, or the bottom of an empty list.
    QPoint below(view.viewport()->width() / 2, view.viewport()->height() - 3);
    if (model && model->rowCount() > 0) {
      const QRect last = view.visualRect(model->index(model->rowCount() - 1, 0));
      // Only used when the gap fits. With a viewport 200 high and the last row ending at 60, y
      // becomes 63; ending at 197, the point stays 3 above the viewport's bottom.
      if (last.isValid() && last.bottom() + 4 < view.viewport()->height()) below.setY(last.bottom() + 3);
    }
    return below;
  }
  const QModelIndex index = model->index(row, 0);
  if (scroll) view.scrollTo(index);
  const QRect rect = view.visualRect(index);
  // A row that was not scrolled into view can have an invalid rect; the viewport's centre is used
  // then.
  return rect.isValid() ? rect.center() : QPoint(view.viewport()->width() / 2, view.viewport()->height() / 2);
}

void SelectRows(QAbstractItemView& view, int first, int count) {
  QAbstractItemModel* model = view.model();
  if (!model || !view.selectionModel()) return;
  view.clearSelection();
  // A count below 1 counts as 1, and the range is clipped to the last row. With 5 rows, first 3
  // and count 4, rows 3 and 4 are selected.
  const int last = std::min(model->rowCount() - 1, first + std::max(1, count) - 1);
  // The selection is already cleared here, so an empty model or a negative first row leaves
  // nothing selected.
  if (first < 0 || last < first) return;
  view.setCurrentIndex(model->index(first, 0));
  // Selecting after setCurrentIndex makes the final selection exactly this range, whatever setting
  // the current index selected.
  view.selectionModel()->select(QItemSelection(model->index(first, 0), model->index(last, 0)),
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view.scrollTo(model->index(first, 0));
}

namespace {

void Send(QWidget* to, QEvent::Type type, const QPoint& local, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(local), QPointF(to->mapToGlobal(local)), button, buttons, Qt::NoModifier);
  // sendEvent delivers at once, without the event loop, and no modifier keys are ever held.
  QApplication::sendEvent(to, &event);
}

}  // namespace

void PressAndMove(QAbstractItemView& view, const QPoint& pos) {
  QWidget* viewport = view.viewport();
  Send(viewport, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
  // The move goes further than the start-drag distance, so the view sees the press as the start of
  // a drag.
  const QPoint moved = pos + QPoint(0, QApplication::startDragDistance() + 2);
  Send(viewport, QEvent::MouseMove, moved, Qt::NoButton, Qt::LeftButton);
}

// Takes a global point so the caller can aim at screen positions; it is mapped back into the
// viewport.
void MoveWithButton(QAbstractItemView& view, const QPoint& global) {
  QWidget* viewport = view.viewport();
  Send(viewport, QEvent::MouseMove, viewport->mapFromGlobal(global), Qt::NoButton, Qt::LeftButton);
}

void Release(QAbstractItemView& view, const QPoint& global) {
  QWidget* viewport = view.viewport();
  Send(viewport, QEvent::MouseButtonRelease, viewport->mapFromGlobal(global), Qt::LeftButton, Qt::NoButton);
}

QLineEdit* OpenEditor(QAbstractItemView& view) {
  // The first visible line edit on the viewport is taken as the open editor.
  for (QLineEdit* e : view.viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) return e;
  return nullptr;
}

void EndEdit(QAbstractItemView& view, const QString& text, const std::string& end, QWidget& elsewhere) {
  QLineEdit* editor = OpenEditor(view);
  if (!editor) return;
  // Typed as the line edit takes typing (QTest's key clicks know ASCII only).
  editor->selectAll();
  // Inserting over the full selection replaces the editor's text, including characters a key click
  // could not type.
  editor->insert(text);
  // Any ending other than "escape" or "away" commits with Return.
  if (end == "escape")
    QTest::keyClick(editor, Qt::Key_Escape);
  else if (end == "away")
    elsewhere.setFocus();
  else
    QTest::keyClick(editor, Qt::Key_Return);
  // A focus change may not reach an offscreen window: close the editor the
  // way the view itself does when the focus leaves it.
  if (end == "away" && OpenEditor(view) == editor) {
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(editor, &out);
  }
}

int KeyOf(const std::string& name) {
  static const std::map<std::string, int> keys = {{"Delete", Qt::Key_Delete},     {"F2", Qt::Key_F2},
                                                  {"Return", Qt::Key_Return},     {"Up", Qt::Key_Up},
                                                  {"Down", Qt::Key_Down},         {"PageUp", Qt::Key_PageUp},
                                                  {"PageDown", Qt::Key_PageDown}, {"Escape", Qt::Key_Escape},
                                                  {"Home", Qt::Key_Home},         {"End", Qt::Key_End},
                                                  {"Left", Qt::Key_Left},         {"Right", Qt::Key_Right},
                                                  {"Insert", Qt::Key_Insert},     {"Space", Qt::Key_Space}};
  const auto it = keys.find(name);
  // An unknown name presses Escape.
  return it == keys.end() ? Qt::Key_Escape : it->second;
}

QAction* FindCommand(QMenu& menu, int id, const CommandOfAction& commandOf) {
  // Id 0 marks actions without a command, so it never matches.
  if (id == 0) return nullptr;
  for (QAction* action : menu.actions()) {
    // Submenus are searched depth-first in menu order, so the first enabled, visible match wins,
    // even inside a disabled submenu.
    if (QMenu* sub = action->menu()) {
      if (QAction* found = FindCommand(*sub, id, commandOf)) return found;
    } else if (commandOf(action) == id && action->isEnabled() && action->isVisible()) {
      return action;
    }
  }
  return nullptr;
}

void CollectCommands(QMenu& menu, const CommandOfAction& commandOf, std::vector<int>& out) {
  for (QAction* action : menu.actions()) {
    if (QMenu* sub = action->menu())
      CollectCommands(*sub, commandOf, out);
    else if (action->isEnabled() && !action->isSeparator() && commandOf(action) != 0)
      out.push_back(commandOf(action));
  }
}

}  // namespace uidriver
