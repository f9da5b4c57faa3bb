/*
 * Builds the eight record lists on a fixed form and ties them to the engine's database. BuildLists
 * places each list by dialog units and forwards its clicks as signals. OnInitialUpdate then sets
 * colours, records the layout for the resizer and calls RefreshAll, which refills the lists from
 * the engine. A row click stores the clicked item for its link kind, and ShowRelated asks the
 * database lists for the related rows and colours them in the profile colour the relation names.
 * Each resize rescales the lists, fits them to whole rows and widens the name column with the
 * view.
 */
#include "db_editor/dabra_view.h"

#include <QDialog>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "db_editor/colour_config_dlg.h"
#include "db_editor/dabra_doc.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "gui_common/latin1_text.h"
#include "platform/profile.h"

namespace dabra {

using namespace vrx;

namespace {

// The name column's width at setup, and the floor ColumnWidthFor never goes below.
constexpr int kStartColumnWidth = 155;
// The form is laid out in dialog units of its 8-point font: a unit is 1.5
// pixels across and 1.625 pixels down.
constexpr QSize kFormUnits(427, 321);
// A list's width on the form in dialog units; FormSize measures the widest row against its 150
// pixels.
constexpr int kListUnitsWide = 100;
// What ColumnWidthFor takes off a quarter of the view's width besides the
// scroll bar.
constexpr int kColumnSlack = 25;
// Added to a widened form so that the resizer's truncation of each list's edges does not cut into
// a row.
constexpr int kResizerSlack = 8;

// Integer arithmetic truncates: (5, 5, 100, 215) becomes a rectangle at (7, 8) that is 150 by 349
// pixels.
QRect FromUnits(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8); }

// What each list is made with: its engine kind, object name, control number, heading and place on
// the form in pixels.
struct ListPlace {
  ListKind kind;
  const char* objectName;
  int controlId;
  const char* heading;
  QRect place;
};

// Built on the first call and reused after that, since FromUnits cannot run at compile time.
const std::array<ListPlace, 8>& Places() {
  static const std::array<ListPlace, 8> places{{
      {ListKind::Satellites, "ListSatellites", 1003, kHeadingSatelliteDefault, FromUnits(5, 5, 100, 215)},
      {ListKind::Transponders, "ListTransponders", 1004, "Transponder", FromUnits(110, 5, 100, 215)},
      {ListKind::Tv, "ListTv", 1006, "TV Channels", FromUnits(215, 5, 100, 215)},
      {ListKind::Radio, "ListRadio", 1008, "Radio Channels", FromUnits(320, 5, 100, 215)},
      {ListKind::Networks, "ListNetworks", 1029, "Network", FromUnits(5, 230, 100, 85)},
      {ListKind::Cas, "ListCas", 1030, "CAS", FromUnits(110, 230, 100, 85)},
      {ListKind::TvFavourites, "ListTvFavourites", 1016, "TV Favorates", FromUnits(215, 230, 100, 85)},
      {ListKind::RadioFavourites, "ListRadioFavourites", 1018, "Radio Favorates", FromUnits(319, 230, 100, 85)},
  }};
  return places;
}

// Every list kind, for the loops that treat all eight lists alike.
constexpr ListKind kAllLists[] = {ListKind::Satellites,   ListKind::Transponders,   ListKind::Tv,
                                  ListKind::Radio,        ListKind::Networks,       ListKind::Cas,
                                  ListKind::TvFavourites, ListKind::RadioFavourites};

// Maps the profile key that a relation names back to its ColourKey by searching kColourSettings;
// for an unknown key ShowRelated marks nothing.
std::optional<ColourKey> ColourKeyNamed(const std::string& profileKey) {
  for (const ColourSetting& setting : kColourSettings) {
    if (profileKey == setting.profileKey) return setting.key;
  }
  return std::nullopt;
}

// The row of the first item for which `match` holds, -1 for none.
template <class Match>
int FirstRow(const RecordListModel& model, Match match) {
  for (int row = 0; row < model.rowCount(); ++row) {
    if (match(model.ItemData(row))) return row;
  }
  return -1;
}

// The row of the current channel; when it is in the other list, the last
// row before its slot.
int CurrentChannelRow(const RecordListModel& model, int32_t current) {
  int last = -1;
  // The loop stops at the first row whose item exceeds `current`. With slots ascending, it lands
  // on the current channel or on the row just before where that channel would stand; it gives -1
  // when the list is empty or its first item is already above `current`.
  for (int row = 0; row < model.rowCount() && model.ItemData(row) <= current; ++row) last = row;
  return last;
}

// The first related row the list shows (a filter may hide some).
void ScrollToFirstRelated(CColourListCtrl& list, const std::vector<bool>& related) {
  // Only rows covered by both the marks and the model are looked at.
  const int rows = std::min(int(related.size()), list.Model().rowCount());
  for (int row = 0; row < rows; ++row) {
    if (!related[size_t(row)]) continue;
    // A row hidden by a filter has no view index and is passed over, so the scroll goes to the
    // first related row still shown.
    if (const QModelIndex index = list.ViewIndex(row); index.isValid()) {
      list.scrollTo(index, QAbstractItemView::EnsureVisible);
      return;
    }
  }
}

}  // namespace

