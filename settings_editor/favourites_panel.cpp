#include "settings_editor/favourites_panel.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "settings_editor/list_rows.h"
#include "settings_store/satellite_store.h"

namespace sattune {

TFavouritesPanel::TFavouritesPanel(QIcon tvPicture, QIcon radioPicture, QWidget* parent)
    : QGroupBox("Favorite Channels", parent),
      list_(new QListWidget(this)),
      tvPicture_(std::move(tvPicture)),
      radioPicture_(std::move(radioPicture)) {
  setObjectName("GroupBoxFavorites");
  list_->setObjectName("ListViewGroup");
  // Names flow down, then into the next column.
  list_->setViewMode(QListView::ListMode);
  list_->setFlow(QListView::TopToBottom);
  list_->setWrapping(true);
  list_->setResizeMode(QListView::Adjust);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    QListWidgetItem* row = list_->currentItem();
    if (row && row->isSelected()) emit channelSelected(RowItem<settings::TChannelItem>(row));
  });
}

void TFavouritesPanel::ShowTitle(const settings::TSatelliteStore& store) {
  const settings::TGroupItem* group = store.CurrentGroup;
  setTitle(QString::fromStdString(group ? group->Name : std::string()) + " Favorite Channels");
}

void TFavouritesPanel::Fill(const settings::TSatelliteStore& store) {
  list_->clear();
  const settings::TGroupItem* group = store.CurrentGroup;
  if (!group) return;
  std::vector<settings::TChannelItem*> channels;
  if (group->Kind == settings::GroupAll) {
    for (const auto& channel : store.Channels()) channels.push_back(channel.get());
  } else {
    channels = group->Channels();
  }
  // The numbers are places in this list, not channel numbers.
  for (size_t i = 0; i < channels.size(); ++i) {
    auto* row = new QListWidgetItem(QString::number(i + 1) + " " + QString::fromStdString(channels[i]->Name));
    row->setIcon(channels[i]->ServiceType == 0 ? tvPicture_ : radioPicture_);
    SetRowItem(row, channels[i]);
    list_->addItem(row);
  }
}

}  // namespace sattune
