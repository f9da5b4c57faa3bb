// The favourites panel: the group commands, the favourites commands and drag
// and drop, driven through object names, the drop handler with constructed
// drop events, and mouse events on the lists.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDialog>
#include <QDropEvent>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <memory>

#include "common/test_support/test_support.h"
#include "gui_common/test_support/window_test_support.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/drag_source.h"
#include "settings_editor/favourites_commands.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/group_name_dialog.h"
#include "settings_editor/tests/list_reading.h"
#include "settings_editor/tfform.h"
#include "settings_store/settings_file.h"

using namespace sattune::testing;

namespace {

using platform::Answer;
using platform::ScriptedPrompter;
using sattune::TFForm;

// Group rows after opening the sample file.
enum GroupRow { All, Tv, Radio, Astra, Mine };

// Six channels A to F on one satellite, D the only radio channel; the
// satellite's group holds A, the user group "Mine" A, B, C, E, F.
void WriteSampleFile(const std::string& path) {
  // Emptied first so the saved file holds only this one satellite, its transponder, six channels
  // and Mine.
  settings::TSatelliteStore store;
  store.Clear();
  auto* tp = store.AddTransponder(store.AddSatellite("Astra"));
  tp->Frequency = 11836;
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
    auto* channel = store.AddChannel(name, tp);
    // ServiceType 1 marks D alone; the TV group thus holds A, B, C, E, F and the Radio group only
    // D, as the later tests expect.
    channel->ServiceType = name[0] == 'D' ? 1 : 0;
    store.AddChannelToGroups(channel);
  }
  auto* mine = store.AddGroup("Mine", settings::GroupUser);
  // Mine skips position 3, D, so D is the one channel that can still be added to it.
  for (int i : {0, 1, 2, 4, 5}) mine->AppendChannel(store.GetChannel(i), true);
  // A false return is taken as success.
  ASSERT_FALSE(settings::SaveSettingsFile(store, path));
}

// A dialog runner that types a name and presses a key; counts its calls.
guicommon::DialogRunner TypingName(QString name, Qt::Key key, int* calls = nullptr) {
  // The runner writes into the field named EditName, the group name dialog's line edit.
  return guicommon::testing::Typing({{"EditName", name}}, key, calls);
}

class FavouritesTest : public ::testing::Test {
 protected:
  // Members are initialised before the body in declaration order, so the temporary directory, the
  // path and the window exist when the file is written and opened.
  FavouritesTest() {
    WriteSampleFile(sample);
    window->OpenFile(sample);
    window->show();
  }

  template <class T>
  T* find(const char* name) {
    return guicommon::testing::Child<T>(*window, name);
  }
  QTreeView* groups() { return find<QTreeView>("ListViewGroups"); }
  QTreeView* channels() { return find<QTreeView>("ListViewChannel"); }
  QListView* favourites() { return find<QListView>("ListViewGroup"); }
  sattune::TFavouritesPanel* panel() { return find<sattune::TFavouritesPanel>("GroupBoxFavorites"); }
  sattune::TFavouritesCommands* commands() { return find<sattune::TFavouritesCommands>("FavouritesCommands"); }
  void trigger(const char* action) { find<QAction>(action)->trigger(); }

