// The eight list models over a small database built through the engine:
// Qt's model checks, the row texts and pictures, and what editing passes on.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPixmap>
#include <QSignalSpy>
#include <memory>

#include "db_editor/pictures.h"
#include "db_editor/record_list_model.h"
#include "db_engine/test_support/engine_fixture.h"

namespace {

using namespace vrx;  // the engine's operations by their names

using dabra::ListKind;
using dabra::RecordListModel;

constexpr ListKind kAllKinds[] = {ListKind::Satellites,   ListKind::Transponders,   ListKind::Tv,
                                  ListKind::Radio,        ListKind::Networks,       ListKind::Cas,
                                  ListKind::TvFavourites, ListKind::RadioFavourites};

// Each test starts from a blank engine that SetUp fills with two satellites, one transponder on
// each, four TV channels and one radio channel. The expected rows and item data in later tests
// follow this order.
class ListModelsTest : public vrx::test::BlankEngineTest {
 protected:
  void SetUp() override {
    BlankEngineTest::SetUp();
    west = addSatellite(3300, "West");  // 30.0 W
    east = addSatellite(192, "East");   // 19.2 E
    // Frequency, a polarity flag and the symbol rate. The Transponders case expects 10999000 with
    // 0 to show as "10999 V 22000", and 12000000 with 1 as "12000 H 27500".
    westTp = addTransponder(west, 10999000, 0, 22000);
    eastTp = addTransponder(east, 12000000, 1, 27500);
    // Channel slots 0..3 TV, 4 radio.
    addTv(west, westTp, "TvWest", 1);
    addTv(east, eastTp, "TvEast", 2);
    addTv(east, eastTp, "TvEast2", 3);
    addTv(east, eastTp,
          "Z\xDC"
          "rich",
          5);  // names are Latin-1 in the database
    addRadio(east, eastTp, "RadioEast", 4);
  }

  // Reads each row through the default display role, so the text is what a view would show.
  static QStringList Texts(const RecordListModel& model) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) out << model.index(row).data().toString();
    return out;
  }

  // Engine ids returned by SetUp, reused as the expected item data of the Transponders case.
  int west = 0, east = 0, westTp = 0, eastTp = 0;
};

// The tester watches every signal the model emits and fails at once on an inconsistent one, so
// each kind goes through Refill, MarkRelated, Clear and a second Refill under its watch.
TEST_F(ListModelsTest, EveryListPassesQtsModelChecksThroughARefill) {
  for (ListKind kind : kAllKinds) {
    RecordListModel model(kind);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.Refill();
    // One false per row, so the vector's length matches the current row count.
    model.MarkRelated(std::vector<bool>(size_t(model.rowCount()), false));
    model.Clear();
    model.Refill();
    // The second Refill must bring the rows back. Every kind has rows here, even the Networks, Cas
    // and favourite lists that SetUp never adds to.
    EXPECT_GT(model.rowCount(), 0) << int(kind);
  }
}

TEST_F(ListModelsTest, RowsShowTheirRecordsFromTheEngine) {
  const struct {
    ListKind kind;
    QStringList texts;
    std::vector<int32_t> items;
  } cases[] = {
      {ListKind::Satellites, {"West [30.0 W]", "East [19.2 E]"}, {0, 1}},
      {ListKind::Transponders, {"10999 V 22000 [West]", "12000 H 27500 [East]"}, {westTp, eastTp}},
      {ListKind::Tv, {"TvWest", "TvEast", "TvEast2", QString::fromUtf8("Z\u00DCrich")}, {0, 1, 2, 3}},
      {ListKind::Radio, {"RadioEast"}, {4}},
      {ListKind::Networks, {"None"}, {0}},
  };
  // For each kind, both the shown texts and the item data of every row are compared, and ItemData
  // must agree with the value under ItemDataRole.
  for (const auto& c : cases) {
    RecordListModel model(c.kind);
    model.Refill();
    EXPECT_EQ(Texts(model), c.texts) << int(c.kind);
    std::vector<int32_t> items;
    for (int row = 0; row < model.rowCount(); ++row) {
      items.push_back(model.ItemData(row));
      EXPECT_EQ(model.index(row).data(RecordListModel::ItemDataRole).toInt(), model.ItemData(row));
    }
    EXPECT_EQ(items, c.items) << int(c.kind);
  }
  // Cas and the favourite groups are checked by count only: 11 and 8 rows exist with no record
  // added.
  RecordListModel cas(ListKind::Cas);
  cas.Refill();
  EXPECT_EQ(cas.rowCount(), 11);
  RecordListModel groups(ListKind::TvFavourites);
  groups.Refill();
  EXPECT_EQ(groups.rowCount(), 8);
}

