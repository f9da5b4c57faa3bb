// The main window's favourites commands: the group list's and favourites
// list's pop-up menus and keys, the Group menu, the Add Favorite Channels
// entry of the channel list, and drag and drop from the channel list and
// within the favourites list. What they do to the store's groups is in
// settings_store/favourite_groups.h; this part keeps the lists in step.
#pragma once

#include <QObject>
#include <optional>
#include <vector>

#include "settings_store/favourite_groups.h"

class QLabel;
class QMenu;
class QTreeView;
class QWidget;

namespace settings {
class TChannelItem;
}

namespace sattune {

class TFavouritesPanel;
class TSettingsDoc;
class TStoreListModel;

// The window's parts the commands work on.
struct TFavouritesLists {
  QTreeView* groups;
  QTreeView* channels;  // where channels are chosen for a group
  TFavouritesPanel* favourites;
  QLabel* status;  // shows the mouse position during a drag
};

class TFavouritesCommands : public QObject {
  Q_OBJECT

 public:
  // The pop-up menus belong to `window`.
  TFavouritesCommands(TSettingsDoc& doc, const TFavouritesLists& lists, QWidget* window);

  // --- group commands (favourites_commands.cpp)
  void AddGroup();
  void DeleteGroup();
  void EditGroup();
  void AddFavourites();
  void DeleteFavourites();
  void EditFavourites();

  // --- drag and drop (favourites_drag.cpp)
  // A left mouse-down on a row of the channel or favourites list: false
  // when it follows an edit, which must not turn into a drag.
  bool MayBeginDrag();
  void DragBegins();
  void DragEnds();
  // A drag asked for by a mouse-down that has not started yet will not.
  void CancelPendingDrags();
  // The next left mouse-down on a row starts no drag (it ends an edit).
  void SkipNextDrag() { skipNextDrag_ = true; }
  bool skipNextDrag() const { return skipNextDrag_; }
  bool dragStarted() const { return dragStarted_; }
  // Rows of `source` dropped onto the favourites row `targetRow` (-1: none).
  void Drop(QObject* source, int targetRow);

 signals:
  // Edit Favorite Channels on the channel (none when no row is selected):
  // the window's channel edit.
  void editRequested(settings::TChannelItem* channel);
  // Favourites were deleted; with `channelsDeleted`, the channels left the
  // store too. The window shows what remains.
  void favouritesDeleted(bool channelsDeleted);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectMenus(QWidget* window);
  void ConnectDrag();
  TStoreListModel* GroupRows() const;
  // The selected group row; -1 for none.
  int SelectedGroupRow() const;
  std::vector<settings::TChannelItem*> SelectedChannelRows() const;
  // Shows what an addition or move did and what stopped it.
  void Finish(const settings::GroupEdit& edit, const std::vector<settings::TChannelItem*>& keepSelected);

  TSettingsDoc& doc_;
  TFavouritesLists lists_;
  QMenu* groupsPopup_ = nullptr;
  QMenu* favouritesPopup_ = nullptr;
  bool skipNextDrag_ = false;
  bool dragStarted_ = false;
};

}  // namespace sattune
