// The main window's item commands that need no dialog.
#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>

#include "settings_editor/busy_cursor.h"
#include "settings_editor/list_rows.h"
#include "settings_editor/tfform.h"

namespace sattune {

void TFForm::DeleteChannel() {
  const int selected = int(channels_->selectedItems().size());
  if (selected == 0) return;
  if (prompter_.ask(ApplicationTitle, std::to_string(selected) + " channel(s) are delete. OK?",
                    platform::Buttons::YesNo) != platform::Answer::Yes)
    return;
  BusyCursor busy;
  for (int row = channels_->topLevelItemCount() - 1; row >= 0; --row) {
    QTreeWidgetItem* item = channels_->topLevelItem(row);
    if (!item->isSelected()) continue;
    const int position = RowItem<settings::TChannelItem>(item)->Index();
    for (int g = store_.GroupCount() - 1; g >= 0; --g) store_.GetGroup(g)->RemoveChannel(position);
    store_.DeleteChannelAt(position);
    delete item;
  }
  const auto groupRows = groups_->selectedItems();
  if (!groupRows.isEmpty()) SelectGroup(groupRows.first());
  FillChannelList();
  modified_ = true;
}

bool TFForm::eventFilter(QObject* watched, QEvent* event) {
  // The Delete key deletes in the list it was pressed in, whatever modifiers.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    if (watched == channels_) {
      DeleteChannel();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace sattune
