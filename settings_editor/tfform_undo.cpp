// The main window's Edit menu: undo and redo of the commands that changed
// the store, and the lists shown again after either.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>

#include "settings_editor/favourites_panel.h"
#include "settings_editor/store_list_model.h"
#include "settings_editor/tfform.h"

namespace sattune {

QMenu* TFForm::BuildEditMenu() {
  QMenu* edit = menuBar()->addMenu("&Edit");
  edit->setObjectName("MenuEdit");
  QUndoStack& steps = doc_.undoStack();
  // The entries name the step they undo or redo.
  QAction* undo = steps.createUndoAction(edit, "&Undo");
  undo->setObjectName("MenuUndo");
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QAction* redo = steps.createRedoAction(edit, "&Redo");
  redo->setObjectName("MenuRedo");
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  edit->addAction(undo);
  edit->addAction(redo);
  doc_.beforeRestore = [this] { RememberRows(); };
  doc_.afterRestore = [this] { ShowRestoredStore(); };
  return edit;
}

// Positions only: every item is about to be replaced.
void TFForm::RememberRows() {
  const settings::TGroupItem* current = doc_.store.CurrentGroup;
  shownRows_ = {SelectedCurrentRow(satellites_), SelectedCurrentRow(transponders_),
                current ? current->Index() : SelectedCurrentRow(groups_), SelectedCurrentRow(channels_),
                shownChannel_ ? shownChannel_->Index() : -1};
}

// Each list shows the new store at the row it showed, where that row still
// exists; the satellite and group lists at their last row otherwise, since
// the transponders and favourites follow them.
void TFForm::ShowRestoredStore() {
  const ShownRows rows = shownRows_;
  ClearChannel();
  transponderSatellite_ = -1;
  for (TStoreListModel* model : {satelliteRows_, transponderRows_, groupRows_, channelRows_}) model->Reset();
  favourites_->Clear();
  if (rows.satellite >= 0 && satelliteRows_->rowCount() > 0) SelectRowAtOrLast(satellites_, rows.satellite);
  if (rows.transponder >= 0 && rows.transponder < transponderRows_->rowCount())
    SelectRow(transponders_, rows.transponder);
  SelectRowAtOrLast(groups_, rows.group >= 0 ? rows.group : groupRows_->rowCount() - 1);
  if (rows.channel >= 0 && rows.channel < channelRows_->rowCount()) SelectRow(channels_, rows.channel);
  if (const settings::TChannelItem* shown = doc_.store.GetChannel(rows.shownChannel)) ShowChannel(shown);
}

}  // namespace sattune
