// The filter boxes and the Details view of the database editor: what the
// lists show, that commands, drags and memberships on a filtered or sorted
// list act on exactly the channels shown, and that neither changes the
// document.
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include "db_editor/channel_drag.h"
#include "db_editor/commands.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/edit_dialogs.h"
#include "db_editor/list_command_ids.h"
#include "db_editor/list_commands.h"
#include "db_editor/list_menus.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/test_support/engine_fixture.h"
#include "gui_common/filter_box.h"
#include "loader/profile_keys.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"

namespace {

using namespace vrx;

namespace cmd = dabra::cmd;
using dabra::CColourListCtrl;
using dabra::ListKind;

class FilterDetailsTest : public vrx::test::WestEastTest {
 protected:
  void SetUp() override {
    WestEastTest::SetUp();  // TV slots 0..2, radio slots 3..4
    addTv(east, eastTp, "Sport East", 10);  // slot 5
    addTv(west, westTp, "News", 20);        // slot 6
    Open();
  }

  void Open() {
    frame = std::make_unique<dabra::CMainFrame>(document, profile, prompter);
    frame->setDialogRunner([this](QDialog& dialog) {
      if (!fill || !fill(dialog)) return int(QDialog::Rejected);
      dialog.accept();
      return dialog.result();
    });
    frame->view().OnInitialUpdate();
    frame->history().Clear();
    document.SetModifiedFlag(false);
  }