// The text follows the engine without a refill: the model keeps no copy.
TEST_F(ListModelsTest, TextsAreReadAtEachRequest) {
  RecordListModel model(ListKind::Tv);
  model.Refill();
  // Renames channel 1 in the engine itself. The model was refilled before this, yet must show the
  // new name on the next request.
  VRX_SetChannelNamePids(1, "Renamed", 100, 101, 100);
  EXPECT_EQ(model.index(1).data().toString(), "Renamed");
}

// The expected icon is skip + 2 × lock + 4 × scrambled. For example, skip with scrambled gives 1 +
// 4 = 5.
TEST_F(ListModelsTest, ChannelPicturesFollowSkipLockAndScrambling) {
  const struct {
    bool skip, lock, scrambled;
    int icon;
  } cases[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2}, {true, true, false, 3},
               {false, false, true, 4},  {true, false, true, 5},  {false, true, true, 6},  {true, true, true, 7}};
  RecordListModel model(ListKind::Tv);
  model.Refill();
  for (const auto& c : cases) {
    VRX_SetChannelSkip(0, c.skip);
    VRX_SetChannelLock(0, c.lock);
    VRX_SetChannelScrambled(0, c.scrambled);
    // Channel 0's flags change before each read, so the picture is worked out at each request.
    const QPixmap shown = model.index(0).data(Qt::DecorationRole).value<QPixmap>();
    // Every channel picture is 27 by 15 pixels, whatever the flags.
    EXPECT_EQ(shown.size(), QSize(27, 15));
    EXPECT_EQ(shown.toImage(), dabra::DrawChannelPicture(c.icon).toImage()) << c.icon;
  }
  // Different mixes look different.
  EXPECT_NE(dabra::DrawChannelPicture(3).toImage(), dabra::DrawChannelPicture(5).toImage());
}

TEST_F(ListModelsTest, TheBallMarksRecordsWithServices) {
  // This transponder has no channels and shows at row 1, so it gets the blank picture while row 0
  // gets the ball.
  addTransponder(west, 11500000);  // a transponder without channels
  RecordListModel transponders(ListKind::Transponders);
  transponders.Refill();
  const QImage ball = dabra::DrawBallPicture(1).toImage();
  const QImage blank = dabra::DrawBallPicture(0).toImage();
  ASSERT_EQ(transponders.rowCount(), 3);
  EXPECT_EQ(transponders.index(0).data(Qt::DecorationRole).value<QPixmap>().toImage(), ball);
  EXPECT_EQ(transponders.index(1).data(Qt::DecorationRole).value<QPixmap>().toImage(), blank);
  RecordListModel networks(ListKind::Networks);
  networks.Refill();
  // Network rows return no decoration at all, not even a blank picture.
  EXPECT_FALSE(networks.index(0).data(Qt::DecorationRole).isValid());
}

TEST_F(ListModelsTest, RelatedRowsTakeTheHighlightColourAndAutomaticLeavesTheDefault) {
  RecordListModel model(ListKind::Tv);
  model.Refill();
  model.SetHighlightColour(dabra::ColourRef(255, 0, 0));
  // With the automatic normal colour, unrelated rows return no foreground value and the view's
  // default applies.
  model.SetNormalColour(dabra::kAutomatic);
  model.MarkRelated({true, false, true});
  EXPECT_EQ(model.index(0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_FALSE(model.index(1).data(Qt::ForegroundRole).isValid());
  EXPECT_TRUE(model.RelatedBit(1));
  EXPECT_FALSE(model.RelatedBit(0));
}

TEST_F(ListModelsTest, OnlyNamesOfNetworksAndFavouriteGroupsAreEditedAndPassedOn) {
  for (ListKind kind : kAllKinds) {
    RecordListModel model(kind);
    model.Refill();
    // Counts renameRequested: one emission for the editable kinds and none for the rest.
    QSignalSpy renames(&model, &RecordListModel::renameRequested);
    const bool editable =
        kind == ListKind::Networks || kind == ListKind::TvFavourites || kind == ListKind::RadioFavourites;
    EXPECT_EQ(bool(model.flags(model.index(0)) & Qt::ItemIsEditable), editable) << int(kind);
    model.setData(model.index(0), "New name", Qt::EditRole);
    EXPECT_EQ(renames.count(), editable ? 1 : 0) << int(kind);
    // The record itself is renamed by the list commands, not by the model.
    if (kind == ListKind::Networks) {
      // The row still reads "None" after setData, because the model only passes the request on.
      EXPECT_EQ(model.index(0).data().toString(), "None");
    }
  }
}

}  // namespace