CDabraView::CDabraView(CDabraDoc& document, platform::Profile& profile, QWidget* parent,
                       guicommon::DialogRunner runDialog)
    : QWidget(parent), document_(document), profile_(profile), runDialog_(std::move(runDialog)) {
  setObjectName("DabraView");
  // The lists must exist before FormSize runs, because it measures their font, frame and icons.
  BuildLists();
  resize(FormSize());
}

// Two constraints widen the form: a list must hold the widest row beside its
// scroll bar, and so must the column, whose width follows the view's width
// (ColumnWidthFor). The lists scale with the form, so one factor does.
QSize CDabraView::FormSize() const {
  // The unwidened form: 427 by 321 units is 640 by 521 pixels.
  const QSize base = FromUnits(0, 0, kFormUnits.width(), kFormUnits.height()).size();
  const int listWidth = FromUnits(0, 0, kListUnitsWide, 0).width();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int frame = 2 * List(ListKind::Satellites).frameWidth();
  const int row = WidestFactoryRow();
  // Example: a widest row of 160, a 2-pixel frame and a 16-pixel scroll bar need 178 of 150
  // pixels, 1.19; the column needs 4 × (160 + 16 + 25) = 804 of 640, 1.26, so the form widens to
  // 804 + 8 = 812 pixels.
  const double forList = double(row + frame + scrollBar) / listWidth;
  const double forColumn = double(4 * (row + scrollBar + kColumnSlack)) / base.width();
  // The form is never narrower than its layout, and only the width grows; the height stays.
  const double factor = std::max({1.0, forList, forColumn});
  // The resizer cuts every edge toward zero; a few pixels more make up for it.
  const int width = factor > 1.0 ? int(std::ceil(base.width() * factor)) + kResizerSlack : base.width();
  return {width, base.height()};
}

int CDabraView::WidestFactoryRow() const {
  int widest = 0;
  for (ListKind kind : kAllLists) {
    const CColourListCtrl& list = List(kind);
    const QFontMetrics metrics(list.font());
    // Starting from the heading keeps a list with short rows as wide as its title.
    int text = metrics.horizontalAdvance(list.Heading());
    for (const std::string& row : dblists::factoryRowTexts(kind))
      text = std::max(text, metrics.horizontalAdvance(guicommon::FromLatin1(row)));
    // The item's margins: beside the text, and beside the picture.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    // Only the four upper lists draw a picture beside the text, which costs the icon's width plus
    // a second margin.
    const bool pictures = kind == ListKind::Satellites || kind == ListKind::Transponders || kind == ListKind::Tv ||
                          kind == ListKind::Radio;
    widest = std::max(widest, text + margin + (pictures ? list.iconSize().width() + margin : 0));
  }
  return widest;
}

void CDabraView::BuildLists() {
  for (const ListPlace& place : Places()) {
    // The list is parented to the view, which owns and deletes it; lists_ keeps plain pointers
    // indexed by kind.
    auto* list = new CColourListCtrl(place.kind, place.heading, this);
    list->setObjectName(place.objectName);
    list->setProperty("controlId", place.controlId);
    list->setGeometry(place.place);
    list->setProperty("place", place.place);
    lists_[size_t(place.kind)] = list;
    const ListKind kind = place.kind;
    // Each lambda captures its kind by value, so it reports its own list.
    connect(list, &CColourListCtrl::rowClicked, this, [this, kind](int row) { OnRowClicked(kind, row); });
    connect(list, &CColourListCtrl::rowDoubleClicked, this, [this, kind, list](int row) {
      // Only the upper four lists ask for an editor on a double click; the bottom lists ignore it.
      if (kind == ListKind::Satellites || kind == ListKind::Transponders || kind == ListKind::Tv ||
          kind == ListKind::Radio)
        emit editRequested(kind, row, list->IsTvList);
    });
    connect(&list->Model(), &RecordListModel::renameRequested, this,
            [this, kind](int row, const QString& name) { emit renameRequested(kind, row, name); });
  }
  // Each click on the satellite heading flips the order.
  connect(&List(ListKind::Satellites), &CColourListCtrl::headingClicked, this, [this] { ToggleSatelliteOrder(); });
  BuildFilterBoxes();
}

