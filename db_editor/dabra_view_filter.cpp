// The view's filter boxes and its Details: each box stands above its list,
// which gives up the top of its place while the box is shown.
#include <QApplication>

#include "common/channel_filter.h"
#include "db_editor/dabra_view.h"
#include "gui_common/filter_box.h"
#include "gui_common/latin1_text.h"

namespace dabra {

namespace {

// The four lists that get a filter box; only these kinds have one, and SetFilter returns early for
// a kind whose box is null.
constexpr ListKind kFilteredLists[] = {ListKind::Tv, ListKind::Radio, ListKind::TvFavourites,
                                       ListKind::RadioFavourites};

}  // namespace

void CDabraView::BuildFilterBoxes() {
  for (ListKind kind : kFilteredLists) {
    CColourListCtrl& list = List(kind);
    // mid(4) drops the first four characters of the list's object name. A list named "ListTv"
    // would give a box named "FilterTv".
    auto* box = new guicommon::FilterBox("Filter" + list.objectName().mid(4), &list, this);
    filterBoxes_[size_t(kind)] = box;
    // Typing in a box filters its own list. Closing a box calls Relayout, so the list takes back
    // the top of its place.
    connect(box, &QLineEdit::textChanged, this, [this, kind](const QString& text) { SetFilter(kind, text); });
    connect(box, &guicommon::FilterBox::closed, this, [this] { Relayout(); });
    connect(&list, &CColourListCtrl::shownRowsChanged, this, &CDabraView::filterCountChanged);
  }
}

// Opens the filter of the list that has the focus, or whose box has it. With the focus anywhere
// else, the TV list's filter opens.
void CDabraView::FocusFilter() {
  ListKind chosen = ListKind::Tv;
  const QWidget* focus = QApplication::focusWidget();
  for (ListKind kind : kFilteredLists) {
    if (focus && (focus == &List(kind) || focus == FilterBox(kind))) chosen = kind;
  }
  guicommon::FilterBox* box = FilterBox(chosen);
  // Read before Open, so that Relayout runs only when the box was hidden beforehand and its list
  // must now give up its top.
  const bool hidden = box->isHidden();
  box->Open();
  if (hidden) Relayout();
}

void CDabraView::SetFilter(ListKind kind, const QString& text) {
  guicommon::FilterBox* box = FilterBox(kind);
  if (!box) return;
  // A call from outside with new text re-enters this method through textChanged. The inner call
  // applies the filter; the outer one then stops at the next check once the list holds that text.
  if (box->text() != text) box->setText(text);  // comes back here through textChanged
  CColourListCtrl& list = List(kind);
  if (list.filterText() == text) return;
  // A non-empty filter set from outside the box makes the box visible, so the user sees why rows
  // are missing. An empty text never shows a hidden box.
  if (!text.isEmpty() && box->isHidden()) {
    box->show();
    Relayout();
  }
  lastFiltered_ = kind;
  // When the list refuses the text, the status line gets a message built from the text by
  // NonLatin1Message. The count signal is sent in both cases.
  if (!list.SetFilterText(text)) emit statusText(guicommon::NonLatin1Message(text));
  emit filterCountChanged();
}

// Reports the list filtered last if it is still filtered, else the first filtered list in
// kFilteredLists order. Returns empty when none is filtered. TV and Radio count channels, the
// favourites lists count groups.
QString CDabraView::FilterCountText() const {
  std::optional<ListKind> shown;
  if (List(lastFiltered_).filtered()) shown = lastFiltered_;
  for (ListKind kind : kFilteredLists)
    if (!shown && List(kind).filtered()) shown = kind;
  if (!shown) return {};
  const CColourListCtrl& list = List(*shown);
  const auto counted = *shown == ListKind::Tv || *shown == ListKind::Radio ? common::filter::Counted::Channels
                                                                            : common::filter::Counted::Groups;
  return guicommon::FromLatin1(
      common::filter::shownCountText(list.shownRowCount(), list.Model().rowCount(), counted));
}

// Only the TV, Radio, Satellites and Transponders lists take the Details setting. Column widths
// are reapplied only after the first update.
void CDabraView::SetDetails(bool on) {
  details_ = on;
  for (ListKind kind : {ListKind::Tv, ListKind::Radio, ListKind::Satellites, ListKind::Transponders})
    List(kind).SetDetails(on);
  if (firstUpdateDone_) ApplyColumnWidth();
}

// True only when the list shows the receiver's order; otherwise the user is told why on the status
// line and the move is refused.
bool CDabraView::MayMoveChannels(const CColourListCtrl& list) {
  if (list.inReceiverOrder()) return true;
  emit statusText(kMoveNeedsReceiverOrder);
  return false;
}

// Both branches put every list back at its full place before PlaceFilterBoxes takes the top off.
// Because of this, repeated calls never shrink a list twice.
void CDabraView::Relayout() {
  if (resizer_.recorded()) {
    resizer_.Resize();
  } else {
    for (ListKind kind : kFilteredLists) List(kind).setGeometry(List(kind).property("place").toRect());
  }
  PlaceFilterBoxes();
  FitWholeRows();
}

void CDabraView::PlaceFilterBoxes() {
  for (ListKind kind : kFilteredLists) {
    guicommon::FilterBox* box = FilterBox(kind);
    if (box->isHidden()) continue;
    CColourListCtrl& list = List(kind);
    const QRect place = list.geometry();
    const int height = box->sizeHint().height();
    box->setGeometry(place.x(), place.y(), place.width(), height);
    // Example: a list placed at (0, 40, 300, 200) with a box 24 high gives the box (0, 40, 300,
    // 24) and the list (0, 64, 300, 176). A place shorter than the box leaves the list at height
    // 0.
    list.setGeometry(place.x(), place.y() + height, place.width(), std::max(0, place.height() - height));
  }
}

}  // namespace dabra
