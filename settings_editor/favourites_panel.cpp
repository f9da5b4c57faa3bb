/*
 * Shows the store's current group as a wrapping list of names with a filter box, and takes part in
 * drag and drop. Rows come from a TStoreListModel whose count and data are read from the store on
 * demand through MemberCount and Member, behind a ChannelFilterProxy; Fill, Clear and Refill only
 * reset or refresh that model. TFavouritesList hands its drag events to the panel. The panel
 * reports the mouse position and scrolls sideways while the mouse is near the left or right edge.
 * It turns a drop into the dropped signal, carrying the source and the target row. The All group
 * shows every channel of the store and takes no drops.
 */
#include "settings_editor/favourites_panel.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "gui_common/channel_filter_proxy.h"
#include "gui_common/filter_box.h"
#include "gui_common/latin1_text.h"
#include "gui_common/quick_size_delegate.h"
#include "settings_store/channel_columns.h"
#include "settings_editor/store_list_model.h"
#include "settings_store/satellite_store.h"

namespace sattune {

TFavouritesList::TFavouritesList(TFavouritesPanel* panel) : panel_(panel) {}

void TFavouritesList::dragEnterEvent(QDragEnterEvent* event) {
  // Taken whatever the group, so the mouse position keeps being shown.
  event->acceptProposedAction();
  // Accepting the enter keeps move events coming even for the All group; DragOver then ignores
  // each of them when the group takes no drops.
  panel_->DragOver(event);
}

void TFavouritesList::dragMoveEvent(QDragMoveEvent* event) { panel_->DragOver(event); }

void TFavouritesList::dragLeaveEvent(QDragLeaveEvent* event) {
  // Leaving the list stops any edge scrolling.
  panel_->DragLeft();
  event->accept();
}

// event->source() is the widget the drag started in (null for a drag from another application);
// the commands compare it with their two lists.
void TFavouritesList::dropEvent(QDropEvent* event) { panel_->Drop(event, event->source()); }

TFavouritesPanel::TFavouritesPanel(const settings::TSatelliteStore& store, QIcon tvPicture, QIcon radioPicture,
                                   QWidget* parent)
    : QGroupBox("Favorite Channels", parent),
      store_(store),
      list_(new TFavouritesList(this)),
      // The numbers are places in this list, not channel numbers.
      rows_(new TStoreListModel(
          {""}, [this] { return MemberCount(); },
          [this](int row, int, int role) -> QVariant {
            const settings::TChannelItem* channel = Member(row);
            if (!channel) return {};
            // Service type 0 gets the TV picture, any other the radio picture; row 0 named News
            // reads "1 News".
            if (role == Qt::DecorationRole) return channel->ServiceType == 0 ? tvPicture_ : radioPicture_;
            return QString::number(row + 1) + " " + guicommon::FromLatin1(channel->Name);
          },
          list_)),
      shownRows_(new guicommon::ChannelFilterProxy(
          [this](int row) {
            const settings::TChannelItem* channel = Member(row);
            // A row with no channel filters as empty fields.
            return channel ? settings::ChannelFilterFields(*channel) : common::filter::ChannelFields{};
          },
          list_)),
      filterBox_(new guicommon::FilterBox("FilterFavorites", list_)),
      tvPicture_(std::move(tvPicture)),
      radioPicture_(std::move(radioPicture)),
      scrollTimer_(new QTimer(this)) {
  setObjectName("GroupBoxFavorites");
  list_->setObjectName("ListViewGroup");
  // The proxy sits between model and view, so view indexes and model rows differ; ViewIndex and
  // ModelRow convert between them.
  shownRows_->setSourceModel(rows_);
  list_->setModel(shownRows_);
  // A full group is thousands of names, all measured for the columns on
  // every change.
  list_->setItemDelegate(new guicommon::TQuickSizeDelegate(list_));
  connect(filterBox_, &QLineEdit::textChanged, this,
          [this](const QString& text) { emit filterChanged(shownRows_->SetFilterText(text)); });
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
  layout->addWidget(filterBox_);
  layout->addWidget(list_);
  scrollTimer_->setObjectName("AutoScrollTimer");
  scrollTimer_->setInterval(ScrollIntervalMs);
  connect(scrollTimer_, &QTimer::timeout, this, &TFavouritesPanel::AutoScrollStep);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // A selection with no current row emits nothing.
    if (const int row = SelectedCurrentRow(list_); row >= 0) emit channelSelected(Member(row));
  });
}