void CDabraView::OnInitialUpdate() {
  if (!firstUpdateDone_) {
    firstUpdateDone_ = true;
    // The program starts on a database of its own making, which the user
    // is asked to keep; a file named at the start is the user's as it is.
    if (document_.GetPathName().empty()) document_.SetModifiedFlag(true);
    SetUpLists();
    // The lists stand where the form's layout puts them; they scale from
    // there to the view's size, also to a form widened for its font.
    resizer_.Record(this, FromUnits(0, 0, kFormUnits.width(), kFormUnits.height()).size());
  }
  // Every update refills, the first one included. initialised_ is set only afterwards, so resizes
  // during the refill leave the column width alone.
  RefreshAll();
  initialised_ = true;
}

void CDabraView::SetUpLists() {
  for (ListKind kind : kAllLists) {
    List(kind).SetColours(Colour(ColourKeyOf(kind)));
    // Lists keep kStartColumnWidth until a resize after initialisation applies ColumnWidthFor.
    List(kind).setColumnWidth(0, kStartColumnWidth);
  }
}

void CDabraView::RefreshAll() {
  // The satellite list is left out here; it is refilled below in whichever order the engine holds.
  for (ListKind kind : {ListKind::Transponders, ListKind::Tv, ListKind::Radio, ListKind::TvFavourites,
                        ListKind::RadioFavourites, ListKind::Networks, ListKind::Cas})
    List(kind).Model().Clear();

  satelliteOrder_ = 0;
  // RefreshAll leaves this false; only OnInitialUpdate sets it true again.
  initialised_ = false;
  linkKind_ = LinkKind::None;
  // The last click is forgotten, so ShowRelated does nothing until the next row click.
  linkedSatellite_ = linkedTransponder_ = linkedCas_ = linkedNetwork_ = linkedTvGroup_ = linkedRadioGroup_ = 0;
  for (ListKind kind : {ListKind::Tv, ListKind::Radio}) {
    List(kind).filterKind = FilterKind::None;
    List(kind).FilterSuffix.clear();
    // Highlights go back to the lists' own profile colours, undoing any relation's colour.
    List(kind).SetHighlightColour(Colour(ColourKey::Ch));
  }
  List(ListKind::Transponders).SetHighlightColour(Colour(ColourKey::Tp));

  // The orbit order lasts only until the next refresh.
  if (const int32_t mode = VRX_GetSatSortMode(); mode != 0) {
    // The engine still holds the orbit order. Setting satelliteOrder_ non-zero makes
    // ToggleSatelliteOrder switch to mode 0, sort, refill the list and restore the default
    // heading.
    List(ListKind::Satellites).SetHeading(kHeadingSatelliteDefault);
    satelliteOrder_ = mode;
    ToggleSatelliteOrder();
  } else {
    FillSatellites();
  }
  for (ListKind kind : {ListKind::Transponders, ListKind::Tv, ListKind::Radio, ListKind::TvFavourites,
                        ListKind::RadioFavourites, ListKind::Networks, ListKind::Cas})
    List(kind).Model().Refill();
  FitWholeRows();
  ScrollToCurrent();
}

void CDabraView::FitWholeRows() {
  for (ListKind kind : kAllLists) List(kind).FitWholeRows();
}

void CDabraView::FillSatellites() { List(ListKind::Satellites).Model().Refill(); }

