// The database view over a small database built through the engine: what a
// click relates, the satellite heading, the keyboard wrap and the resizing.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_engine/test_support/engine_fixture.h"
#include "platform/profile.h"

namespace {

using namespace vrx;  // the engine's operations by their names

using dabra::CColourListCtrl;
using dabra::ColourKey;
using dabra::ColourValue;
using dabra::FilterKind;
using dabra::LinkKind;
using dabra::ListKind;

// The fixture has two satellites (West in slot 0, East in slot 1), three transponders and five
// channels. It marks network, CA and favourite links onto chosen channel slots, so each kind of
// click has a known set of related rows.
class ViewTest : public vrx::test::BlankEngineTest {
 protected:
  void SetUp() override {
    BlankEngineTest::SetUp();
    west = addSatellite(3300, "West");
    east = addSatellite(192, "East");
    westTp = addTransponder(west, 11000000);
    eastTp = addTransponder(east, 12000000);
    eastTp2 = addTransponder(east, 12100000, 0);
    // TV slots 0..2, radio slots 3..4.
    addTv(west, westTp, "TvWest", 1);
    addTv(east, eastTp, "TvEast", 2);
    addTv(east, eastTp2, "TvEast2", 3);
    addRadio(east, eastTp, "RadioEast", 4);
    addRadio(west, westTp, "RadioWest", 5);
    net = VRX_FindOrAddNetwork("Net A");
    // The network goes to TvEast (slot 1) and RadioWest (slot 4), one channel of each kind.
    VRX_SetChannelNetwork(1, net);
    VRX_SetChannelNetwork(4, net);
    // The CA system goes only to TvEast2, slot 2.
    VRX_SetChannelCas(2, vrx::defaults::kCasSystems[3].bit);
    VRX_SetChannelFavourites(0, 1 << 2);  // TV group 2
    VRX_SetChannelFavourites(3, 1 << 2);  // radio group 2
    // OnInitialUpdate fills the lists from the engine; the first test checks that it also marks
    // the document modified.
    view = std::make_unique<dabra::CDabraView>(document, profile);
    view->OnInitialUpdate();
  }

  CColourListCtrl& list(ListKind kind) { return view->List(kind); }

  // Per row: true when the row is related (its related flag is clear).
  std::vector<bool> related(ListKind kind) {
    std::vector<bool> out;
    // RelatedBit is set for unrelated rows, so it is negated here.
    for (int row = 0; row < list(kind).Model().rowCount(); ++row) out.push_back(!list(kind).Model().RelatedBit(row));
    return out;
  }

  // Expected colours are each key's default value.
  ColourValue colour(ColourKey key) { return dabra::SettingOf(key).defaultValue; }

