/*
 * A line edit that starts hidden, is shown and focused by `Open`, and on `Close` or Esc is emptied
 * and hidden with the keyboard handed back to the list; Down, Return and Enter move the focus to
 * the list without closing the box.
 */
#include "gui_common/filter_box.h"

#include <QKeyEvent>

namespace guicommon {

FilterBox::FilterBox(const QString& objectName, QWidget* list, QWidget* parent) : QLineEdit(parent), list_(list) {
  setObjectName(objectName);
  setPlaceholderText("Filter: name, service id or frequency");
  setClearButtonEnabled(true);
  hide();
}

void FilterBox::Open() {
  show();
  setFocus(Qt::ShortcutFocusReason);
  selectAll();
}

void FilterBox::Close() {
  // Emptied before hiding, so the text change reaches any listener before `closed` is emitted.
  clear();
  hide();
  if (list_) list_->setFocus(Qt::OtherFocusReason);
  emit closed();
}

// Down hands the keyboard to the list, so the rows found are a key away.
void FilterBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Close();
    event->accept();
    return;
  }
  // Without a list these keys go to the line edit as usual.
  if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && list_) {
    list_->setFocus(Qt::OtherFocusReason);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace guicommon