  void selectGroup(int row) { ChooseRow(groups(), row); }
  // The rows of a list as one text: "1 A, 2 B".
  std::string favouriteRows() {
    QStringList texts;
    for (int i = 0; i < RowCount(favourites()); ++i) texts << RowText(favourites(), i);
    return texts.join(", ").toStdString();
  }
  std::string groupRows() {
    QStringList texts;
    for (int i = 0; i < RowCount(groups()); ++i) texts << RowText(groups(), i, 0);
    return texts.join(", ").toStdString();
  }
  std::string channelRows() {
    QStringList texts;
    // Column 0 holds the channel number, column 1 its name.
    for (int i = 0; i < RowCount(channels()); ++i) texts << RowText(channels(), i, 0) + " " + RowText(channels(), i, 1);
    return texts.join(", ").toStdString();
  }
  // Selects the channel-list rows with these names (one letter each).
  void selectChannels(const QString& names) {
    // Matching uses contains, so a one-letter name is chosen when the string includes it: "DE"
    // selects D and E.
    channels()->clearSelection();
    for (int i = 0; i < RowCount(channels()); ++i)
      if (names.contains(RowText(channels(), i, 1))) AddRowToSelection(channels(), i);
  }
  void selectFavourites(const std::vector<int>& rows) {
    favourites()->clearSelection();
    // Rows are added one by one; the commands anchor on the lowest selected row whatever the order
    // given, as the {3, 1} case shows.
    for (int row : rows) AddRowToSelection(favourites(), row);
  }
  // Where a drop lands: on a row, or (-1) below the last row.
  QPointF dropPoint(int row) {
    if (row >= 0) return RowRect(favourites(), row).center();
    // 4 pixels in from the viewport's bottom-left corner, which lies below the rows as long as
    // they do not fill the list.
    return QPointF(4, favourites()->viewport()->height() - 4);
  }
  // A drop as the list receives it, with the drag's source.
  void drop(QObject* source, int row) {
    // The mime data is empty; the drop handler is given the source directly instead of reading it
    // from the event.
    QMimeData data;
    QDropEvent event(dropPoint(row), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    panel()->Drop(&event, source);
  }
  void dragOver(QPoint at) {
    QMimeData data;
    QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    panel()->DragOver(&event);
  }
  // A drag from `source` dropped on a favourites row (-1: below the rows).
  void dragAndDrop(QObject* source, int row) {
    // DragBegins and DragEnds bracket the drop as a real drag would; a drop without DragBegins is
    // ignored, as OnlyADragThatStartedDrops checks.
    commands()->DragBegins();
    drop(source, row);
    commands()->DragEnds();
  }

  testsupport::TempDir dir;
  std::string sample = dir.file("sample.tcd");
  ScriptedPrompter prompter;
  std::unique_ptr<TFForm> window = std::make_unique<TFForm>(prompter);
};

TEST_F(FavouritesTest, PopUpMenusOfferTheGroupCommands) {
  const struct {
    const char* menu;
    QStringList entries;
  } menus[] = {
      {"PopupGroups", {"Add Favorite Grop", "Delete Favorite Group", "Edit Favorite Group"}},
      {"PopupFavorites", {"&Delete Favorite Channels", "&Edit Favorite Channels"}},
  };
  for (const auto& m : menus) {
    QStringList texts;
    for (const QAction* action : find<QMenu>(m.menu)->actions()) texts << action->text();
    // The texts are compared exactly, mnemonics and spelling included.
    EXPECT_EQ(texts, m.entries) << m.menu;
  }
}

TEST_F(FavouritesTest, AddingAGroupMakesItCurrentAndRefusesADuplicateName) {
  window->setDialogRunner(TypingName("Sports", Qt::Key_Return));
  trigger("MenuAddGroup");
  // The new group is appended after Mine and becomes both the selected row and the store's current
  // group.
  EXPECT_EQ(groupRows(), "All, TV, Radio, Astra, Mine, Sports");
  EXPECT_EQ(RowText(groups(), SelectedRows(groups()).value(0, -1)), "Sports");
  EXPECT_EQ(window->store().CurrentGroup->Name, "Sports");
  EXPECT_EQ(window->store().CurrentGroup->Kind, settings::GroupUser);
  EXPECT_EQ(panel()->title(), "Sports Favorite Channels");
  EXPECT_EQ(favouriteRows(), "");
  EXPECT_TRUE(window->modified());

  window->setDialogRunner(TypingName("Mine", Qt::Key_Return));
  // Mine already exists, so this add is refused with the message; the Escape that follows cancels
  // Other silently, leaving that single message.
  trigger("PopupAddGroup");
  window->setDialogRunner(TypingName("Other", Qt::Key_Escape));
  trigger("MenuAddGroup");
  EXPECT_EQ(prompter.messages(), std::vector<std::string>({"a group name already exist"}));
  EXPECT_EQ(groupRows(), "All, TV, Radio, Astra, Mine, Sports");
}

TEST_F(FavouritesTest, RenamingAGroupWhereTheKindAllowsIt) {
  const struct {
    GroupRow row;
    QString name;
    bool dialogShown;
    std::string groups;
    std::vector<std::string> messages;
  } cases[] = {
      {Tv, "Telly", false, "All, TV, Radio, Astra, Mine", {}},
      {Astra, "Sat", false, "All, TV, Radio, Astra, Mine", {}},
      {Mine, "Yours", true, "All, TV, Radio, Astra, Yours", {}},
      // Another group's name would stop the reading of the groups in the file.
      {Mine, "TV", true, "All, TV, Radio, Astra, Yours", {"a group name already exist"}},
      {All, "Everything", true, "Everything, TV, Radio, Astra, Yours", {"a group name already exist"}},
  };
  for (const auto& c : cases) {
    selectGroup(c.row);
    int calls = 0;
    window->setDialogRunner(TypingName(c.name, Qt::Key_Return, &calls));
    trigger("MenuEditGroup");
    // TV and Astra open no dialog and change nothing, without a message.
    EXPECT_EQ(calls, c.dialogShown ? 1 : 0) << c.name.toStdString();
    EXPECT_EQ(groupRows(), c.groups) << c.name.toStdString();
    // The cases share one window and one prompter: Mine is Yours by the fourth case, and messages
    // accumulate, so the All case still lists the fourth's refusal though it adds none.
    EXPECT_EQ(prompter.messages(), c.messages) << c.name.toStdString();
  }
  // The box's title follows the new name; the file keeps it.
  selectGroup(Mine);
  EXPECT_EQ(panel()->title(), "Yours Favorite Channels");
  window->setDialogRunner(TypingName("Ours", Qt::Key_Return));
  // A double-click on a group row renames it as Edit Favorite Group does.
  DoubleClickRow(groups(), Mine);
  EXPECT_EQ(panel()->title(), "Ours Favorite Channels");
  // Save reports success as true, unlike SaveSettingsFile.
  ASSERT_TRUE(window->Save());
  settings::TSatelliteStore reread;
  // A separate store reads the saved file to show the new name reached the disk.
  reread.LoadFromFile(sample);
  EXPECT_TRUE(reread.FindGroup("Ours"));
  // Opened again, the window shows the names the file keeps, All's too.
  window->OpenFile(sample);
  EXPECT_EQ(groupRows(), "Everything, TV, Radio, Astra, Ours");
  // After opening, the current group is row 0, as the title shows.
  EXPECT_EQ(panel()->title(), "Everything Favorite Channels");
}

TEST_F(FavouritesTest, DeletingAGroup) {
  // The fixed groups are refused; a user group goes after the question.
  selectGroup(Radio);
  // No answer is queued: the refusal comes before any question.
  trigger("MenuDeleteGroup");
  EXPECT_EQ(prompter.messages(), std::vector<std::string>({"the selected group is not a user defined group"}));

  selectGroup(Astra);
  // Cancel on the question leaves the store and the modified flag untouched.
  prompter.queueAnswer(Answer::Cancel);
  trigger("PopupDeleteGroup");
  EXPECT_EQ(groupRows(), "All, TV, Radio, Astra, Mine");
  EXPECT_FALSE(window->modified());

  // The Delete key; the row taking its place becomes the current group.
  prompter.queueAnswer(Answer::Ok);
  // Delete on the groups list asks the same question; the queued Ok answers it.
  QTest::keyClick(groups(), Qt::Key_Delete);
  EXPECT_EQ(groupRows(), "All, TV, Radio, Mine");
  EXPECT_EQ(window->store().CurrentGroup->Name, "Mine");
  EXPECT_EQ(panel()->title(), "Mine Favorite Channels");
  EXPECT_EQ(favouriteRows(), "1 A, 2 B, 3 C, 4 E, 5 F");
  // Deleting the satellite's group also clears the satellite's link to it.
  EXPECT_EQ(window->store().GetSatellite(0)->SatGroup, nullptr);

  // The last row: the one before it takes over.
  prompter.queueAnswer(Answer::Ok);
  trigger("MenuDeleteGroup");
  EXPECT_EQ(groupRows(), "All, TV, Radio");
  EXPECT_EQ(window->store().CurrentGroup->Name, "Radio");
  EXPECT_TRUE(window->modified());
  // All three queued answers were used, one per question.
  EXPECT_TRUE(prompter.scriptDone());
}

TEST_F(FavouritesTest, AddingFavouriteChannels) {
  const struct {
    const char* what;
    GroupRow group;
    QString channels;
    std::vector<int> anchor;  // selected favourites rows
    std::string rows;
    std::vector<std::string> messages;
    bool modified;
  } cases[] = {
      {"no channel selected", Mine, "", {}, "1 A, 2 B, 3 C, 4 E, 5 F", {}, false},
      {"into TV", Tv, "D", {}, "1 A, 2 B, 3 C, 4 E, 5 F", {"cannot add in All/TV/Radio Group"}, false},
      {"into All", All, "D", {}, "1 A, 2 B, 3 C, 4 D, 5 E, 6 F", {"cannot add in All/TV/Radio Group"}, false},
      {"at the end", Mine, "D", {}, "1 A, 2 B, 3 C, 4 E, 5 F, 6 D", {}, true},
      {"before the first selected row", Mine, "D", {3, 1}, "1 A, 2 D, 3 B, 4 C, 5 E, 6 F", {}, true},
      // A refusal part-way keeps what was added before it: the document changed.
      {"a duplicate after a new one",
       Mine,
       "DE",
       {},
       "1 A, 2 B, 3 C, 4 E, 5 F, 6 D",
       {"a channel already exist in the group"},
       true},
  };
  for (const auto& c : cases) {
    // Each case starts from the file again with a fresh prompter, so no case sees another's
    // changes or messages.
    window->New();
    window->OpenFile(sample);
    prompter = ScriptedPrompter();
    selectGroup(c.group);
    selectFavourites(c.anchor);
    selectChannels(c.channels);
    // Traced: "into All" shows D only because All lists every channel; "before the first selected
    // row" puts D before row 1, B, the lowest of {3, 1}; "DE" adds D at the end, then refuses E,
    // which Mine already holds.
    trigger("PopupAddFavorites");
    // An empty expected text skips the row check.
    if (!c.rows.empty()) {
      EXPECT_EQ(favouriteRows(), c.rows) << c.what;
    }
    EXPECT_EQ(prompter.messages(), c.messages) << c.what;
    // modified is true only when something was added, a refused duplicate after a new one
    // included.
    EXPECT_EQ(window->modified(), c.modified) << c.what;
  }
}

TEST_F(FavouritesTest, AddingBeforeASelectedRowKeepsTheOrderAndRenumbers) {
  // Astra holds A to F; a new user group gets B, C, then A and D before C.
  window->setDialogRunner(TypingName("New", Qt::Key_Return));
  trigger("MenuAddGroup");
  // B and C go into the empty group in channel-list order.
  selectChannels("BC");
  trigger("MenuAddFavorites");
  EXPECT_EQ(favouriteRows(), "1 B, 2 C");
  // Row 1, C, becomes the anchor: A and D go before it in channel-list order.
  selectFavourites({1});
  selectChannels("AD");
  trigger("MenuAddFavorites");
  EXPECT_EQ(favouriteRows(), "1 B, 2 A, 3 D, 4 C");
  // The anchor stays selected.
  EXPECT_EQ(panel()->SelectedRows(), std::vector<int>({3}));
}

TEST_F(FavouritesTest, DroppingChannelsAndFavourites) {
  QObject* const channelList = channels();
  QObject* const favouriteList = favourites();
  QObject* const transponderList = find<QTreeView>("ListViewTP");
  const std::string duplicate = "a channel already exist in the group";
  // The message names the channel with a number in brackets, spacing exactly as shown.
  const std::string notTv = "this Channel's ServiceType is not a TV   : D(4)";
  const struct {
    const char* what;
    GroupRow group;
    QObject* source;
    QString channels;          // selected in the channel list
    std::vector<int> dragged;  // selected in the favourites list
    int target;                // favourites row, -1 below the rows
    std::string rows;
    std::vector<std::string> messages;
    bool modified;
  } cases[] = {
      {"a new channel, then one already there",
       Mine,
       channelList,
       "DE",
       {},
       1,
       "1 A, 2 D, 3 B, 4 C, 5 E, 6 F",
       {duplicate},
       true},
      {"below the rows", Mine, channelList, "D", {}, -1, "1 A, 2 B, 3 C, 4 E, 5 F, 6 D", {}, true},
      {"a duplicate", Mine, channelList, "B", {}, 0, "1 A, 2 B, 3 C, 4 E, 5 F", {duplicate}, false},
      {"onto All", All, channelList, "D", {}, 0, "1 A, 2 B, 3 C, 4 D, 5 E, 6 F", {}, false},
      {"from the transponder list", Mine, transponderList, "", {}, 0, "1 A, 2 B, 3 C, 4 E, 5 F", {}, false},
      {"the first onto the fourth", Mine, favouriteList, "", {0}, 3, "1 B, 2 C, 3 A, 4 E, 5 F", {}, true},
      {"the fourth onto the first", Mine, favouriteList, "", {3}, 0, "1 E, 2 A, 3 B, 4 C, 5 F", {}, true},
      {"two rows below the rows", Mine, favouriteList, "", {0, 2}, -1, "1 B, 2 E, 3 F, 4 A, 5 C", {}, true},
      {"nothing dragged", Mine, favouriteList, "", {}, 0, "1 A, 2 B, 3 C, 4 E, 5 F", {}, false},
      {"reordering TV", Tv, favouriteList, "", {4}, 0, "1 F, 2 A, 3 B, 4 C, 5 E", {}, true},
      // A radio channel would cut the TV group short when the file is read.
      {"a radio channel onto a TV row", Tv, channelList, "D", {}, 1, "1 A, 2 B, 3 C, 4 E, 5 F", {notTv}, false},
      {"a radio channel below the TV rows", Tv, channelList, "D", {}, -1, "1 A, 2 B, 3 C, 4 E, 5 F", {notTv}, false},
  };
  // Traced: dragging row 0, A, onto row 3, E, removes A and reinserts it before E, giving B, C, A,
  // E, F; rows 0 and 2 dropped below the rows move A then C to the end in their order. A drop onto
  // All, like one from the transponder list, changes nothing and tells nothing.
  for (const auto& c : cases) {
    window->New();
    window->OpenFile(sample);
    prompter = ScriptedPrompter();
    selectGroup(c.group);
    // Both selections are set each time; the source decides which one the drop reads.
    selectChannels(c.channels);
    selectFavourites(c.dragged);
    dragAndDrop(c.source, c.target);
    if (!c.rows.empty()) {
      EXPECT_EQ(favouriteRows(), c.rows) << c.what;
    }
    EXPECT_EQ(prompter.messages(), c.messages) << c.what;
    EXPECT_EQ(window->modified(), c.modified) << c.what;
    // DragEnds leaves no drag running after any case.
    EXPECT_FALSE(window->dragStarted()) << c.what;
  }
}

TEST_F(FavouritesTest, TheFavouriteSelectedBeforeADropStaysSelected) {
  selectGroup(Mine);
  // B is selected before the drop.
  selectFavourites({1});
  selectChannels("D");
  dragAndDrop(channels(), 0);
  EXPECT_EQ(favouriteRows(), "1 D, 2 A, 3 B, 4 C, 5 E, 6 F");
  // D lands on row 0 and pushes B to row 2, which keeps the selection.
  EXPECT_EQ(panel()->SelectedRows(), std::vector<int>({2}));
}

TEST_F(FavouritesTest, ChannelsDroppedOntoARowTakeItsPlaceInOrder) {
  selectGroup(Mine);
  prompter.queueAnswer(Answer::Ok);
  selectFavourites({1, 2});
  // Deleting B and C from Mine leaves room for the drop to put them back.
  trigger("MenuDeleteFavorites");
  EXPECT_EQ(favouriteRows(), "1 A, 2 E, 3 F");
  selectChannels("BCD");
  // Dropped onto row 1, E, the three channels go before it in channel-list order.
  dragAndDrop(channels(), 1);
  EXPECT_EQ(favouriteRows(), "1 A, 2 B, 3 C, 4 D, 5 E, 6 F");
  EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(FavouritesTest, OnlyADragThatStartedDrops) {
  selectGroup(Mine);
  selectChannels("D");
  // No DragBegins, so the handler ignores this drop.
  drop(channels(), -1);
  EXPECT_EQ(favouriteRows(), "1 A, 2 B, 3 C, 4 E, 5 F");
  EXPECT_FALSE(window->modified());
}

TEST_F(FavouritesTest, DeletingFavouritesFromAUserGroupOrFromTheStore) {
  const struct {
    const char* what;
    GroupRow group;
    std::vector<int> rows;
    std::string favourites;
    std::string channels;
  } cases[] = {
      {"a user group keeps the channels", Mine, {1, 3}, "1 A, 2 C, 3 F", "1 A, 2 B, 3 C, 4 D, 5 E, 6 F"},
      {"TV deletes them", Tv, {0, 4}, "1 B, 2 C, 3 E", "1 B, 2 C, 3 D, 4 E"},
      {"All deletes them", All, {3}, "1 A, 2 B, 3 C, 4 E, 5 F", "1 A, 2 B, 3 C, 4 E, 5 F"},
  };
  for (const auto& c : cases) {
    window->New();
    window->OpenFile(sample);
    prompter = ScriptedPrompter();
    selectGroup(c.group);
    selectFavourites(c.rows);
    // The first delete is cancelled and must change nothing; the Delete key then repeats it with
    // Ok.
    prompter.queueAnswer(Answer::Cancel);
    trigger("PopupDeleteFavorites");
    EXPECT_FALSE(window->modified()) << c.what;
    prompter.queueAnswer(Answer::Ok);
    QTest::keyClick(favourites(), Qt::Key_Delete);
    EXPECT_EQ(favouriteRows(), c.favourites) << c.what;
    // From a user group only the membership goes; from TV rows 0 and 4 (A and F), and from All row
    // 3 (D), are removed from the store, so the channel list loses them.
    EXPECT_EQ(channelRows(), c.channels) << c.what;
    // The question asked is the same whichever group is shown.
    EXPECT_EQ(prompter.shown().back().text, "The channel is delete. OK?") << c.what;
    EXPECT_TRUE(window->modified()) << c.what;
    EXPECT_TRUE(prompter.scriptDone()) << c.what;
  }
}

TEST_F(FavouritesTest, EditingAFavouriteAndTheDragThatFollows) {
  selectGroup(Mine);
  // The press of the double-click asks for a drag; the edit cancels it.
  auto* favouriteSource = dynamic_cast<sattune::TDragSource<QListView>*>(favourites());
  ASSERT_TRUE(favouriteSource);
  const QPoint onFavourite = RowRect(favourites(), 1).center();
  // A left press on a row marks a drag as pending in the list's drag source.
  QTest::mousePress(favourites()->viewport(), Qt::LeftButton, {}, onFavourite);
  EXPECT_TRUE(favouriteSource->dragPending());
  window->setDialogRunner(TypingName("Bee", Qt::Key_Return));
  // The double-click opens the edit dialog, which renames B to Bee.
  DoubleClickRow(favourites(), 1);
  QTest::mouseRelease(favourites()->viewport(), Qt::LeftButton, {}, onFavourite);
  // The release after the edit finds no drag pending.
  EXPECT_FALSE(favouriteSource->dragPending());
  EXPECT_EQ(favouriteRows(), "1 A, 2 Bee, 3 C, 4 E, 5 F");
  // The edit renames the store's channel, so the channel list shows Bee too.
  EXPECT_EQ(channelRows(), "1 A, 2 Bee, 3 C, 4 D, 5 E, 6 F");
  EXPECT_EQ(find<QLineEdit>("InfoName")->text(), "Bee");
  EXPECT_TRUE(window->modified());
  // After the edit, the window reports that the next drag is to be skipped.
  EXPECT_TRUE(window->skipNextDrag());

  // The next left mouse-down on a row starts no drag; the one after does.
  auto* source = dynamic_cast<sattune::TDragSource<QTreeView>*>(channels());
  ASSERT_TRUE(source);
  const QPoint onRow = RowRect(channels(), 2).center();
  // This left press uses up the skip and arms nothing.
  QTest::mousePress(channels()->viewport(), Qt::LeftButton, {}, onRow);
  EXPECT_FALSE(window->skipNextDrag());
  EXPECT_FALSE(source->dragPending());
  QTest::mouseRelease(channels()->viewport(), Qt::LeftButton, {}, onRow);
  // A right press never arms a drag.
  QTest::mousePress(channels()->viewport(), Qt::RightButton, {}, onRow);
  EXPECT_FALSE(source->dragPending());
  QTest::mouseRelease(channels()->viewport(), Qt::RightButton, {}, onRow);
  // The next left press arms one again.
  QTest::mousePress(channels()->viewport(), Qt::LeftButton, {}, onRow);
  EXPECT_TRUE(source->dragPending());
  QTest::mouseRelease(channels()->viewport(), Qt::LeftButton, {}, onRow);
}

TEST_F(FavouritesTest, EditingAFavouriteFromTvToRadioMovesIt) {
  selectGroup(Tv);
  selectFavourites({0});
  window->setDialogRunner([](QDialog& dialog) {
    dialog.show();
    // The second radio button of the RGGroup box is pressed, and Return accepts the dialog.
    dialog.findChild<QGroupBox*>("RGGroup")->findChildren<QRadioButton*>()[1]->click();
    QTest::keyClick(&dialog, Qt::Key_Return);
    return dialog.result();
  });
  trigger("MenuEditFavorites");
  // A leaves the TV list.
  EXPECT_EQ(favouriteRows(), "1 B, 2 C, 3 E, 4 F");
  selectGroup(Radio);
  // A is appended to Radio after D.
  EXPECT_EQ(favouriteRows(), "1 D, 2 A");
}

TEST_F(FavouritesTest, DraggingNearAnEdgeScrollsOneColumnPerTick) {
  // Enough members for several columns.
  window->resize(751, 400);
  window->setDialogRunner(TypingName("Many", Qt::Key_Return));
  trigger("MenuAddGroup");
  settings::TGroupItem* many = window->store().CurrentGroup;
  for (int i = 0; i < 200; ++i) {
    auto* channel = window->store().AddChannel("Channel " + std::to_string(i), window->store().GetTransponder(0));
    many->AppendChannel(channel, true);
  }
  // Fill reloads the panel from the store after the direct additions; doItemsLayout lays the rows
  // out at once so the scroll range is known.
  panel()->Fill(window->store());
  favourites()->doItemsLayout();
  QScrollBar* bar = favourites()->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 3);
  QTimer* timer = panel()->autoScrollTimer();
  const int width = favourites()->viewport()->width();
  const int middle = width / 2;

  dragOver(QPoint(middle, 30));
  // Each drag move writes its position, x then y, into the status panel.
  EXPECT_EQ(find<QLabel>("StatusPanel")->text(), QString("%1, 30").arg(middle));
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(bar->value(), 0);

  dragOver(QPoint(width - 2, 40));  // one column at once, then one per tick
  EXPECT_EQ(bar->value(), 1);
  EXPECT_TRUE(timer->isActive());
  // The ticks come every 100 ms.
  EXPECT_EQ(timer->interval(), 100);
  dragOver(QPoint(width - 3, 41));  // resting near the edge scrolls only by the timer
  EXPECT_EQ(bar->value(), 1);
  // A tick is run by hand rather than waiting for the timer.
  panel()->AutoScrollStep();
  EXPECT_EQ(bar->value(), 2);

  // Near the left edge the bar steps back one at once and the timer keeps running.
  dragOver(QPoint(3, 41));
  EXPECT_EQ(bar->value(), 1);
  EXPECT_TRUE(timer->isActive());
  // Back in the middle the timer stops, so a tick scrolls nothing.
  dragOver(QPoint(middle, 41));
  EXPECT_FALSE(timer->isActive());
  panel()->AutoScrollStep();
  EXPECT_EQ(bar->value(), 1);

  dragOver(QPoint(width - 2, 40));
  // Leaving the list stops the timer too.
  panel()->DragLeft();
  EXPECT_FALSE(timer->isActive());
}

TEST(TGroupNameDlgTest, TheNameIsCheckedOnOk) {
  ScriptedPrompter prompter;
  sattune::TGroupNameDlg dialog(prompter);
  dialog.SetName("Old");
  dialog.show();
  auto* field = dialog.findChild<QLineEdit*>("EditName");
  ASSERT_TRUE(field);
  EXPECT_EQ(dialog.windowTitle(), "Favorite Name");
  EXPECT_EQ(field->text(), "Old");
  const struct {
    QString typed;
    QString field;
    bool open;
  } cases[] = {
      {"", "", true},
      {"Eleven Char", "Eleven Cha", true},  // cut to 10, confirmed by a second OK
      {"Eleven Cha", "Eleven Cha", false},
  };
  // An empty name keeps the dialog open, and so does a name that had to be shortened; only a name
  // that passes unchanged closes it.
  for (const auto& c : cases) {
    field->setText(c.typed);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(field->text(), c.field) << c.typed.toStdString();
    EXPECT_EQ(dialog.isVisible(), c.open) << c.typed.toStdString();
  }
  // The result is read after the third case, the one that closed the dialog.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Name(), "Eleven Cha");

  sattune::TGroupNameDlg cancelled(prompter);
  cancelled.show();
  QTest::keyClick(&cancelled, Qt::Key_Escape);
  EXPECT_FALSE(cancelled.isVisible());
  // Escape closes with Rejected, with no name check involved.
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

// Each list against the store it stands for: the first row whose text is
// not the store's, or "" when every list shows the store.
std::string FirstListDifference(TFForm& window) {
  const settings::TSatelliteStore& store = window.store();
  const auto differs = [&](const char* name, int rows, auto expected, int column = 0) -> std::string {
    // Lists are found by object name; RowCount and RowText read what each model reports.
    auto* list = window.findChild<QAbstractItemView*>(name);
    if (RowCount(list) != rows)
      return std::string(name) + " shows " + std::to_string(RowCount(list)) + " rows, not " + std::to_string(rows);
    for (int row = 0; row < rows; ++row)
      if (RowText(list, row, column) != expected(row))
        return std::string(name) + " row " + std::to_string(row) + " shows " + RowText(list, row, column).toStdString();
    return "";
  };
  const settings::TGroupItem* group = store.CurrentGroup;
  // The All group lists every store channel in store order; any other group lists its own members,
  // and no current group means no rows.
  const bool all = group && group->Kind == settings::GroupAll;
  const int members = !group ? 0 : all ? store.ChannelCount() : group->ChannelCount();
  const auto member = [&](int row) { return all ? store.GetChannel(row) : group->GetChannel(row); };
  const std::string differences[] = {
      differs("ListViewSat", store.SatelliteCount(),
              [&](int row) { return QString::fromStdString(store.GetSatellite(row)->Name); }),
      differs("ListViewGroups", store.GroupCount(),
              [&](int row) { return QString::fromStdString(store.GetGroup(row)->Name); }),
      differs(
          "ListViewChannel", store.ChannelCount(),
          [&](int row) { return QString::fromStdString(store.GetChannel(row)->Name); }, 1),
      differs("ListViewGroup", members,
              [&](int row) { return QString("%1 %2").arg(row + 1).arg(QString::fromStdString(member(row)->Name)); }),
  };
  // The first difference in the order Sat, Groups, Channel, Group is returned; the transponder
  // list is not compared here.
  for (const std::string& difference : differences)
    if (!difference.empty()) return difference;
  return "";
}

// The five lists watched by the model checker while the commands change the
// store under them: every signal a model sends must agree with what it then
// reports, and afterwards each list shows the store.
TEST_F(FavouritesTest, TheListsStayConsistentModelsOfTheStore) {
  std::vector<std::unique_ptr<QAbstractItemModelTester>> checkers;
  // Fatal mode ends the run on the first inconsistency a checker sees, so a bad signal fails
  // inside the step that sent it.
  for (const char* name : {"ListViewSat", "ListViewTP", "ListViewGroups", "ListViewChannel", "ListViewGroup"})
    checkers.push_back(std::make_unique<QAbstractItemModelTester>(
        find<QAbstractItemView>(name)->model(), QAbstractItemModelTester::FailureReportingMode::Fatal));
  const struct {
    const char* what;
    std::function<void()> step;
  } steps[] = {
      {"a group chosen", [&] { selectGroup(Mine); }},
      {"a group added",
       [&] {
         window->setDialogRunner(TypingName("Sports", Qt::Key_Return));
         trigger("MenuAddGroup");
       }},
      {"channels dropped into it",
       [&] {
         selectChannels("BCD");
         dragAndDrop(channels(), -1);
       }},
      {"a favourite deleted",
       [&] {
         selectFavourites({0});
         prompter.queueAnswer(Answer::Ok);
         trigger("MenuDeleteFavorites");
       }},
      {"the group deleted",
       [&] {
         prompter.queueAnswer(Answer::Ok);
         trigger("MenuDeleteGroup");
       }},
      {"channels deleted from the channel list",
       [&] {
         selectChannels("AE");
         prompter.queueAnswer(Answer::Ok);
         trigger("MenuDeleteChannel");
       }},
      {"a channel deleted from All",
       [&] {
         selectGroup(All);
         selectFavourites({1});
         prompter.queueAnswer(Answer::Ok);
         trigger("MenuDeleteFavorites");
       }},
      {"the satellite's transponder list shown", [&] { ChooseRow(find<QTreeView>("ListViewSat"), 0); }},
      {"the satellite deleted",
       [&] {
         prompter.queueAnswer(Answer::Ok);
         trigger("MenuDeleteSatellite");
       }},
      {"the file opened again", [&] { window->OpenFile(sample); }},
      {"a new document", [&] { trigger("MenuNew"); }},
  };
  // The steps build on each other: the deleted group is Sports, current since it was added, and
  // the later deletions act on what the earlier steps left.
  for (const auto& s : steps) {
    s.step();
    EXPECT_EQ(FirstListDifference(*window), "") << s.what;
  }
  // All five queued answers were used.
  EXPECT_TRUE(prompter.scriptDone());
}

// Rows are positions in the store, not copies of it: what the store holds
// now is what a list shows when it is drawn.
TEST_F(FavouritesTest, ListsShowTheStoreAsItIsWhenDrawn) {
  selectGroup(Mine);
  ChooseRow(find<QTreeView>("ListViewSat"), 0);
  settings::TSatelliteStore& store = window->store();
  // The store is changed directly, with no command or signal.
  store.GetSatellite(0)->Name = "Astra 2";
  store.GetTransponder(0)->Frequency = 12000;
  store.GetGroup(Mine)->Name = "Ours";
  store.GetChannel(1)->Name = "Bee";
  store.GetChannel(1)->ServiceType = 1;
  EXPECT_EQ(RowText(find<QTreeView>("ListViewSat"), 0), "Astra 2");
  // The transponder row shows its frequency.
  EXPECT_EQ(RowText(find<QTreeView>("ListViewTP"), 0), "12000");
  EXPECT_EQ(RowText(groups(), Mine), "Ours");
  EXPECT_EQ(RowText(channels(), 1, 1), "Bee");
  // The favourites list reads the channel's new name as well.
  EXPECT_EQ(favouriteRows(), "1 A, 2 Bee, 3 C, 4 E, 5 F");
  // The picture follows the channel's type: the radio picture now, as D's.
  const auto picture = [](QAbstractItemView* list, int row) {
    return RowIndex(list, row).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
  };
  // Type 1 now gives B the same picture as D and a different one from A.
  EXPECT_EQ(picture(channels(), 1), picture(channels(), 3));
  EXPECT_NE(picture(channels(), 1), picture(channels(), 0));
}

// Edit from the channel list and Edit Favorite Channels are one command: a
// type the TV or Radio group refuses (here the Radio group already lists
// the channel) is told, and the channel keeps the type the user chose.
TEST_F(FavouritesTest, EditingAChannelWhoseTypeGroupRefusesIt) {
  const struct {
    const char* command;
    std::function<void()> choose;
  } cases[] = {
      {"MenuEditChannel", [&] { ChooseRow(channels(), 0); }},
      {"MenuEditFavorites", [&] { selectFavourites({0}); }},
  };
  for (const auto& c : cases) {
    window->OpenFile(sample);
    selectGroup(Mine);
    settings::TChannelItem* a = window->store().GetChannel(0);
    // A is put into the Radio group directly, so the edit's move to Radio finds it already there.
    window->store().GetGroup(Radio)->InsertChannel(0, a);
    c.choose();
    // The count before the command, since messages carry over from earlier cases.
    const size_t told = prompter.messages().size();
    window->setDialogRunner([](QDialog& dialog) {
      dialog.show();
      dialog.findChild<QGroupBox*>("RGGroup")->findChildren<QRadioButton*>()[1]->click();
      QTest::keyClick(&dialog, Qt::Key_Return);
      return dialog.result();
    });
    trigger(c.command);
    ASSERT_EQ(prompter.messages().size(), told + 1) << c.command;
    EXPECT_EQ(prompter.messages().back(), "a channel already exist in the group") << c.command;
    // The refusal is only told; the type chosen in the dialog stays.
    EXPECT_EQ(a->ServiceType, 1) << c.command;
    EXPECT_TRUE(window->modified()) << c.command;
    const std::vector<settings::TChannelItem*>& tv = window->store().GetGroup(Tv)->Channels();
    // A has still left the TV group.
    EXPECT_EQ(std::find(tv.begin(), tv.end(), a), tv.end()) << c.command;
    EXPECT_EQ(find<QLabel>("InfoTvRadio")->text(), "TV/Radio : Radio") << c.command;
  }
}

}  // namespace