  // The document and the in-memory profile are declared before the view, so they outlive it.
  dabra::CDabraDoc document;
  platform::MemoryProfile profile;
  std::unique_ptr<dabra::CDabraView> view;
  int west = 0, east = 0, westTp = 0, eastTp = 0, eastTp2 = 0, net = 0;
};

TEST_F(ViewTest, TheFirstInitialUpdateMarksTheDocumentModifiedAndFillsTheLists) {
  EXPECT_TRUE(document.IsModified());
  EXPECT_TRUE(view->initialised());
  EXPECT_EQ(list(ListKind::Satellites).Model().rowCount(), 2);
  EXPECT_EQ(list(ListKind::Tv).Model().rowCount(), 3);
  EXPECT_EQ(list(ListKind::Radio).Model().rowCount(), 2);
  EXPECT_EQ(list(ListKind::Satellites).Heading(), "Satellite [Default]");
  EXPECT_EQ(list(ListKind::Tv).IsTvList, 1);
  EXPECT_EQ(list(ListKind::TvFavourites).IsTvList, 1);
  EXPECT_EQ(list(ListKind::Radio).IsTvList, 0);
  // The satellite list selects one row at a time; the channel lists allow extended selection.
  EXPECT_EQ(list(ListKind::Satellites).selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(list(ListKind::Tv).selectionMode(), QAbstractItemView::ExtendedSelection);
  // A later update leaves the modified flag to the document.
  document.SetModifiedFlag(false);
  view->OnInitialUpdate();
  EXPECT_FALSE(document.IsModified());
}

TEST_F(ViewTest, AClickMarksTheRelatedRowsOfEachKind) {
  const struct {
    ListKind clicked;
    int row;
    LinkKind kind;
    std::vector<bool> tv, radio;
    ColourKey colour;
    FilterKind filter;
    QString suffix;
  } cases[] = {
      {ListKind::Satellites,
       1,
       LinkKind::Satellite,
       {false, true, true},
       {true, false},
       ColourKey::Sat,
       FilterKind::None,
       ""},
      {ListKind::Transponders,
       1,
       LinkKind::Transponder,
       {false, true, false},
       {true, false},
       ColourKey::Tp,
       FilterKind::None,
       ""},
      {ListKind::Cas,
       3,
       LinkKind::Cas,
       {false, false, true},
       {false, false},
       ColourKey::Cas,
       FilterKind::Cas,
       QString(" [%1]").arg(vrx::defaults::kCasSystems[3].name)},
      {ListKind::Networks,
       1,
       LinkKind::Network,
       {false, true, false},
       {false, true},
       ColourKey::Network,
       FilterKind::Network,
       " [Net A]"},
      // A favourite group holds channels of its own kind only.
      {ListKind::TvFavourites,
       2,
       LinkKind::TvFavourite,
       {true, false, false},
       {false, false},
       ColourKey::Favourite,
       FilterKind::TvFavourite,
       QString(" [%1]").arg(QString::fromLatin1(vrx::favouriteGroupName(1, 2)))},
      {ListKind::RadioFavourites,
       2,
       LinkKind::RadioFavourite,
       {false, false, false},
       {true, false},
       ColourKey::Favourite,
       FilterKind::RadioFavourite,
       QString(" [%1]").arg(QString::fromLatin1(vrx::favouriteGroupName(0, 2)))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.clicked));
    // RefreshAll clears the previous case's click, so each case starts with no link.
    view->RefreshAll();
    view->OnRowClicked(c.clicked, c.row);
    EXPECT_EQ(view->linkKind(), c.kind);
    EXPECT_EQ(related(ListKind::Tv), c.tv);
    EXPECT_EQ(related(ListKind::Radio), c.radio);
    for (ListKind channels : {ListKind::Tv, ListKind::Radio}) {
      // The channel lists take the clicked kind's highlight colour, while their normal colour
      // stays the channel colour.
      EXPECT_EQ(list(channels).HighlightColour(), colour(c.colour));
      EXPECT_EQ(list(channels).NormalColour(), colour(ColourKey::Ch));
      // Satellite and transponder clicks set no filter and leave the suffix empty; the other kinds
      // filter and append the bracketed name.
      EXPECT_EQ(list(channels).filterKind, c.filter);
      EXPECT_EQ(list(channels).FilterSuffix, c.suffix);
    }
  }
}

TEST_F(ViewTest, ASatelliteMarksItsTranspondersAndALaterNetworkClickLeavesThem) {
  view->OnRowClicked(ListKind::Satellites, 1);  // East
  EXPECT_EQ(related(ListKind::Transponders), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(list(ListKind::Transponders).HighlightColour(), colour(ColourKey::Sat));
  view->OnRowClicked(ListKind::Networks, 1);
  // A network click changes only the channel lists; the transponder marks and colour stay from the
  // satellite click.
  EXPECT_EQ(related(ListKind::Transponders), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(list(ListKind::Transponders).HighlightColour(), colour(ColourKey::Sat));
  EXPECT_EQ(list(ListKind::Tv).HighlightColour(), colour(ColourKey::Network));
}

TEST_F(ViewTest, ChannelClicksAndClicksOutsideTheRowsChangeNothing) {
  view->OnRowClicked(ListKind::Satellites, 0);
  const auto tv = related(ListKind::Tv);
  view->OnRowClicked(ListKind::Tv, 1);
  // Row -1 stands for a click outside the rows.
  view->OnRowClicked(ListKind::Networks, -1);
  EXPECT_EQ(view->linkKind(), LinkKind::Satellite);
  EXPECT_EQ(related(ListKind::Tv), tv);
}

TEST_F(ViewTest, ARefreshForgetsTheClickAndItsColours) {
  view->OnRowClicked(ListKind::Networks, 1);
  view->RefreshAll();
  EXPECT_EQ(view->linkKind(), LinkKind::None);
  EXPECT_EQ(related(ListKind::Tv), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(list(ListKind::Tv).HighlightColour(), colour(ColourKey::Ch));
  EXPECT_EQ(list(ListKind::Tv).filterKind, FilterKind::None);
  EXPECT_TRUE(list(ListKind::Tv).FilterSuffix.isEmpty());
}

QStringList Texts(const CColourListCtrl& list) {
  QStringList out;
  // Collects the display text of each row of the single column.
  for (int row = 0; row < list.Model().rowCount(); ++row) out << list.Model().index(row).data().toString();
  return out;
}

TEST_F(ViewTest, TheSatelliteHeadingSwitchesTheOrderUntilTheNextRefresh) {
  CColourListCtrl& satellites = list(ListKind::Satellites);
  const QStringList slotOrder = Texts(satellites);
  document.SetModifiedFlag(false);

  emit satellites.header()->sectionClicked(0);
  EXPECT_EQ(satellites.Heading(), "Satellite [Position]");
  EXPECT_TRUE(view->satelliteOrderFlag());
  EXPECT_EQ(VRX_GetSatSortMode(), 1);
  // In orbit order East at 19.2 E comes before West at 30.0 W, the reverse of the slot order.
  EXPECT_EQ(Texts(satellites), (QStringList{"East [19.2 E]", "West [30.0 W]"}));
  EXPECT_FALSE(document.IsModified());

  emit satellites.header()->sectionClicked(0);
  EXPECT_EQ(satellites.Heading(), "Satellite [Default]");
  EXPECT_EQ(Texts(satellites), slotOrder);

  emit satellites.header()->sectionClicked(0);
  // A refresh returns both the heading and the engine's sort mode to the default.
  view->RefreshAll();
  EXPECT_EQ(satellites.Heading(), "Satellite [Default]");
  EXPECT_FALSE(view->satelliteOrderFlag());
  EXPECT_EQ(VRX_GetSatSortMode(), 0);
  EXPECT_EQ(Texts(satellites), slotOrder);
}

// In the orbit order a click relates the satellite shown, not the slot at
// that row number.
TEST_F(ViewTest, AClickInTheOrbitOrderRelatesTheSatelliteShown) {
  view->ToggleSatelliteOrder();
  view->OnRowClicked(ListKind::Satellites, 0);  // East, slot 1
  EXPECT_EQ(related(ListKind::Tv), (std::vector<bool>{false, true, true}));
}

TEST_F(ViewTest, ArrowAndPageKeysWrapAtTheEndsOfAList) {
  // The view is shown so that the list can take focus and receive the keys.
  view->show();
  CColourListCtrl& tv = list(ListKind::Tv);
  tv.setFocus();
  const struct {
    int from;
    Qt::Key key;
    int to;
  } cases[] = {{2, Qt::Key_Down, 0},   {2, Qt::Key_PageDown, 0}, {0, Qt::Key_Up, 2},
               {0, Qt::Key_PageUp, 2}, {0, Qt::Key_Down, 1},     {2, Qt::Key_Up, 1}};
  for (const auto& c : cases) {
    tv.setCurrentIndex(tv.Model().index(c.from));
    QTest::keyClick(&tv, c.key);
    EXPECT_EQ(tv.currentIndex().row(), c.to) << c.from << " key " << c.key;
  }
}

TEST_F(ViewTest, F2EditsNamesWhereNamesAreEdited) {
  view->show();
  for (ListKind kind : {ListKind::Networks, ListKind::Satellites}) {
    CColourListCtrl& target = list(kind);
    target.setFocus();
    target.setCurrentIndex(target.Model().index(0));
    QTest::keyClick(&target, Qt::Key_F2);
    // An editor counts as open when a widget sits at row 0's index.
    EXPECT_EQ(target.indexWidget(target.Model().index(0)) != nullptr, kind == ListKind::Networks) << int(kind);
  }
}

int ColumnWidth(const CColourListCtrl& list) { return list.columnWidth(0); }

TEST_F(ViewTest, ResizingScalesTheListsAndWidensTheirColumnsWhileInitialised) {
  view->show();  // a hidden window gets its resize events only when shown
  const QSize form = view->FormSize();
  const QRect tvPlace = list(ListKind::Tv).geometry();
  view->resize(form.width() * 2, form.height() * 2);
  // Doubling the form doubles the list's left edge and width, allowing 1 pixel for rounding.
  EXPECT_NEAR(list(ListKind::Tv).geometry().left(), tvPlace.left() * 2, 1);
  EXPECT_NEAR(list(ListKind::Tv).geometry().width(), tvPlace.width() * 2, 1);
  // Every list's column takes the width ColumnWidthFor gives for the window's width.
  const int wide = view->ColumnWidthFor(form.width() * 2);
  EXPECT_GT(wide, 155);
  for (ListKind kind : {ListKind::Satellites, ListKind::Cas, ListKind::RadioFavourites})
    EXPECT_EQ(ColumnWidth(list(kind)), wide);

  // Never narrower than the starting width.
  view->resize(300, 200);
  // 155 is the starting width, and the column never goes below it.
  EXPECT_EQ(ColumnWidth(list(ListKind::Tv)), 155);

  // After a refresh by a database command the widths stay until the next
  // New or Open.
  view->OnResetDatabase();
  // After a database reset the view is no longer initialised, and the resize below does not widen
  // the columns.
  EXPECT_FALSE(view->initialised());
  view->resize(form.width() * 2, form.height() * 2);
  EXPECT_EQ(ColumnWidth(list(ListKind::Tv)), 155);
  view->OnInitialUpdate();
  // The extra 8 pixels make the size differ from the current one, so Qt delivers a resize event.
  view->resize(form.width() * 2 + 8, form.height() * 2);
  EXPECT_EQ(ColumnWidth(list(ListKind::Tv)), view->ColumnWidthFor(form.width() * 2 + 8));
}

TEST_F(ViewTest, ResetDatabaseLeavesTheFactoryDatabaseMarkedModified) {
  document.SetModifiedFlag(false);
  view->OnResetDatabase();
  EXPECT_TRUE(document.IsModified());
  // The factory database has no TV channels but more satellites than the fixture's two.
  EXPECT_EQ(list(ListKind::Tv).Model().rowCount(), 0);
  EXPECT_GT(list(ListKind::Satellites).Model().rowCount(), 2);
}

}  // namespace
