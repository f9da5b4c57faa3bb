// The "Favorite Channels" box: the channels of the current favourite group,
// numbered by their place in that group. Rows are dragged out of it and
// dropped onto it; what a drop does to the store is the window's business,
// the box reports the drop with its target row.
#pragma once

#include <QGroupBox>
#include <QIcon>
#include <QListView>
#include <vector>

#include "settings_editor/drag_source.h"

class QDragMoveEvent;
class QDropEvent;
class QTimer;

namespace settings {
class TChannelItem;
class TGroupItem;
class TSatelliteStore;
}  // namespace settings

namespace guicommon {
class ChannelFilterProxy;
class FilterBox;
}  // namespace guicommon

namespace sattune {

class TFavouritesPanel;
class TStoreListModel;

// The favourites list, `ListViewGroup`: its drag events go to the panel.
class TFavouritesList : public TDragSource<QListView> {
 public:
  explicit TFavouritesList(TFavouritesPanel* panel);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TFavouritesPanel* panel_;
};

class TFavouritesPanel : public QGroupBox {
  Q_OBJECT

 public:
  // Within this distance of the list's left or right edge, a drag scrolls
  // the list one column per tick of the auto-scroll timer.
  static constexpr int ScrollEdge = 10;
  static constexpr int ScrollIntervalMs = 100;

  // The panel reads the channels it shows from `store` on request.
  TFavouritesPanel(const settings::TSatelliteStore& store, QIcon tvPicture, QIcon radioPicture,
                   QWidget* parent = nullptr);

  TFavouritesList* list() const { return list_; }
  // The filter box above the list (hidden until Ctrl+F) and what the list
  // shows through: the members whose name, service id or frequency match.
  guicommon::FilterBox* filterBox() const { return filterBox_; }
  guicommon::ChannelFilterProxy* shownRows() const { return shownRows_; }

  // Titles the box after the store's current group.
  void ShowTitle(const settings::TSatelliteStore& store);
  // Lists the channels of the store's current group: every channel of the
  // store for the All group, the group's members otherwise.
  void Fill(const settings::TSatelliteStore& store);
  // No rows until the next Fill.
  void Clear();
  // Shows the current group again after its members changed, where the list
  // was scrolled to, with the rows of `keepSelected` selected.
  void Refill(const settings::TSatelliteStore& store, const std::vector<settings::TChannelItem*>& keepSelected);

  // The selected rows in list order, and the channels they carry.
  std::vector<int> SelectedRows() const;
  std::vector<settings::TChannelItem*> SelectedChannels() const;

  // Drag events over the list (positions in the list's viewport). Only the
  // All group refuses drops: it is the store's channel list itself.
  void DragOver(QDragMoveEvent* event);
  void DragLeft();
  void Drop(QDropEvent* event, QObject* source);
  // One column towards the edge the mouse rests at; the timer's tick.
  void AutoScrollStep();
  QTimer* autoScrollTimer() const { return scrollTimer_; }

 signals:
  // A row became selected; the channel it stands for.
  void channelSelected(settings::TChannelItem* channel);
  // The mouse moved over the list during a drag.
  void dragPosition(QPoint position);
  // Rows of `source` were dropped onto the row at `targetRow` (-1: no row).
  void dropped(QObject* source, int targetRow);
  // The filter's text changed; false `taken` for a text no name can hold.
  void filterChanged(bool taken);

 private:
  // The current group's member at a row of the list; its number of members.
  settings::TChannelItem* Member(int row) const;
  int MemberCount() const;

  const settings::TSatelliteStore& store_;
  bool cleared_ = true;
  TFavouritesList* list_;
  TStoreListModel* rows_;
  guicommon::ChannelFilterProxy* shownRows_;
  guicommon::FilterBox* filterBox_;
  QIcon tvPicture_, radioPicture_;
  bool acceptsDrops_ = false;
  QTimer* scrollTimer_;
  int scrollDirection_ = 0;  // -1 left, +1 right
};

}  // namespace sattune
