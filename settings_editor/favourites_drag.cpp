// Drag and drop between the channel list and the favourites list.
#include <QLabel>
#include <QTreeWidget>

#include "settings_editor/drag_source.h"
#include "settings_editor/favourites_commands.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/tfform.h"

namespace sattune {

namespace {

// The window makes all its lists drag sources.
TDragSource<QTreeWidget>* DragSourceOf(QTreeWidget* list) { return dynamic_cast<TDragSource<QTreeWidget>*>(list); }

}  // namespace

void TFavouritesCommands::ConnectDrag() {
  const DragHooks hooks{[this] { return MayBeginDrag(); }, [this] { DragBegins(); }, [this] { DragEnds(); }};
  DragSourceOf(w_.channels_)->setDragHooks(hooks);
  w_.favourites_->list()->setDragHooks(hooks);
  connect(w_.favourites_, &TFavouritesPanel::dragPosition, this,
          [this](QPoint at) { w_.statusPanel_->setText(QString("%1, %2").arg(at.x()).arg(at.y())); });
  connect(w_.favourites_, &TFavouritesPanel::dropped, this, &TFavouritesCommands::Drop);
}

bool TFavouritesCommands::MayBeginDrag() {
  if (!w_.skipNextDrag_) return true;
  w_.skipNextDrag_ = false;
  return false;
}

void TFavouritesCommands::DragBegins() { w_.dragStarted_ = true; }

void TFavouritesCommands::DragEnds() { w_.dragStarted_ = false; }

void TFavouritesCommands::CancelPendingDrags() {
  DragSourceOf(w_.channels_)->cancelPendingDrag();
  w_.favourites_->list()->cancelPendingDrag();
}

void TFavouritesCommands::Drop(QObject* source, int targetRow) {
  settings::TGroupItem* group = w_.store_.CurrentGroup;
  const std::optional<int> target = targetRow >= 0 ? std::optional<int>(targetRow) : std::nullopt;
  // Only drags that started in one of the two lists change anything, and
  // never the All group, whose rows are the store's channels.
  const auto mayDrop = [&](bool sourceHasRows) {
    return sourceHasRows && group && group->Kind != settings::GroupAll && w_.dragStarted_;
  };
  if (source == w_.channels_) {
    const std::vector<settings::TChannelItem*> channels = SelectedChannelRows();
    if (!mayDrop(!channels.empty())) return;
    Finish(settings::AddChannelsToGroup(*group, channels, target), w_.favourites_->SelectedChannels());
  } else if (source == w_.favourites_->list()) {
    const std::vector<int> rows = w_.favourites_->SelectedRows();
    if (!mayDrop(!rows.empty())) return;
    // The moved rows are new rows: none of them stays selected.
    Finish(settings::MoveChannelsInGroup(*group, rows, target), {});
  }
}

}  // namespace sattune
