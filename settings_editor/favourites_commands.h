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

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace settings {
class TChannelItem;
}

namespace sattune {

class TFForm;
template <class View>
class TDragSource;

class TFavouritesCommands : public QObject {
  Q_OBJECT

 public:
  explicit TFavouritesCommands(TFForm& window);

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
  // Rows of `source` dropped onto the favourites row `targetRow` (-1: none).
  void Drop(QObject* source, int targetRow);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectMenus();
  void ConnectDrag();
  QTreeWidgetItem* SelectedGroupRow() const;
  std::vector<settings::TChannelItem*> SelectedChannelRows() const;
  // Shows what an addition or move did and what stopped it.
  void Finish(const settings::GroupEdit& edit, const std::vector<settings::TChannelItem*>& keepSelected);
  void ShowChannelRow(const settings::TChannelItem* channel);
  // A text of the store or of the commands, which may hold names (Latin-1).
  void Tell(const std::string& text);

  TFForm& w_;
  QMenu* groupsPopup_ = nullptr;
  QMenu* favouritesPopup_ = nullptr;
};

}  // namespace sattune
