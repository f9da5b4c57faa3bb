#include "settings_editor/favourites_panel.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "gui_common/latin1_text.h"
#include "settings_editor/list_rows.h"
#include "settings_store/satellite_store.h"

namespace sattune {

TFavouritesList::TFavouritesList(TFavouritesPanel* panel) : panel_(panel) {}

void TFavouritesList::dragEnterEvent(QDragEnterEvent* event) {
  // Taken whatever the group, so the mouse position keeps being shown.
  event->acceptProposedAction();
  panel_->DragOver(event);
}

void TFavouritesList::dragMoveEvent(QDragMoveEvent* event) { panel_->DragOver(event); }

void TFavouritesList::dragLeaveEvent(QDragLeaveEvent* event) {
  panel_->DragLeft();
  event->accept();
}

void TFavouritesList::dropEvent(QDropEvent* event) { panel_->Drop(event, event->source()); }

TFavouritesPanel::TFavouritesPanel(QIcon tvPicture, QIcon radioPicture, QWidget* parent)
    : QGroupBox("Favorite Channels", parent),
      list_(new TFavouritesList(this)),
      tvPicture_(std::move(tvPicture)),
      radioPicture_(std::move(radioPicture)),
      scrollTimer_(new QTimer(this)) {
  setObjectName("GroupBoxFavorites");
  list_->setObjectName("ListViewGroup");
  // Names flow down, then into the next column.
  list_->setViewMode(QListView::ListMode);
  list_->setFlow(QListView::TopToBottom);
  list_->setWrapping(true);
  list_->setResizeMode(QListView::Adjust);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setDragEnabled(true);
  list_->setAcceptDrops(true);
  list_->setDragDropMode(QAbstractItemView::DragDrop);
  // The panel scrolls by whole columns itself.
  list_->setAutoScroll(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  scrollTimer_->setObjectName("AutoScrollTimer");
  scrollTimer_->setInterval(ScrollIntervalMs);
  connect(scrollTimer_, &QTimer::timeout, this, &TFavouritesPanel::AutoScrollStep);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    QListWidgetItem* row = list_->currentItem();
    if (row && row->isSelected()) emit channelSelected(RowItem<settings::TChannelItem>(row));
  });
}

void TFavouritesPanel::ShowTitle(const settings::TSatelliteStore& store) {
  const settings::TGroupItem* group = store.CurrentGroup;
  setTitle(guicommon::FromLatin1(group ? group->Name : std::string()) + " Favorite Channels");
}

std::vector<settings::TChannelItem*> TFavouritesPanel::Members(const settings::TSatelliteStore& store) const {
  const settings::TGroupItem* group = store.CurrentGroup;
  if (!group) return {};
  if (group->Kind != settings::GroupAll) return group->Channels();
  std::vector<settings::TChannelItem*> channels;
  for (const auto& channel : store.Channels()) channels.push_back(channel.get());
  return channels;
}

// The numbers are places in this list, not channel numbers.
void TFavouritesPanel::ShowRow(QListWidgetItem* row, int position, settings::TChannelItem* channel) {
  row->setText(QString::number(position + 1) + " " + guicommon::FromLatin1(channel->Name));
  row->setIcon(channel->ServiceType == 0 ? tvPicture_ : radioPicture_);
  SetRowItem(row, channel);
}

void TFavouritesPanel::Fill(const settings::TSatelliteStore& store) {
  list_->clear();
  const settings::TGroupItem* group = store.CurrentGroup;
  acceptsDrops_ = group && group->Kind != settings::GroupAll;
  const std::vector<settings::TChannelItem*> channels = Members(store);
  for (size_t i = 0; i < channels.size(); ++i) {
    auto* row = new QListWidgetItem;
    ShowRow(row, int(i), channels[i]);
    list_->addItem(row);
  }
}

void TFavouritesPanel::Refill(const settings::TSatelliteStore& store,
                              const std::vector<settings::TChannelItem*>& keepSelected) {
  // The rows are reused rather than made anew, so the list stays scrolled
  // where the user left it.
  const QSignalBlocker quiet(list_);
  const std::vector<settings::TChannelItem*> channels = Members(store);
  while (list_->count() > int(channels.size())) delete list_->item(list_->count() - 1);
  while (list_->count() < int(channels.size())) list_->addItem(new QListWidgetItem);
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* row = list_->item(i);
    ShowRow(row, i, channels[size_t(i)]);
    row->setSelected(std::find(keepSelected.begin(), keepSelected.end(), channels[size_t(i)]) != keepSelected.end());
  }
}

std::vector<int> TFavouritesPanel::SelectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

std::vector<settings::TChannelItem*> TFavouritesPanel::SelectedChannels() const {
  std::vector<settings::TChannelItem*> channels;
  for (int row : SelectedRows()) channels.push_back(RowItem<settings::TChannelItem>(list_->item(row)));
  return channels;
}

void TFavouritesPanel::DragOver(QDragMoveEvent* event) {
  const QPoint at = event->position().toPoint();
  emit dragPosition(at);
  const int direction = at.x() < ScrollEdge ? -1 : at.x() >= list_->viewport()->width() - ScrollEdge ? 1 : 0;
  if (direction != scrollDirection_) {
    scrollDirection_ = direction;
    scrollTimer_->stop();
    if (direction != 0) {
      AutoScrollStep();
      scrollTimer_->start();
    }
  }
  if (acceptsDrops_)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TFavouritesPanel::DragLeft() {
  scrollDirection_ = 0;
  scrollTimer_->stop();
}

void TFavouritesPanel::Drop(QDropEvent* event, QObject* source) {
  DragLeft();
  if (!acceptsDrops_) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  const QListWidgetItem* target = list_->itemAt(event->position().toPoint());
  emit dropped(source, target ? list_->row(target) : -1);
}

void TFavouritesPanel::AutoScrollStep() {
  if (scrollDirection_ == 0) return;
  list_->horizontalScrollBar()->triggerAction(scrollDirection_ > 0 ? QAbstractSlider::SliderSingleStepAdd
                                                                   : QAbstractSlider::SliderSingleStepSub);
}

}  // namespace sattune
