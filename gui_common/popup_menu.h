// Pop-up menus of the lists, opened with the right mouse button.
#pragma once

class QAbstractItemView;
class QMenu;

namespace guicommon {

// Opens `popup` where the list is right-clicked.
void AttachPopup(QAbstractItemView* list, QMenu* popup);

}  // namespace guicommon