// The satellite, its first transponder and the current channel in view.
void CDabraView::ScrollToCurrent() {
  const int32_t satellite = VRX_GetCurrentSatellite();
  const int32_t channel = VRX_GetCurrentChannel();
  CColourListCtrl& satellites = List(ListKind::Satellites);
  // Satellite rows match on their item. Transponder rows match on the satellite they belong to, so
  // that list shows the current satellite's first transponder.
  satellites.ScrollToRow(FirstRow(satellites.Model(), [&](int32_t position) { return position == satellite; }));
  CColourListCtrl& transponders = List(ListKind::Transponders);
  transponders.ScrollToRow(
      FirstRow(transponders.Model(), [&](int32_t tp) { return VRX_GetTransponderSatellite(tp) == satellite; }));
  for (ListKind kind : {ListKind::Tv, ListKind::Radio})
    List(kind).ScrollToRow(CurrentChannelRow(List(kind).Model(), channel));
}

void CDabraView::ToggleSatelliteOrder() {
  CColourListCtrl& satellites = List(ListKind::Satellites);
  // A non-zero satelliteOrder_ means orbit order now, so the toggle goes to mode 0, and otherwise
  // to mode 1; the engine sorts before the list is refilled from it.
  const bool toDefault = satelliteOrder_ != 0;
  VRX_SetSatSortMode(toDefault ? 0 : 1);
  VRX_SortSatellites();
  satelliteOrder_ = toDefault ? 0 : 1;
  FillSatellites();
  satellites.SetHeading(toDefault ? kHeadingSatelliteDefault : kHeadingSatellitePosition);
}

void CDabraView::OnRowClicked(ListKind kind, int row) {
  // Rows outside the model are ignored before ItemData is read.
  if (row < 0 || row >= List(kind).Model().rowCount()) return;
  const int32_t item = List(kind).Model().ItemData(row);
  switch (kind) {
    case ListKind::Satellites:
      linkKind_ = LinkKind::Satellite;
      linkedSatellite_ = item;
      break;
    case ListKind::Transponders:
      linkKind_ = LinkKind::Transponder;
      linkedTransponder_ = item;
      break;
    case ListKind::Cas:
      linkKind_ = LinkKind::Cas;
      // The bottom lists store the clicked row number, not the row's item; the upper two store the
      // item.
      linkedCas_ = row;
      break;
    case ListKind::Networks:
      linkKind_ = LinkKind::Network;
      linkedNetwork_ = row;
      break;
    case ListKind::TvFavourites:
      linkKind_ = LinkKind::TvFavourite;
      linkedTvGroup_ = row;
      break;
    case ListKind::RadioFavourites:
      linkKind_ = LinkKind::RadioFavourite;
      linkedRadioGroup_ = row;
      break;
    case ListKind::Tv:
    case ListKind::Radio:
      return;  // the channel lists relate nothing
  }
  ShowRelated();
}

void CDabraView::ShowRelated() {
  // The item starts at 0 and is filled from the value stored for the current link kind.
  vrx::dblists::Click click{linkKind_, 0};
  switch (linkKind_) {
    case LinkKind::None:
      // Nothing has been clicked since the last refresh, so there is no relation to show.
      return;
    case LinkKind::Satellite:
      click.item = linkedSatellite_;
      break;
    case LinkKind::Transponder:
      click.item = linkedTransponder_;
      break;
    case LinkKind::Cas:
      click.item = linkedCas_;
      break;
    case LinkKind::Network:
      click.item = linkedNetwork_;
      break;
    case LinkKind::TvFavourite:
      click.item = linkedTvGroup_;
      break;
    case LinkKind::RadioFavourite:
      click.item = linkedRadioGroup_;
      break;
  }
  const vrx::dblists::Relation relation = vrx::dblists::related(click);
  const auto key = ColourKeyNamed(relation.colourKey);
  // A relation naming no known colour key leaves every list as it was.
  if (!key) return;
  const ColourValue colour = Colour(*key);
  // Each half applies only when the relation says it was processed, so a click that relates no
  // transponders leaves their marks untouched.
  if (relation.transpondersProcessed) {
    CColourListCtrl& transponders = List(ListKind::Transponders);
    transponders.SetHighlightColour(colour);
    transponders.Model().MarkRelated(relation.transponders);
    ScrollToFirstRelated(transponders, relation.transponders);
  }
  if (relation.channelsProcessed) {
    for (ListKind kind : {ListKind::Tv, ListKind::Radio}) List(kind).SetHighlightColour(colour);
    MarkChannelLists(relation);
  }
}

