// Drag and drop between the channel list and the favourites list.
#include "settings_editor/favourites_commands.h"

#include <QLabel>
#include <QTreeView>

#include "settings_editor/drag_source.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/settings_doc.h"

namespace sattune {

namespace {

// The window makes all its lists drag sources.
TDragSource<QTreeView>* DragSourceOf(QTreeView* list) { return dynamic_cast<TDragSource<QTreeView>*>(list); }

}  // namespace

void TFavouritesCommands::ConnectDrag() {
  const DragHooks hooks{[this] { return MayBeginDrag(); }, [this] { DragBegins(); }, [this] { DragEnds(); }};
  DragSourceOf(lists_.channels)->setDragHooks(hooks);
  lists_.favourites->list()->setDragHooks(hooks);
  QLabel* status = lists_.status;
  connect(lists_.favourites, &TFavouritesPanel::dragPosition, this,
          [status](QPoint at) { status->setText(QString("%1, %2").arg(at.x()).arg(at.y())); });
  connect(lists_.favourites, &TFavouritesPanel::dropped, this, &TFavouritesCommands::Drop);
}

bool TFavouritesCommands::MayBeginDrag() {
  if (!skipNextDrag_) return true;
  skipNextDrag_ = false;
  return false;
}

void TFavouritesCommands::DragBegins() { dragStarted_ = true; }

void TFavouritesCommands::DragEnds() { dragStarted_ = false; }

void TFavouritesCommands::CancelPendingDrags() {
  DragSourceOf(lists_.channels)->cancelPendingDrag();
  lists_.favourites->list()->cancelPendingDrag();
}

void TFavouritesCommands::Drop(QObject* source, int targetRow) {
  settings::TGroupItem* group = doc_.store.CurrentGroup;
  const std::optional<int> target = targetRow >= 0 ? std::optional<int>(targetRow) : std::nullopt;
  // Only drags that started in one of the two lists change anything, and
  // never the All group, whose rows are the store's channels.
  const auto mayDrop = [&](bool sourceHasRows) {
    return sourceHasRows && group && group->Kind != settings::GroupAll && dragStarted_;
  };
  if (source == lists_.channels) {
    const std::vector<settings::TChannelItem*> channels = SelectedChannelRows();
    if (!mayDrop(!channels.empty())) return;
    // The favourites selected before the drop stay selected.
    const std::vector<settings::TChannelItem*> keepSelected = lists_.favourites->SelectedChannels();
    settings::GroupEdit edit;
    doc_.Perform("Drop Favorite Channels", [&] { edit = settings::AddChannelsToGroup(*group, channels, target); });
    Finish(edit, keepSelected);
  } else if (source == lists_.favourites->list()) {
    const std::vector<int> rows = lists_.favourites->SelectedRows();
    if (!mayDrop(!rows.empty())) return;
    // The moved rows are new rows: none of them stays selected.
    settings::GroupEdit edit;
    doc_.Perform("Move Favorite Channels", [&] { edit = settings::MoveChannelsInGroup(*group, rows, target); });
    Finish(edit, {});
  }
}

}  // namespace sattune
