#include "gui_common/popup_menu.h"

#include <QAbstractItemView>
#include <QMenu>

namespace guicommon {

void AttachPopup(QAbstractItemView* list, QMenu* popup) {
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(list, &QWidget::customContextMenuRequested, popup,
                   [list, popup](const QPoint& at) { popup->popup(list->viewport()->mapToGlobal(at)); });
}

}  // namespace guicommon