void TFavouritesPanel::ShowTitle(const settings::TSatelliteStore& store) {
  const settings::TGroupItem* group = store.CurrentGroup;
  // With no current group the name part of the title is empty.
  setTitle(guicommon::FromLatin1(group ? group->Name : std::string()) + " Favorite Channels");
}

int TFavouritesPanel::MemberCount() const {
  const settings::TGroupItem* group = store_.CurrentGroup;
  // cleared_ keeps the list empty even while the store has a current group, until the next Fill.
  if (cleared_ || !group) return 0;
  return group->Kind == settings::GroupAll ? store_.ChannelCount() : group->ChannelCount();
}

settings::TChannelItem* TFavouritesPanel::Member(int row) const {
  const settings::TGroupItem* group = store_.CurrentGroup;
  if (cleared_ || !group) return nullptr;
  return group->Kind == settings::GroupAll ? store_.GetChannel(row) : group->GetChannel(row);
}

void TFavouritesPanel::Fill(const settings::TSatelliteStore& store) {
  const settings::TGroupItem* group = store.CurrentGroup;
  // Whether drops are taken is decided here, for the group current at Fill time.
  acceptsDrops_ = group && group->Kind != settings::GroupAll;
  cleared_ = false;
  rows_->Reset();
}

void TFavouritesPanel::Clear() {
  cleared_ = true;
  rows_->Reset();
}

void TFavouritesPanel::Refill(const settings::TSatelliteStore&,
                              const std::vector<settings::TChannelItem*>& keepSelected) {
  // The rows are kept rather than made anew, so the list stays scrolled
  // where the user left it; the window hears of no selection meanwhile.
  const QSignalBlocker quiet(this);
  rows_->Refresh();
  QItemSelection keep;
  for (int row = 0; row < rows_->rowCount(); ++row) {
    // Channels are matched by pointer rather than by row, since an add or move shifts rows; a kept
    // channel is found at its new row.
    if (std::find(keepSelected.begin(), keepSelected.end(), Member(row)) == keepSelected.end()) continue;
    // Rows hidden by the filter have no view index and are left out of the selection.
    if (const QModelIndex shown = ViewIndex(list_, row); shown.isValid()) keep.select(shown, shown);
  }
  list_->selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
}

std::vector<int> TFavouritesPanel::SelectedRows() const {
  std::vector<int> rows;
  // The selection holds proxy indexes; each is mapped back to a model row, and the sort gives list
  // order whatever order the rows were clicked in.
  for (const QModelIndex& row : list_->selectionModel()->selectedIndexes()) rows.push_back(ModelRow(row));
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<settings::TChannelItem*> TFavouritesPanel::SelectedChannels() const {
  std::vector<settings::TChannelItem*> channels;
  // Member may give null for a row with no channel; it is pushed all the same.
  for (int row : SelectedRows()) channels.push_back(Member(row));
  return channels;
}

void TFavouritesPanel::DragOver(QDragMoveEvent* event) {
  const QPoint at = event->position().toPoint();
  emit dragPosition(at);
  // Closer than ScrollEdge to the left gives -1, closer than ScrollEdge to the right gives 1,
  // anywhere between gives 0.
  const int direction = at.x() < ScrollEdge ? -1 : at.x() >= list_->viewport()->width() - ScrollEdge ? 1 : 0;
  // Move events arrive continually; restarting the timer on each one would keep postponing its
  // timeout, so it is restarted only when the direction changes.
  if (direction != scrollDirection_) {
    scrollDirection_ = direction;
    scrollTimer_->stop();
    if (direction != 0) {
      // One step at once, then one per ScrollIntervalMs while the mouse stays at the edge.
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
  // Every drop, taken or not, ends edge scrolling.
  DragLeft();
  if (!acceptsDrops_) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The target is the model row under the mouse, mapped back through the proxy.
  emit dropped(source, ModelRow(list_->indexAt(event->position().toPoint())));
}

void TFavouritesPanel::AutoScrollStep() {
  if (scrollDirection_ == 0) return;
  // The list wraps into columns, so scrolling is horizontal, one single step at a time.
  list_->horizontalScrollBar()->triggerAction(scrollDirection_ > 0 ? QAbstractSlider::SliderSingleStepAdd
                                                                   : QAbstractSlider::SliderSingleStepSub);
}

}  // namespace sattune
