// The main window's View menu and filter boxes: Details turns the channel
// list into a table sorted by a click on a heading; the filter boxes above
// the channel and favourites lists show only the channels typed. Neither
// changes the store.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTreeView>

#include "common/channel_filter.h"
#include "gui_common/channel_filter_proxy.h"
#include "gui_common/filter_box.h"
#include "gui_common/latin1_text.h"
#include "platform/profile.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/menu_command.h"
#include "settings_editor/store_list_model.h"
#include "settings_editor/tfform.h"

namespace sattune {

namespace {

// The widest text of each Details column, for its starting width (no row
// is measured: a full store has thousands).
const char* const kDetailSamples[] = {"00000", "", "WWWWWWWWWWWW", "00000 H 00000", "00000", "0000", "0000",
                                      "0000",  "0000", "Radio", "Yes", "Yes"};

}  // namespace

// The plain view has two columns, the first with an empty heading; the twelve Details captions
// line up by index with kDetailSamples, which LayOutDetailColumns reads with the same column
// number.
QStringList ChannelCaptions(bool details) {
  if (!details) return {"", "Channel Name"};
  return {"No.",     "Channel Name", "Satellite", "Transponder", "Service ID", "Video PID",
          "Audio PID", "PCR PID",    "PMT PID",   "TV/Radio",    "Lock",       "Encrypted"};
}

QMenu* TFForm::BuildViewMenu() {
  QMenu* view = menuBar()->addMenu("&View");
  view->setObjectName("MenuView");
  // The command itself does nothing: the work runs on toggled, so a menu click and the setChecked
  // in UseProfile both reach SetDetails, and setChecked emits toggled only when the state changes.
  detailsAction_ = AddCommand(view, "MenuDetails", "&Details", [] {});
  detailsAction_->setCheckable(true);
  connect(detailsAction_, &QAction::toggled, this, [this](bool on) {
    SetDetails(on);
    // Before UseProfile sets profile_, the choice is shown but not saved.
    if (profile_) profile_->writeInt(ProfileSection, DetailsKey, on ? 1 : 0);
  });
  QAction* filter = AddCommand(view, "MenuFilter", "&Filter Channels", [this] { FocusFilter(); });
  filter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  return view;
}

void TFForm::ConnectFilters() {
  connect(channelFilter_, &QLineEdit::textChanged, this, &TFForm::SetChannelFilter);
  // When the panel reports that the typed text was not taken, the status panel says why; the
  // favourites become the list whose count is preferred.
  connect(favourites_, &TFavouritesPanel::filterChanged, this, [this](bool taken) {
    lastFiltered_ = favourites_;
    if (!taken) statusPanel_->setText(guicommon::NonLatin1Message(favourites_->filterBox()->text()));
    ShowFilterCount();
  });
  // The counts follow the rows: a filtered list gains and loses rows with
  // the commands too.
  for (QAbstractItemModel* shown : {static_cast<QAbstractItemModel*>(channelView_),
                                    static_cast<QAbstractItemModel*>(favourites_->shownRows())}) {
    // Commands add and remove rows in a filtered list, so the count is refreshed on every row
    // change and reset, not only on typing.
    connect(shown, &QAbstractItemModel::rowsInserted, this, &TFForm::ShowFilterCount);
    connect(shown, &QAbstractItemModel::rowsRemoved, this, &TFForm::ShowFilterCount);
    connect(shown, &QAbstractItemModel::modelReset, this, &TFForm::ShowFilterCount);
  }
  channels_->header()->setSectionsClickable(true);
  connect(channels_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    // Heading clicks are ignored in the plain two-column view.
    if (detailsAction_->isChecked()) SortChannels(column);
  });
}

void TFForm::UseProfile(platform::Profile& profile) {
  profile_ = &profile;
  // A missing key reads as 0, so Details starts off.
  detailsAction_->setChecked(profile.getInt(ProfileSection, DetailsKey, 0) != 0);
}

