// Pop-up menus of the lists, opened with the right mouse button, and the
// lists' keys for what the menus and a double click offer.
#pragma once

class QAbstractItemView;
class QAction;
class QMenu;

namespace guicommon {

// Opens `popup` where the list is right-clicked.
void AttachPopup(QAbstractItemView* list, QMenu* popup);

// Enter on the list does what a double click on its current row does.
void OpenWithEnter(QAbstractItemView* list);

// Shows Enter beside a menu item that stands for what Enter does on a list,
// without making the key act anywhere else.
void ShowEnterKey(QAction* item);

}  // namespace guicommon
