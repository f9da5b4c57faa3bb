// The "Favorite Channels" box: the channels of the current favourite group,
// numbered by their place in that group. Its own commands and drag and drop
// are added to this class.
#pragma once

#include <QGroupBox>
#include <QIcon>

class QListWidget;

namespace settings {
class TChannelItem;
class TGroupItem;
class TSatelliteStore;
}  // namespace settings

namespace sattune {

class TFavouritesPanel : public QGroupBox {
  Q_OBJECT

 public:
  TFavouritesPanel(QIcon tvPicture, QIcon radioPicture, QWidget* parent = nullptr);

  // The favourites list, `ListViewGroup`.
  QListWidget* list() const { return list_; }

  // Titles the box after the store's current group.
  void ShowTitle(const settings::TSatelliteStore& store);
  // Lists the channels of the store's current group: every channel of the
  // store for the All group, the group's members otherwise.
  void Fill(const settings::TSatelliteStore& store);

 signals:
  // A row became selected; the channel it stands for.
  void channelSelected(settings::TChannelItem* channel);

 private:
  QListWidget* list_;
  QIcon tvPicture_, radioPicture_;
};

}  // namespace sattune
