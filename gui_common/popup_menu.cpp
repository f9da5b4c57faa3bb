#include "gui_common/popup_menu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>

namespace guicommon {

// Connects lists to their menus and keys: a right click pops the menu at the cursor, Enter
// re-emits `doubleClicked` for the current row, and a menu item can show Enter as its shortcut
// text without the key acting elsewhere.
void AttachPopup(QAbstractItemView* list, QMenu* popup) {
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(list, &QWidget::customContextMenuRequested, popup,
                   [list, popup](const QPoint& at) { popup->popup(list->viewport()->mapToGlobal(at)); });
}

void OpenWithEnter(QAbstractItemView* list) {
  auto* enter = new QAction(list);
  enter->setObjectName("EnterKey");
  enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  // Acts only while the list itself has the focus.
  enter->setShortcutContext(Qt::WidgetShortcut);
  QObject::connect(enter, &QAction::triggered, list, [list] {
    const QModelIndex current = list->currentIndex();
    // With no current row, Enter does nothing.
    if (current.isValid()) emit list->doubleClicked(current);
  });
  list->addAction(enter);
}

void ShowEnterKey(QAction* item) {
  item->setShortcut(QKeySequence(Qt::Key_Enter));
  // A widget shortcut on a menu item acts only while that widget has the focus, so the key is
  // shown but the list's own Enter action does the work.
  item->setShortcutContext(Qt::WidgetShortcut);
}

}  // namespace guicommon