void TFForm::FocusFilter() {
  const QWidget* focus = QApplication::focusWidget();
  guicommon::FilterBox* favourites = favourites_->filterBox();
  (focus == favourites_->list() || focus == favourites ? favourites : channelFilter_)->Open();
}

void TFForm::SetChannelFilter(const QString& text) {
  if (channelFilter_->text() != text) channelFilter_->setText(text);  // comes back here through textChanged
  // After the nested call through textChanged has applied the filter, the outer call stops here; a
  // repeated text is also a no-op.
  if (channelView_->filterText() == text) return;
  // A text set from elsewhere shows a hidden box, so the user can see why rows are missing.
  if (!text.isEmpty() && channelFilter_->isHidden()) channelFilter_->show();
  lastFiltered_ = channels_;
  // A false return means the text was not applied; the count is still refreshed.
  if (!channelView_->SetFilterText(text)) statusPanel_->setText(guicommon::NonLatin1Message(text));
  ShowFilterCount();
}

QString TFForm::FilterCountText() const {
  const guicommon::ChannelFilterProxy* favourites = favourites_->shownRows();
  // The list filtered last is preferred; if it is not filtering, the other list's count is shown,
  // and if neither filters the text is empty.
  const guicommon::ChannelFilterProxy* shown = lastFiltered_ == favourites_ ? favourites : channelView_;
  if (!shown->filtering()) shown = shown == favourites ? channelView_ : favourites;
  if (!shown->filtering()) return {};
  return guicommon::FromLatin1(common::filter::shownCountText(shown->rowCount(), shown->sourceModel()->rowCount()));
}

void TFForm::ShowFilterCount() {
  const QString text = FilterCountText();
  filterPane_->setText(text);
  // An empty text hides the pane.
  filterPane_->setVisible(!text.isEmpty());
}

void TFForm::SetDetails(bool on) {
  if (!on) {
    // Leaving Details drops the sort: sort(-1) brings the rows back to the store's order, and the
    // next Details view starts unsorted.
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
    channelView_->sort(-1);
  }
  channelRows_->SetCaptions(ChannelCaptions(on));
  channels_->header()->setSortIndicatorShown(on);
  if (on) {
    LayOutDetailColumns();
  } else {
    // The plain view gets fixed widths for its two columns.
    channels_->setColumnWidth(0, 58);
    channels_->setColumnWidth(1, 115);
  }
}

void TFForm::SortChannels(int column) {
  // Clicking No. (column 0) returns to store order; the same column again flips the order; a new
  // column starts ascending, e.g. Service ID, then Service ID again gives descending, then No.
  // gives store order.
  if (column <= 0) {
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
  } else if (column == sortColumn_) {
    sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  } else {
    sortColumn_ = column;
    sortOrder_ = Qt::AscendingOrder;
  }
  channelView_->sort(sortColumn_, sortOrder_);
  // When unsorted, sortColumn_ is -1 and the indicator is shown on No., the store's own order.
  channels_->header()->setSortIndicator(std::max(sortColumn_, 0), sortOrder_);
}

void TFForm::LayOutDetailColumns() {
  channels_->header()->setSortIndicator(std::max(sortColumn_, 0), sortOrder_);
  const QFontMetrics metrics(channels_->font());
  const QFontMetrics headingMetrics(channels_->header()->font());
  // The heading needs room for its text plus the sort arrow and 12 pixels of padding.
  const int arrow = channels_->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, channels_) + 12;
  const QStringList captions = ChannelCaptions(true);
  for (int column = 0; column < captions.size(); ++column) {
    if (column == 1) continue;  // the name keeps the width it has
    // Each column gets the wider of its heading with arrow and its sample text with 12 pixels of
    // padding.
    int width = std::max(headingMetrics.horizontalAdvance(captions[column]) + arrow,
                         metrics.horizontalAdvance(kDetailSamples[column]) + 12);
    // Column 0 also holds the row's icon: its width plus 4, or 20 pixels when the view sets no
    // icon size.
    if (column == 0) width += channels_->iconSize().width() > 0 ? channels_->iconSize().width() + 4 : 20;
    channels_->setColumnWidth(column, width);
  }
}

}  // namespace sattune