  CColourListCtrl& list(ListKind kind) { return frame->view().List(kind); }
  // What the list shows, top to bottom, in one column.
  QStringList shown(ListKind kind, int column = 0) {
    QStringList out;
    const QAbstractItemModel* model = list(kind).model();
    for (int row = 0; row < model->rowCount(); ++row) out << model->index(row, column).data().toString();
    return out;
  }
  // Selects rows as the view shows them.
  void selectShown(ListKind kind, std::initializer_list<int> rows) {
    CColourListCtrl& l = list(kind);
    l.clearSelection();
    for (int row : rows)
      l.selectionModel()->select(l.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  void type(ListKind kind, const QString& text) {
    frame->view().SetFilter(kind, text);
  }
  QString countPane() {
    auto* pane = frame->findChild<QLabel*>("FilterCountPane");
    return pane && pane->isVisible() ? pane->text() : QString();
  }
  static std::vector<std::string> TvNamesInSlotOrder() {
    std::vector<std::string> out;
    for (int ch = 0; ch < VRX_GetChannelCount(); ++ch)
      if (VRX_IsChannelUsed(ch) && VRX_IsTvChannel(ch)) out.push_back(VRX_GetChannelName(ch));
    return out;
  }

  dabra::CDabraDoc document;
  platform::MemoryProfile profile;
  platform::ScriptedPrompter prompter;
  std::unique_ptr<dabra::CMainFrame> frame;
  std::function<bool(QDialog&)> fill;
};

TEST_F(FilterDetailsTest, TypingShowsTheMatchingRowsCountsThemAndChangesNothing) {
  frame->show();
  const std::vector<uint8_t> before = vrx::test::savedImage();
  const struct {
    const char* typed;
    QStringList rows;
    QString count;
  } cases[] = {
      {"east", {"TvEast", "TvEast2", "Sport East"}, "3 of 5 channels"},
      {"EAST2", {"TvEast2"}, "1 of 5 channels"},
      {"3", {"TvEast2"}, "1 of 5 channels"},  // the service id
      {"12000", {"TvEast", "TvEast2", "Sport East"}, "3 of 5 channels"},  // the frequency in MHz
      {"zdf", {}, "0 of 5 channels"},
      {"", {"TvWest", "TvEast", "TvEast2", "Sport East", "News"}, ""},
  };
  for (const auto& c : cases) {
    type(ListKind::Tv, c.typed);
    EXPECT_EQ(shown(ListKind::Tv), c.rows) << c.typed;
    EXPECT_EQ(countPane(), c.count) << c.typed;
  }
  EXPECT_FALSE(document.IsModified());
  EXPECT_TRUE(vrx::test::savedImage() == before);
  EXPECT_FALSE(frame->Command(cmd::ID_EDIT_UNDO)->isEnabled());

  // A character no name can hold finds nothing and says why.
  type(ListKind::Radio, QString::fromUtf8("\u20AC"));
  EXPECT_TRUE(shown(ListKind::Radio).isEmpty());
  EXPECT_TRUE(frame->statusBar()->currentMessage().contains(QString::fromUtf8("\u20AC")));
  type(ListKind::Radio, "");
}

// Ctrl+F opens the box of the list that has the focus (the TV list's when
// no channel list has it); Esc empties and closes it and the list takes the
// keyboard back, showing every row.
TEST_F(FilterDetailsTest, CtrlFOpensTheFocusedListsBoxAndEscClosesIt) {
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  const QRect radioPlace = list(ListKind::Radio).geometry();
  QAction* filter = frame->Command(cmd::ID_FILTER_CHANNELS);
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->shortcut(), QKeySequence("Ctrl+F"));
  list(ListKind::Radio).setFocus();
  filter->trigger();
  auto* radioBox = frame->view().FilterBox(ListKind::Radio);
  ASSERT_TRUE(radioBox->isVisible());
  EXPECT_TRUE(radioBox->hasFocus());
  EXPECT_FALSE(frame->view().FilterBox(ListKind::Tv)->isVisible());
  // The box takes the top of the list's place.
  EXPECT_EQ(radioBox->geometry().top(), radioPlace.top());
  EXPECT_GE(list(ListKind::Radio).geometry().top(), radioBox->geometry().bottom());
  QTest::keyClicks(radioBox, "west");
  EXPECT_EQ(shown(ListKind::Radio), QStringList({"RadioWest"}));
  QTest::keyClick(radioBox, Qt::Key_Escape);
  EXPECT_FALSE(radioBox->isVisible());
  EXPECT_TRUE(list(ListKind::Radio).hasFocus());
  EXPECT_EQ(shown(ListKind::Radio), QStringList({"RadioEast", "RadioWest"}));
  EXPECT_EQ(list(ListKind::Radio).geometry(), radioPlace);
  EXPECT_EQ(countPane(), "");

  list(ListKind::Satellites).setFocus();
  filter->trigger();
  EXPECT_TRUE(frame->view().FilterBox(ListKind::Tv)->hasFocus());
}

// Each command on a filtered list: the rows chosen are rows of the view,
// the channels changed are the ones those rows show, and the view passes
// the model tester throughout.
TEST_F(FilterDetailsTest, CommandsOnAFilteredListActOnTheChannelsShown) {
  frame->show();
  CColourListCtrl& tv = list(ListKind::Tv);
  type(ListKind::Tv, "east");
  ASSERT_EQ(shown(ListKind::Tv), QStringList({"TvEast", "TvEast2", "Sport East"}));
  QAbstractItemModelTester tester(tv.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

  // Lock: the second row shown is TvEast2 (slot 2), not the list's second
  // row (TvEast).
  selectShown(ListKind::Tv, {1});
  frame->listCommands().OnListCommand(cmd::ID_LOCK, 1, 1);
  EXPECT_TRUE(VRX_IsChannelLocked(2));
  EXPECT_FALSE(VRX_IsChannelLocked(1));

  // Favourite membership: the rows shown join the group clicked.
  frame->view().OnRowClicked(ListKind::TvFavourites, 0);
  selectShown(ListKind::Tv, {0, 2});
  frame->listCommands().OnListCommand(cmd::ID_ADD_TO_FAV, 0, 1);
  EXPECT_EQ(VRX_GetChannelFavourites(1) & 1, 1);
  EXPECT_EQ(VRX_GetChannelFavourites(5) & 1, 1);
  EXPECT_EQ(VRX_GetChannelFavourites(2) & 1, 0);
  EXPECT_EQ(VRX_GetChannelFavourites(0) & 1, 0);

  // Edit through the context menu on the third row shown.
  frame->listMenus().setMenuRunner([](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* action : menu.findChildren<QAction*>())
      if (dabra::CListMenus::CommandOf(action) == cmd::ID_EDIT_CHANNEL) return action;
    return nullptr;
  });
  fill = [](QDialog& dialog) {
    dialog.findChild<QLineEdit*>("EditChannelName")->setText("Sport East HD");
    return true;
  };
  frame->listMenus().OnContextMenu(tv, tv.visualRect(tv.model()->index(2, 0)).center());
  EXPECT_EQ(VRX_GetChannelName(5), "Sport East HD");
  EXPECT_EQ(VRX_GetChannelName(2), "TvEast2");

  // A drag: the shown row moves before the shown row it is dropped on.
  selectShown(ListKind::Tv, {1});
  frame->channelDrag().MoveSelectedTo(tv, tv.ModelRow(tv.model()->index(0, 0)));
  EXPECT_EQ(shown(ListKind::Tv), QStringList({"TvEast2", "TvEast", "Sport East HD"}));
  EXPECT_EQ(TvNamesInSlotOrder(), std::vector<std::string>({"TvWest", "TvEast2", "TvEast", "Sport East HD", "News"}));
  EXPECT_EQ(tv.SelectedRows(), std::vector<int>({1}));

  // Delete: only the rows shown and selected go.
  selectShown(ListKind::Tv, {0, 2});
  frame->listCommands().DeleteSelectedChannels(tv);
  EXPECT_EQ(shown(ListKind::Tv), QStringList({"TvEast"}));
  type(ListKind::Tv, "");
  EXPECT_EQ(shown(ListKind::Tv), QStringList({"TvWest", "TvEast", "News"}));
}

// Rows a filter hides are never selected: Select All and a command after it
// leave them alone.
TEST_F(FilterDetailsTest, HiddenRowsStayOutOfTheSelection) {
  CColourListCtrl& tv = list(ListKind::Tv);
  tv.selectAll();
  type(ListKind::Tv, "news");
  EXPECT_EQ(tv.SelectedRows(), std::vector<int>({4}));
  frame->listCommands().OnListCommand(cmd::ID_LOCK, 0, 1);
  type(ListKind::Tv, "");
  for (int ch : {0, 1, 2, 5}) EXPECT_FALSE(VRX_IsChannelLocked(ch)) << ch;
  EXPECT_TRUE(VRX_IsChannelLocked(6));
}

TEST_F(FilterDetailsTest, DetailsShowTheEnginesColumnsAndAreRemembered) {
  QAction* details = frame->Command(cmd::ID_VIEW_DETAILS);
  ASSERT_TRUE(details && details->isCheckable());
  EXPECT_FALSE(details->isChecked());
  EXPECT_EQ(list(ListKind::Tv).model()->columnCount(), 1);
  VRX_SetChannelLock(2, 1);
  VRX_SetChannelCas(2, 0x1);
  details->trigger();
  CColourListCtrl& tv = list(ListKind::Tv);
  QStringList headings;
  for (int visual = 0; visual < tv.header()->count(); ++visual)
    headings << tv.model()->headerData(tv.header()->logicalIndex(visual), Qt::Horizontal).toString();
  EXPECT_EQ(headings, QStringList({"No.", "TV Channels", "Satellite", "Frequency", "Symbol Rate", "Service ID",
                                   "Video PID", "Audio PID", "CA Systems", "Network", "Lock", "Skip", "Scrambled"}));
  QStringList row;
  for (int visual = 0; visual < tv.header()->count(); ++visual)
    row << tv.model()->index(2, tv.header()->logicalIndex(visual)).data().toString();
  EXPECT_EQ(row.mid(0, 8), QStringList({"3", "TvEast2", "East", "12000 H", "27500", "3", "100", "101"}));
  EXPECT_FALSE(row[8].isEmpty());
  EXPECT_EQ(row.mid(10), QStringList({"Yes", "", VRX_IsChannelScrambled(2) ? "Yes" : ""}));
  // The satellite and transponder lists show the parts of their rows as
  // columns.
  const auto rowOf = [](CColourListCtrl& shown, int r) {
    QStringList texts;
    for (int column = 0; column < shown.model()->columnCount(); ++column)
      texts << shown.model()->index(r, column).data().toString();
    return texts;
  };
  CColourListCtrl& satellites = list(ListKind::Satellites);
  const QStringList satelliteRows = [&] {
    QStringList rows;
    for (int r = 0; r < satellites.model()->rowCount(); ++r) rows << rowOf(satellites, r).join("|");
    return rows;
  }();
  EXPECT_TRUE(satelliteRows.contains("East|19.2 E")) << satelliteRows.join(", ").toStdString();
  EXPECT_TRUE(satelliteRows.contains("West|30.0 W")) << satelliteRows.join(", ").toStdString();
  EXPECT_EQ(satellites.model()->headerData(1, Qt::Horizontal).toString(), "Orbit");
  CColourListCtrl& transponders = list(ListKind::Transponders);
  ASSERT_EQ(transponders.model()->columnCount(), 4);
  QStringList transponderRows;
  for (int r = 0; r < transponders.model()->rowCount(); ++r) transponderRows << rowOf(transponders, r).join("|");
  EXPECT_TRUE(transponderRows.contains("12000|H|27500|East")) << transponderRows.join(", ").toStdString();
  EXPECT_EQ(profile.getInt(loader::kProfileSection, loader::kDetailsKey, 0), 1);
  EXPECT_FALSE(document.IsModified());

  frame.reset();
  Open();
  EXPECT_TRUE(frame->Command(cmd::ID_VIEW_DETAILS)->isChecked());
  EXPECT_EQ(list(ListKind::Radio).model()->columnCount(), dabra::RecordListModel::DetailColumns);
}

// A heading click sorts (again: reversed), "No." goes back to the receiver's
// order. Sorting changes no byte and leaves the document unmarked; moves
// wait for the receiver's order and say so.
TEST_F(FilterDetailsTest, HeadingsSortTheViewOnlyAndMovesWaitForTheReceiversOrder) {
  addTv(east, eastTp, "Ten", 100);
  frame->view().RefreshAll();
  frame->show();
  frame->Command(cmd::ID_VIEW_DETAILS)->trigger();
  CColourListCtrl& tv = list(ListKind::Tv);
  QAbstractItemModelTester tester(&tv.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  const std::vector<uint8_t> before = vrx::test::savedImage();
  const auto click = [&](int column) {
    QHeaderView* header = tv.header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  };
  const int serviceId = 1 + int(vrx::dblists::ChannelColumn::ServiceId);
  click(serviceId);
  EXPECT_EQ(shown(ListKind::Tv, serviceId), QStringList({"1", "2", "3", "10", "20", "100"}));  // as numbers
  QAbstractItemModelTester proxyTester(tv.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  click(serviceId);
  EXPECT_EQ(shown(ListKind::Tv, serviceId), QStringList({"100", "20", "10", "3", "2", "1"}));
  click(0);
  EXPECT_EQ(shown(ListKind::Tv), QStringList({"News", "Sport East", "Ten", "TvEast", "TvEast2", "TvWest"}));
  // The sorted view keeps the number first, at its width, also once the
  // view has taken its new model in.
  QApplication::processEvents();
  EXPECT_EQ(tv.header()->visualIndex(dabra::RecordListModel::NumberColumn), 0);
  EXPECT_GT(tv.columnWidth(dabra::RecordListModel::NumberColumn), 20);
  // The number column still tells the receiver's order.
  EXPECT_EQ(shown(ListKind::Tv, dabra::RecordListModel::NumberColumn), QStringList({"5", "4", "6", "2", "3", "1"}));

  // A filter on a sorted list keeps the sort.
  type(ListKind::Tv, "tv");
  EXPECT_EQ(shown(ListKind::Tv), QStringList({"TvEast", "TvEast2", "TvWest"}));

  selectShown(ListKind::Tv, {2});
  EXPECT_FALSE(frame->channelDrag().BeginDrag(tv, tv.viewport()->mapToGlobal(tv.visualRect(tv.model()->index(2, 0)).center())));
  for (const std::function<void()>& move : std::initializer_list<std::function<void()>>{
           [&] { frame->channelDrag().MoveSelectedTo(tv, 1); },
           [&] { frame->channelDrag().MoveSelectedBy(tv, -1); },
           [&] { frame->channelDrag().MoveSelectedBy(tv, 1); }}) {
    frame->statusBar()->clearMessage();
    move();
    EXPECT_EQ(frame->statusBar()->currentMessage(), dabra::kMoveNeedsReceiverOrder);
  }
  EXPECT_EQ(TvNamesInSlotOrder(), std::vector<std::string>({"TvWest", "TvEast", "TvEast2", "Sport East", "News", "Ten"}));
  EXPECT_TRUE(vrx::test::savedImage() == before);
  EXPECT_FALSE(document.IsModified());

  click(dabra::RecordListModel::NumberColumn);
  type(ListKind::Tv, "");
  EXPECT_EQ(shown(ListKind::Tv), QStringList({"TvWest", "TvEast", "TvEast2", "Sport East", "News", "Ten"}));
  EXPECT_TRUE(tv.inReceiverOrder());
  // Back in the receiver's order the view is the model itself again.
  EXPECT_EQ(tv.model(), &tv.Model());
  EXPECT_EQ(tv.SelectedRows(), std::vector<int>({0}));

  // Turning Details off returns to the receiver's order too.
  click(0);
  frame->Command(cmd::ID_VIEW_DETAILS)->trigger();
  EXPECT_TRUE(tv.inReceiverOrder());
  EXPECT_EQ(shown(ListKind::Tv), QStringList({"TvWest", "TvEast", "TvEast2", "Sport East", "News", "Ten"}));
}

// The favourite group lists filter by name too; renaming a group in place
// on a filtered list renames the group shown.
TEST_F(FilterDetailsTest, FavouriteGroupListsFilterByName) {
  frame->show();
  VRX_RenameFavouriteGroup(kFavouriteKindTv, 3, "Kids");
  frame->view().RefreshAll();
  type(ListKind::TvFavourites, "kid");
  CColourListCtrl& groups = list(ListKind::TvFavourites);
  ASSERT_EQ(shown(ListKind::TvFavourites), QStringList({"Kids"}));
  EXPECT_EQ(countPane(), "1 of 8 favourite groups");
  frame->view().OnRowClicked(ListKind::TvFavourites, groups.ModelRow(groups.model()->index(0, 0)));
  EXPECT_EQ(frame->view().linkedTvGroup(), 3);
}

}  // namespace