void CDabraView::MarkChannelLists(const vrx::dblists::Relation& relation) {
  for (ListKind kind : {ListKind::Tv, ListKind::Radio}) {
    CColourListCtrl& list = List(kind);
    // TV and radio take their own marks but share the relation's filter kind and suffix.
    const std::vector<bool>& marks = kind == ListKind::Tv ? relation.tv : relation.radio;
    list.filterKind = relation.filterKind;
    // Names are in the database's single-byte character set.
    list.FilterSuffix = QString::fromLatin1(relation.filterSuffix.data(), qsizetype(relation.filterSuffix.size()));
    list.Model().MarkRelated(marks);
    ScrollToFirstRelated(list, marks);
  }
}

void CDabraView::RefreshKeepingCurrent() {
  // One saved row for each list, indexed by kind as in lists_.
  std::array<int, std::tuple_size_v<decltype(lists_)>> current{};
  for (ListKind kind : kAllLists) current[size_t(kind)] = List(kind).CurrentRow();
  RefreshAll();
  for (ListKind kind : kAllLists) {
    CColourListCtrl& list = List(kind);
    const int row = current[size_t(kind)];
    // A row is restored only if the refilled list still has it and shows it; the current index
    // moves without changing the selection.
    if (row < 0 || row >= list.Model().rowCount() || !list.ViewIndex(row).isValid()) continue;
    list.selectionModel()->setCurrentIndex(list.ViewIndex(row), QItemSelectionModel::NoUpdate);
  }
}

void CDabraView::OnResetDatabase() {
  // The database is reset before the refill so the lists show the factory data. The document is
  // then marked modified, because the reset database is not yet saved.
  document_.ResetDatabase();
  RefreshAll();
  document_.SetModifiedFlag(true);
}

void CDabraView::OnColourConfiguration() {
  CColourConfigDlg dialog(this);
  for (const ColourSetting& setting : kColourSettings) dialog.SetColour(setting.key, Colour(setting.key));
  // A cancelled dialog changes nothing; on accept all six colours are written, whether changed or
  // not.
  if (runDialog_(dialog) != QDialog::Accepted) return;
  for (const ColourSetting& setting : kColourSettings) WriteColour(profile_, setting.key, dialog.Colour(setting.key));
  for (ListKind kind : kAllLists) {
    // The lists take their colours anew from the profile and redraw every row.
    List(kind).SetColours(Colour(ColourKeyOf(kind)));
    List(kind).Model().RedrawAll();
  }
}

// Read from the profile on every call, so a colour written by the dialog shows at once.
ColourValue CDabraView::Colour(ColourKey key) const { return ReadColour(profile_, key); }

ColourKey CDabraView::ColourKeyOf(ListKind kind) const {
  switch (kind) {
    case ListKind::Satellites:
      return ColourKey::Sat;
    case ListKind::Transponders:
      return ColourKey::Tp;
    case ListKind::Tv:
    case ListKind::Radio:
      return ColourKey::Ch;
    case ListKind::Networks:
      return ColourKey::Network;
    case ListKind::Cas:
      return ColourKey::Cas;
    case ListKind::TvFavourites:
    case ListKind::RadioFavourites:
      return ColourKey::Favourite;
  }
  // Reached only for a value outside the enum; the channel colour is the fallback.
  return ColourKey::Ch;
}

int CDabraView::ColumnWidthFor(int clientWidth) const {
  // Example: a view 800 pixels wide with a 16-pixel scroll bar gives 200 − 16 − 25 = 159; one 640
  // wide gives 119, which is raised to 155.
  const int width = clientWidth / 4 - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - kColumnSlack;
  return std::max(width, kStartColumnWidth);
}

void CDabraView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The resizer places the lists first; the filter boxes then take the tops of those places, and
  // the lists are fitted to whole rows.
  resizer_.Resize();
  PlaceFilterBoxes();
  FitWholeRows();
  // Column widths follow the size only once OnInitialUpdate has finished.
  if (initialised_) ApplyColumnWidth();
}

// With Details the channel lists' names keep their starting width, so the
// number column beside them stays in view.
void CDabraView::ApplyColumnWidth() {
  const int width = ColumnWidthFor(this->width()) & 0xFFFF;
  for (ListKind kind : kAllLists) {
    // Only the TV and radio lists keep the start width, and only while Details is on.
    const bool table = details_ && (kind == ListKind::Tv || kind == ListKind::Radio);
    // The satellite and transponder lists' parts stand at their own widths.
    if (details_ && List(kind).Model().hasParts()) continue;
    List(kind).setColumnWidth(0, table ? kStartColumnWidth : width);
  }
}

}  // namespace dabra
