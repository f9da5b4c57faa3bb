// The list commands through the window: the context menus, the commands on
// satellites, transponders and channels with their guards, memberships,
// renaming, Find, dragging channels, and Download/Upload.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include "common/test_support/test_support.h"
#include "db_editor/channel_drag.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/edit_dialogs.h"
#include "db_editor/list_command_ids.h"
#include "db_editor/list_commands.h"
#include "db_editor/list_menus.h"
#include "db_editor/commands.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/test_support/engine_fixture.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"

namespace {

using namespace vrx;  // the engine's operations by their names

namespace cmd = dabra::cmd;
using dabra::CColourListCtrl;
using dabra::ListKind;

class ListCommandsTest : public vrx::test::WestEastTest {
 protected:
  void SetUp() override {
    WestEastTest::SetUp();  // TV slots 0..2, radio slots 3..4
    frame = std::make_unique<dabra::CMainFrame>(document, profile, prompter);
    // Each dialog the frame opens comes here instead of running modally. Its title is recorded
    // first, so a test can tell which dialog opened even when it was cancelled. With no `fill`, or
    // a `fill` that returns false, the dialog counts as cancelled. Otherwise accept() is called
    // and its result is returned rather than a fixed Accepted, so a dialog whose accept() declines
    // to close reports that the command should do nothing.
    frame->setDialogRunner([this](QDialog& dialog) {
      dialogs.push_back(dialog.windowTitle());
      if (!fill) return int(QDialog::Rejected);
      const bool ok = fill(dialog);
      if (!ok) return int(QDialog::Rejected);
      dialog.accept();
      return dialog.result();
    });
    // Fills every list from the engine slots the base fixture set up.
    frame->view().OnInitialUpdate();
    // Filling the lists must not count as an edit: tests that check IsModified() start from a
    // clean document.
    document.SetModifiedFlag(false);
  }

  // The view owns one list control per ListKind. These helpers read the lists through the view, so
  // they see what the user would see after each command.
  CColourListCtrl& list(ListKind kind) { return frame->view().List(kind); }
  int rows(ListKind kind) { return list(kind).Model().rowCount(); }
  // Returns the display text of every row, top to bottom, as the list model shows it.
  QStringList texts(ListKind kind) {
    QStringList out;
    auto& model = list(kind).Model();
    for (int row = 0; row < rows(kind); ++row) out << model.data(model.index(row), Qt::DisplayRole).toString();
    return out;
  }
  // Replaces the selection with whole rows. Command handlers read the selection rather than the
  // current index, so this is how a test marks the rows a command acts on.
  void select(ListKind kind, std::initializer_list<int> selected) {
    list(kind).clearSelection();
    for (int row : selected)
      list(kind).selectionModel()->select(list(kind).Model().index(row),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Calls the command handler straight, skipping the menu. `contextItem` stands for the row under
  // the pointer. `tvSource` picks the channel list: 1 is the TV list and 0 the radio list, as the
  // Find cases below show.
  void run(int command, int contextItem, int tvSource = 0) {
    frame->listCommands().OnListCommand(command, contextItem, tvSource);
  }
  // A right click on a row and the choice of a command in its menu.
  void choose(ListKind kind, int row, int command) {
    // The menu runner normally shows the menu. Here it picks the first enabled action carrying the
    // wanted command id. findChildren also reaches submenu actions such as those under "Lock >".
    // Returning nullptr acts like dismissing the menu, so a disabled command is not run.
    frame->listMenus().setMenuRunner([command](QMenu& menu, const QPoint&) -> QAction* {
      for (QAction* action : menu.findChildren<QAction*>())
        if (dabra::CListMenus::CommandOf(action) == command && action->isEnabled()) return action;
      return nullptr;
    });
    CColourListCtrl& l = list(kind);
    // A row of -1 maps to (-5, -5), a point outside every row, which is how a right click on empty
    // space is made.
    const QPoint at = row >= 0 ? l.visualRect(l.Model().index(row)).center() : QPoint(-5, -5);
    frame->listMenus().OnContextMenu(l, at);
  }
  // Finds a dialog control by its object name; a missing name gives nullptr, which the callers
  // dereference at once.
  template <class Widget>
  static Widget* field(QDialog& dialog, const char* name) {
    return dialog.findChild<Widget*>(name);
  }

  // The document whose modified flag the tests check after each command.
  dabra::CDabraDoc document;
  platform::MemoryProfile profile;
  // Records every message the frame shows and hands out queued answers.
  platform::ScriptedPrompter prompter;
  std::unique_ptr<dabra::CMainFrame> frame;
  // Set by a test before a command to fill in the dialog it expects; left empty, every dialog is
  // cancelled.
  std::function<bool(QDialog&)> fill;
  // Titles of the dialogs opened, in order, whether accepted or cancelled.
  QStringList dialogs;
};

// ---- menus ------------------------------------------------------------------------------

QStringList MenuTexts(const QMenu& menu) {
  QStringList out;
  // actions() gives only the direct entries, so a submenu shows as its single "Lock >" line, not
  // its contents.
  for (QAction* action : menu.actions()) {
    if (action->isSeparator())
      out << "-";
    else
      out << action->text() + (action->shortcut().isEmpty() ? "" : "\t" + action->shortcut().toString()) +
                 (action->menu() ? " >" : "") + (action->isEnabled() ? "" : " (disabled)");
  }
  return out;
}

// Each list kind builds its own context menu, compared entry by entry in order. With no row
// clicked in a membership list yet, the six Add to/Delete from entries of the channel menu are all
// disabled and carry no name.
TEST_F(ListCommandsTest, EveryListOffersItsMenuAndTheCasListNone) {
  const struct {
    ListKind kind;
    QStringList items;
  } cases[] = {
      {ListKind::Satellites,
       {"Edit Satellite", "Add Satellite", "Delete Satellite", "Delete All Satellite Channels", "Add Transponder"}},
      {ListKind::Transponders,
       {"Edit Transponder", "Add Transponder", "Delete Transponder", "Add Channel", "Delete All Transponder Channels",
        "Set To Default Transponder"}},
      {ListKind::Tv,
       {"Edit Channel\tF2", "Add Channel", "Delete Channel\tDel", "Lock >", "Skip >", "Scramble >", "-",
        "Add to Network (disabled)", "Delete from Network (disabled)", "Add to CAS (disabled)",
        "Delete from CAS (disabled)", "Add to Favorate (disabled)", "Delete from Favorate (disabled)", "Find Channel"}},
      {ListKind::Networks, {"Add Network", "Rename Network...\tF2"}},
      {ListKind::RadioFavourites, {"Rename Favorate...\tF2", "Move Favorate (disabled)"}},
  };
  for (const auto& c : cases) {
    // BuildMenu is static and needs only the list control, so the menu can be checked without a
    // right click.
    auto menu = dabra::CListMenus::BuildMenu(list(c.kind));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuTexts(*menu), c.items);
  }
  // The CAS list gets no menu at all: BuildMenu returns nullptr rather than an empty menu.
  EXPECT_EQ(dabra::CListMenus::BuildMenu(list(ListKind::Cas)), nullptr);
  // The Lock submenu is found by its object name. Its entries read "Unlock" then "Lock", and it
  // carries an icon.
  auto channels = dabra::CListMenus::BuildMenu(list(ListKind::Radio));
  QMenu* lock = channels->findChild<QMenu*>("PopupLock");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(MenuTexts(*lock), QStringList({"Unlock", "Lock"}));
  EXPECT_FALSE(lock->icon().isNull());
}

// The membership entries of both channel menus follow the last row clicked in a network, CAS or
// favourite list. Only the pair for that kind is enabled, and it names the clicked item in
// brackets.
TEST_F(ListCommandsTest, TheMembershipPairOfTheLastClickedItemIsNamedAndEnabled) {
  const auto membership = [this](ListKind kind) {
    auto menu = dabra::CListMenus::BuildMenu(list(kind));
    // The first seven entries are Edit, Add, Delete, the three flag submenus and the separator.
    // Entries 7 to 12 are the six membership commands.
    return MenuTexts(*menu).mid(7, 6);
  };
  // favouriteGroupName takes the list (1 for TV, 0 for radio, as the rename cases pair them) and
  // the group row. Here it gives the name of TV group 2.
  const QString group = QString::fromLatin1(favouriteGroupName(1, 2));
  const struct {
    ListKind clicked;
    int row;
    QStringList tv, radio;
  } cases[] = {
      {ListKind::Networks,
       1,
       {"Add to Network [Net A]", "Delete from Network [Net A]", "Add to CAS (disabled)", "Delete from CAS (disabled)",
        "Add to Favorate (disabled)", "Delete from Favorate (disabled)"},
       {"Add to Network [Net A]", "Delete from Network [Net A]", "Add to CAS (disabled)", "Delete from CAS (disabled)",
        "Add to Favorate (disabled)", "Delete from Favorate (disabled)"}},
      {ListKind::TvFavourites,
       2,
       {"Add to Network (disabled)", "Delete from Network (disabled)", "Add to CAS (disabled)",
        "Delete from CAS (disabled)", "Add to Favorate [" + group + "]", "Delete from Favorate [" + group + "]"},
       {"Add to Network (disabled)", "Delete from Network (disabled)", "Add to CAS (disabled)",
        "Delete from CAS (disabled)", "Add to Favorate (disabled)", "Delete from Favorate (disabled)"}},
  };
  for (const auto& c : cases) {
    // The refresh clears the link left by the previous case before the new click sets one.
    frame->view().RefreshAll();
    // A network row enables the network pair in both the TV and radio menus. A TV favourite row
    // enables the favourite pair only in the TV menu.
    frame->view().OnRowClicked(c.clicked, c.row);
    EXPECT_EQ(membership(ListKind::Tv), c.tv);
    EXPECT_EQ(membership(ListKind::Radio), c.radio);
  }
  // Only the prefix of the CAS name is checked.
  frame->view().OnRowClicked(ListKind::Cas, 3);
  EXPECT_TRUE(membership(ListKind::Tv)[2].startsWith("Add to CAS [")) << membership(ListKind::Tv)[2].toStdString();
}

// Rows 0 and 2 are selected and the right click lands on row 2. The command locks every selected
// row, not only the clicked one, while ContextItem records the clicked row.
TEST_F(ListCommandsTest, TheMenuCommandActsOnTheRowUnderThePointerWithTheListsSourceFlag) {
  select(ListKind::Tv, {0, 2});
  choose(ListKind::Tv, 2, cmd::ID_LOCK);
  EXPECT_EQ(list(ListKind::Tv).ContextItem, 2);
  EXPECT_TRUE(VRX_IsChannelLocked(0));
  EXPECT_TRUE(VRX_IsChannelLocked(2));
  // A right click outside the rows leaves no row for Find.
  choose(ListKind::Radio, -1, cmd::ID_FIND_CHANNEL);
  EXPECT_EQ(list(ListKind::Radio).ContextItem, -1);
  EXPECT_TRUE(dialogs.isEmpty());
}

// ---- satellites and transponders --------------------------------------------------------

TEST_F(ListCommandsTest, StructureCommandsNeedASelectedRowAndRefreshEveryList) {
  // Each case pairs a command with the list whose selection it reads, the row, and a check of the
  // lists afterwards.
  const struct {
    const char* what;
    int command;
    ListKind kind;
    int row;
    std::function<void()> check;
  } cases[] = {
      {"delete satellite", cmd::ID_DELETE_SATELLITE, ListKind::Satellites, 1,
       [&] {
         EXPECT_EQ(rows(ListKind::Satellites), 1);
         EXPECT_EQ(texts(ListKind::Tv), QStringList({"TvWest"}));
       }},
      {"delete satellite channels", cmd::ID_DELETE_SAT_CHANNELS, ListKind::Satellites, 1,
       [&] {
         EXPECT_EQ(rows(ListKind::Satellites), 2);
         EXPECT_EQ(texts(ListKind::Radio), QStringList({"RadioWest"}));
       }},
      {"delete transponder", cmd::ID_DELETE_TP, ListKind::Transponders, 1,
       [&] {
         EXPECT_EQ(rows(ListKind::Transponders), 1);
         EXPECT_FALSE(VRX_IsTransponderUsed(eastTp));
         EXPECT_EQ(texts(ListKind::Tv), QStringList({"TvWest"}));
       }},
      {"delete transponder channels", cmd::ID_DELETE_TP_CHANNELS, ListKind::Transponders, 1,
       [&] {
         EXPECT_EQ(rows(ListKind::Transponders), 2);
         EXPECT_EQ(texts(ListKind::Tv), QStringList({"TvWest"}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh frame for each case, since every case deletes part of the same data.
    SetUp();
    // Without a selection nothing happens.
    run(c.command, c.row);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(rows(ListKind::Tv), 3);
    // Clicking a network sets a link. A full refresh clears it, so after the command linkKind()
    // reading None proves every list was rebuilt.
    frame->view().OnRowClicked(ListKind::Networks, 1);
    select(c.kind, {c.row});
    run(c.command, c.row);
    // Deleting satellite 1 leaves one satellite row and only TvWest. Deleting its channels keeps
    // both satellite rows but drops RadioEast. Both transponder cases leave only TvWest among the
    // TV rows.
    c.check();
    EXPECT_EQ(frame->view().linkKind(), dabra::LinkKind::None) << "all lists refreshed";
    EXPECT_TRUE(document.IsModified());
  }
}

// Editing a satellite updates its own row only: the link set by the network click survives, so no
// full refresh took place.
TEST_F(ListCommandsTest, EditSatelliteChangesTheRowInPlace) {
  frame->view().OnRowClicked(ListKind::Networks, 1);
  select(ListKind::Satellites, {1});
  // The dialog opens filled from the selected satellite. Typing "28.2" with E stores orbit 282 and
  // relabels the row "Moved [28.2 E]".
  fill = [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Edit Satellite");
    EXPECT_EQ(field<QLineEdit>(dialog, "EditSatName")->text(), "East");
    EXPECT_EQ(field<QLineEdit>(dialog, "EditAngle")->text(), "19.2");
    field<QLineEdit>(dialog, "EditSatName")->setText("Moved");
    field<QLineEdit>(dialog, "EditAngle")->setText("28.2");
    return true;
  };
  run(cmd::ID_EDIT_SATELLITE, 1);
  EXPECT_EQ(VRX_GetSatelliteOrbit(east), 282);
  EXPECT_EQ(texts(ListKind::Satellites)[1], "Moved [28.2 E]");
  EXPECT_EQ(frame->view().linkKind(), dabra::LinkKind::Network) << "no refresh";
  EXPECT_TRUE(document.IsModified());
}

// Add Satellite opens a blank dialog titled "Add Satellite" with the name "Untitled" and W
// selected. The 23-character name is cut to 11 characters. Character 12 is a blank, so "A
// satellite" is what gets stored.
TEST_F(ListCommandsTest, AddSatelliteAndAddTransponderOpenTheirDialogsInAddMode) {
  select(ListKind::Satellites, {0});
  fill = [](QDialog& dialog) {
    EXPECT_EQ(field<QLineEdit>(dialog, "EditSatName")->text(), "Untitled");
    EXPECT_EQ(field<QComboBox>(dialog, "ComboEastWest")->currentText(), "W");
    field<QLineEdit>(dialog, "EditSatName")->setText("A satellite name longer");
    return true;
  };
  run(cmd::ID_ADD_SATELLITE, 0);
  ASSERT_EQ(VRX_GetSatelliteCount(0), 3);
  EXPECT_EQ(VRX_GetSatelliteName(2), "A satellite");  // trailing blanks are not stored
  EXPECT_EQ(VRX_GetSatelliteOrbit(2), 3300);
  EXPECT_EQ(dialogs.back(), "Add Satellite");

  select(ListKind::Satellites, {1});
  // Add Transponder starts from the selected satellite with frequency 4000, symbol rate 22000 and
  // polarity index 1. With the frequency changed to 12345, the new row reads "12345 H 22000
  // [East]", so index 1 shows as H.
  fill = [](QDialog& dialog) {
    EXPECT_EQ(field<QLineEdit>(dialog, "EditSatellite")->text(), "East");
    EXPECT_EQ(field<QSpinBox>(dialog, "EditFrequency")->value(), 4000);
    EXPECT_EQ(field<QSpinBox>(dialog, "EditSymbolRate")->value(), 22000);
    EXPECT_EQ(field<QComboBox>(dialog, "ComboPolarity")->currentIndex(), 1);
    field<QSpinBox>(dialog, "EditFrequency")->setValue(12345);
    return true;
  };
  const int before = rows(ListKind::Transponders);
  run(cmd::ID_ADD_TP_TO_SATELLITE, 1);
  EXPECT_EQ(dialogs.back(), "Add Transponder");
  EXPECT_EQ(rows(ListKind::Transponders), before + 1);
  EXPECT_TRUE(texts(ListKind::Transponders).contains("12345 H 22000 [East]"));
}

TEST_F(ListCommandsTest, EditTransponderKeepsWholeMegahertzOnly) {
  // The engine holds 12000750 while the dialog's spin box shows the whole part, 12000. Accepting
  // it unchanged stores 12000 * 1000 = 12000000, so the 750 is dropped.
  VRX_EditTransponder(eastTp, 12000750, 1, 27500, 0);
  select(ListKind::Transponders, {1});
  fill = [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Edit Transponder");
    EXPECT_EQ(field<QSpinBox>(dialog, "EditFrequency")->value(), 12000);
    return true;
  };
  run(cmd::ID_EDIT_TP, 1);
  EXPECT_EQ(VRX_GetTransponderFreq(eastTp), 12000000u);
  EXPECT_TRUE(document.IsModified());
}

// Setting the default transponder marks the document but rebuilds no list: the network link is
// still set afterwards.
TEST_F(ListCommandsTest, SetDefaultTransponderStoresItWithoutRefreshing) {
  frame->view().OnRowClicked(ListKind::Networks, 1);
  select(ListKind::Transponders, {1});
  run(cmd::ID_SET_DEFAULT_TP, 1);
  EXPECT_EQ(frame->view().linkKind(), dabra::LinkKind::Network);
  EXPECT_TRUE(document.IsModified());
}

// ---- channels ---------------------------------------------------------------------------

TEST_F(ListCommandsTest, FlagCommandsRebuildEachSelectedRowUnselected) {
  // Each pair of commands turns one engine flag on and then off. The cases run in this order on
  // the same channels, so each expectation differs from the state the previous case left.
  const struct {
    int command;
    int32_t (*flag)(int32_t);
    bool on;
  } cases[] = {
      {cmd::ID_LOCK, VRX_IsChannelLocked, true},   {cmd::ID_UNLOCK, VRX_IsChannelLocked, false},
      {cmd::ID_SKIP, VRX_IsChannelSkipped, true},  {cmd::ID_SHOW, VRX_IsChannelSkipped, false},
      {cmd::ID_PAY, VRX_IsChannelScrambled, true}, {cmd::ID_FREE, VRX_IsChannelScrambled, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    select(ListKind::Tv, {0, 1, 2});
    // After the command the three rows are rebuilt and left unselected. Row 1 still carries
    // channel 1 as its item data and its RelatedBit is set.
    run(c.command, 0, 1);
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(c.flag(ch) != 0, c.on);
    EXPECT_EQ(list(ListKind::Tv).FirstSelectedRow(), -1);
    EXPECT_EQ(list(ListKind::Tv).Model().ItemData(1), 1);
    EXPECT_TRUE(list(ListKind::Tv).Model().RelatedBit(1));
  }
  // The source flag picks the list: the radio list has no selection here.
  select(ListKind::Tv, {0});
  // With the source flag 0 the command reads the radio list, which has no selection. Channel 0,
  // unlocked by the Unlock case, therefore stays unlocked.
  run(cmd::ID_LOCK, 0, 0);
  EXPECT_FALSE(VRX_IsChannelLocked(0));
}

// Only rows 0 and 2 go, and their slots become unused. The row removal is done in place: the
// network link remains, so no full refresh ran.
TEST_F(ListCommandsTest, DeleteChannelsRemovesOnlyTheSelectedRows) {
  frame->view().OnRowClicked(ListKind::Networks, 1);
  select(ListKind::Tv, {0, 2});
  run(cmd::ID_DELETE_CHANNELS, 0, 1);
  EXPECT_EQ(texts(ListKind::Tv), QStringList({"TvEast"}));
  EXPECT_FALSE(VRX_IsChannelUsed(0));
  EXPECT_FALSE(VRX_IsChannelUsed(2));
  EXPECT_EQ(frame->view().linkKind(), dabra::LinkKind::Network) << "no refresh";
  EXPECT_TRUE(document.IsModified());
}

// Each membership command uses the last row clicked in a network, CAS or favourite list. The
// network pair sets and clears channel 0's network and flips the row's RelatedBit.
TEST_F(ListCommandsTest, MembershipCommandsUseTheLastClickedItem) {
  frame->view().OnRowClicked(ListKind::Networks, 1);
  select(ListKind::Tv, {0});
  choose(ListKind::Tv, 0, cmd::ID_ADD_TO_NETWORK);
  EXPECT_EQ(VRX_GetChannelNetwork(0), net);
  EXPECT_FALSE(list(ListKind::Tv).Model().RelatedBit(0));
  choose(ListKind::Tv, 0, cmd::ID_DELETE_FROM_NETWORK);
  EXPECT_EQ(VRX_GetChannelNetwork(0), 0);
  EXPECT_TRUE(list(ListKind::Tv).Model().RelatedBit(0));

  // CAS row 3 stands for the bit of kCasSystems[3]. Radio row 1 is slot 4, since the radio
  // channels sit in slots 3 and 4.
  frame->view().OnRowClicked(ListKind::Cas, 3);
  select(ListKind::Radio, {1});
  choose(ListKind::Radio, 1, cmd::ID_ADD_TO_CAS);
  EXPECT_EQ(VRX_GetChannelCas(4), vrx::defaults::kCasSystems[3].bit);
  choose(ListKind::Radio, 1, cmd::ID_DELETE_FROM_CAS);
  EXPECT_EQ(VRX_GetChannelCas(4), 0);

  // Radio favourite row 5 sets bit 1 << 5 on radio row 0, which is slot 3.
  frame->view().OnRowClicked(ListKind::RadioFavourites, 5);
  select(ListKind::Radio, {0});
  choose(ListKind::Radio, 0, cmd::ID_ADD_TO_FAV);
  EXPECT_EQ(VRX_GetChannelFavourites(3), 1 << 5);
  choose(ListKind::Radio, 0, cmd::ID_DELETE_FROM_FAV);
  EXPECT_EQ(VRX_GetChannelFavourites(3), 0);
  EXPECT_TRUE(document.IsModified());
}

TEST_F(ListCommandsTest, EditChannelWritesNameAndPidsButNotTheServiceId) {
  select(ListKind::Radio, {0});
  // The dialog shows the channel's satellite, transponder and network read-only beside its
  // editable fields. The name and audio PID change, while the service id stays 4.
  fill = [](QDialog& dialog) {
    EXPECT_EQ(field<QLineEdit>(dialog, "EditChannelName")->text(), "RadioEast");
    EXPECT_EQ(field<QLineEdit>(dialog, "EditSatellite")->text(), "East");
    EXPECT_EQ(field<QLineEdit>(dialog, "EditTransponder")->text(), "12000 H 27500");
    EXPECT_EQ(field<QLineEdit>(dialog, "EditNetwork")->text(), QString::fromLatin1(VRX_GetNetworkName(0)));
    field<QLineEdit>(dialog, "EditChannelName")->setText("Renamed radio");
    field<QLineEdit>(dialog, "EditAudioPid")->setText("300");
    return true;
  };
  // A double click on the row.
  emit frame->view().editRequested(ListKind::Radio, 0, 0);
  EXPECT_EQ(dialogs.back(), "Edit Radio Channel");
  EXPECT_EQ(VRX_GetChannelName(3), "Renamed radio");
  int32_t video = 0, audio = 0, pcr = 0;
  VRX_GetChannelPids(3, &video, &audio, &pcr);
  EXPECT_EQ(audio, 300);
  EXPECT_EQ(VRX_GetChannelServiceId(3), 4);
  EXPECT_EQ(texts(ListKind::Radio)[0], "Renamed radio");
}

TEST_F(ListCommandsTest, AddedChannelsGetARowInTheListOfTheirKind) {
  select(ListKind::Transponders, {0});
  // A channel added to a transponder starts with video PID and service id 8191 and shows the
  // transponder it goes to. The 28-character name is cut to 19, "New TV channel name".
  fill = [](QDialog& dialog) {
    EXPECT_EQ(field<QLineEdit>(dialog, "EditVideoPid")->text(), "8191");
    EXPECT_EQ(field<QLineEdit>(dialog, "EditSid")->text(), "8191");
    EXPECT_EQ(field<QLineEdit>(dialog, "EditTransponder")->text(), "11000 H 27500");
    field<QLineEdit>(dialog, "EditChannelName")->setText("New TV channel name too long");
    field<QLineEdit>(dialog, "EditVideoPid")->setText("500");
    field<QLineEdit>(dialog, "EditSid")->setText("77");
    return true;
  };
  run(cmd::ID_ADD_CHANNEL_TO_TP, 0);
  EXPECT_EQ(dialogs.back(), "Add TV Channel");
  ASSERT_EQ(rows(ListKind::Tv), 4);
  EXPECT_EQ(texts(ListKind::Tv).back(), "New TV channel name");
  // The new row's item data is the new slot, whose transponder is the selected west one.
  EXPECT_EQ(VRX_GetChannelTransponder(list(ListKind::Tv).Model().ItemData(3)), westTp);

  select(ListKind::Radio, {1});
  fill = [](QDialog& dialog) {
    field<QLineEdit>(dialog, "EditSid")->setText("78");
    field<QLineEdit>(dialog, "EditAudioPid")->setText("300");
    return true;
  };
  // Add Channel Like copies radio row 1 and opens "Add Radio Channel". Only the service id and
  // audio PID are set here, so the engine, not the dialog title, decides which list the channel
  // joins.
  run(cmd::ID_ADD_CHANNEL_LIKE, 1, 0);
  EXPECT_EQ(dialogs.back(), "Add Radio Channel");
  // The engine decides the kind from the PIDs; the row goes to that list.
  const int32_t added = VRX_GetLastChannel();
  const ListKind kind = VRX_IsTvChannel(added) ? ListKind::Tv : ListKind::Radio;
  // 4 TV rows after the first add, plus 2 radio rows, plus the one new channel in whichever list.
  EXPECT_EQ(rows(ListKind::Tv) + rows(ListKind::Radio), 4 + 2 + 1);
  EXPECT_EQ(list(kind).Model().ItemData(rows(kind) - 1), added);
  EXPECT_EQ(texts(kind).back(), "Untitled");
}

// The first add to the east transponder succeeds and gives a fourth TV row.
TEST_F(ListCommandsTest, AChannelTheEngineRefusesGetsNoRowAndTheUserIsTold) {
  select(ListKind::Transponders, {1});
  fill = [](QDialog&) { return true; };
  run(cmd::ID_ADD_CHANNEL_TO_TP, 1);
  ASSERT_EQ(rows(ListKind::Tv), 4);
  // The transponder goes away behind the row's back.
  VRX_DeleteTransponderServices(eastTp, 0);
  // This time the engine refuses the channel. Neither channel list gains a row, and exactly one
  // message containing "not added" is shown.
  run(cmd::ID_ADD_CHANNEL_TO_TP, 1);
  EXPECT_EQ(rows(ListKind::Tv), 4);
  EXPECT_EQ(rows(ListKind::Radio), 2);
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_NE(prompter.messages()[0].find("not added"), std::string::npos);
}

// Service id 3 already belongs to a channel on that transponder, so the add updates that channel.
// The TV list keeps its three rows and no message is shown.
TEST_F(ListCommandsTest, AnAddThatUpdatesAnExistingChannelAddsNoSecondRow) {
  select(ListKind::Tv, {1});
  fill = [](QDialog& dialog) {
    field<QLineEdit>(dialog, "EditSid")->setText("3");  // the service id of TvEast2
    field<QLineEdit>(dialog, "EditVideoPid")->setText("600");
    return true;
  };
  run(cmd::ID_ADD_CHANNEL_LIKE, 1, 1);
  EXPECT_EQ(rows(ListKind::Tv), 3);
  EXPECT_TRUE(prompter.messages().empty());
}

// A new channel belongs to the network "None". Once the user has renamed
// that network the engine makes a new "None" for it: both add commands show
// it in the networks list, and the next add finds it there.
TEST_F(ListCommandsTest, AnAddAfterNoneWasRenamedShowsTheNewNoneNetwork) {
  // The rename goes through the model's EditRole, as an in-place edit would.
  auto& networks = list(ListKind::Networks).Model();
  ASSERT_EQ(VRX_GetNetworkName(0), std::string("None"));
  networks.setData(networks.index(0), "Renamed", Qt::EditRole);
  const int32_t before = VRX_GetNetworkCount();
  select(ListKind::Tv, {0});
  fill = [](QDialog& dialog) {
    field<QLineEdit>(dialog, "EditSid")->setText("91");
    field<QLineEdit>(dialog, "EditVideoPid")->setText("500");
    return true;
  };
  // Both cases expect before + 1 networks. The first add creates the new "None"; the second finds
  // it, so the count does not grow again.
  const struct {
    const char* how;
    std::function<void()> add;
    int32_t networks;
  } cases[] = {
      {"Add Channel Like", [&] { run(cmd::ID_ADD_CHANNEL_LIKE, 0, 1); }, before + 1},
      {"Add Channel to the transponder", [&] { run(cmd::ID_ADD_CHANNEL_TO_TP, 0); }, before + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    c.add();
    ASSERT_EQ(VRX_GetNetworkCount(), c.networks);
    EXPECT_EQ(rows(ListKind::Networks), VRX_GetNetworkCount());
    EXPECT_EQ(texts(ListKind::Networks).back(), "None");
    // The last channel added belongs to the last network slot, count - 1, which is the new "None".
    EXPECT_EQ(VRX_GetChannelNetwork(VRX_GetLastChannel()), c.networks - 1);
  }
}

// ---- renaming ---------------------------------------------------------------------------

// A rename handed more than fits (the editor lets no more be typed) shows
// and stores what the engine keeps.
TEST_F(ListCommandsTest, RenamesShowAndStoreWhatFits) {
  // `limit` is how many characters the list's editor holds; `expected` is what the engine stores.
  const struct {
    ListKind kind;
    int row;
    std::function<std::string()> stored;
    std::string expected;
    int limit;
  } cases[] = {
      {ListKind::Networks, 1, [] { return VRX_GetNetworkName(1); }, "A network name", 15},
      {ListKind::TvFavourites, 3, [] { return favouriteGroupName(1, 3); }, "A network name", 14},
      {ListKind::RadioFavourites, 0, [] { return favouriteGroupName(0, 0); }, "A network name", 14},
  };
  // 31 characters. Cut to a network's 15 they give "A network name " with a trailing blank, which
  // the engine drops. Cut to a favourite's 14 they give "A network name" with no blank.
  const QString typed = "A network name longer than fits";
  for (const auto& c : cases) {
    // Cleared on each case so every rename must mark the document on its own.
    document.SetModifiedFlag(false);
    auto& model = list(c.kind).Model();
    model.setData(model.index(c.row), typed, Qt::EditRole);
    // A network shows the name as the engine keeps it (without the blank
    // the cut left at its end); a favourite group as typed.
    EXPECT_EQ(texts(c.kind)[c.row],
              c.kind == ListKind::Networks ? QString::fromStdString(c.expected) : typed.left(c.limit));
    EXPECT_EQ(c.stored(), c.expected);
    EXPECT_TRUE(document.IsModified());
    // After a full refresh every list shows the engine's name, so a favourite row matches
    // `expected` too.
    frame->view().RefreshAll();
    EXPECT_EQ(texts(c.kind)[c.row], QString::fromStdString(c.expected));
  }
}

// The network list shows the names the engine holds: a rename the engine
// refuses keeps the old name on screen, and a network added after an
// unnamed row takes the next slot, leaving no empty one between.
TEST_F(ListCommandsTest, TheNetworkListShowsWhatTheEngineKeeps) {
  const auto engineNames = [] {
    QStringList names;
    for (int32_t slot = 0; slot < VRX_GetNetworkCount(); ++slot) names << QString::fromLatin1(VRX_GetNetworkName(slot));
    return names;
  };
  auto& model = list(ListKind::Networks).Model();
  // An empty name, a name of blanks only, and the name of network 0 are each refused. Network 1
  // keeps "Net A", and the list still matches the engine slot for slot.
  for (const char* refused : {"", "   ", "None"}) {
    SCOPED_TRACE(refused);
    model.setData(model.index(1), QString(refused), Qt::EditRole);
    EXPECT_EQ(VRX_GetNetworkName(1), std::string("Net A"));
    EXPECT_EQ(texts(ListKind::Networks), engineNames());
  }

  const int32_t networks = VRX_GetNetworkCount();
  // No editor text is given here, so this network row gets no name and takes no engine slot.
  choose(ListKind::Networks, 0, cmd::ID_ADD_NETWORK);  // left unnamed (Esc)
  choose(ListKind::Networks, 0, cmd::ID_ADD_NETWORK);
  // The second Add Network row is named, and the engine puts it in the next slot with no unnamed
  // slot before it.
  model.setData(model.index(rows(ListKind::Networks) - 1), "Net B", Qt::EditRole);
  ASSERT_EQ(VRX_GetNetworkCount(), networks + 1);
  EXPECT_EQ(VRX_GetNetworkName(networks), std::string("Net B"));
  EXPECT_EQ(texts(ListKind::Networks), engineNames());
}

// Add Network opens an editor on an "Untitled" row; the network comes into
// being with a name the engine takes, and a row whose edit ends without one
// goes at once: the list never shows a network the file would not keep.
TEST_F(ListCommandsTest, AddNetworkKeepsItsRowOnlyForANameTheEngineTakes) {
  // The window is shown so the in-place editor exists as a widget and takes key clicks.
  frame->show();
  const int32_t networks = VRX_GetNetworkCount();
  const auto addNetwork = [&] {
    choose(ListKind::Networks, 0, cmd::ID_ADD_NETWORK);
    auto& networkList = list(ListKind::Networks);
    // The editor sits as the index widget of the last row, the one Add Network appended.
    auto* editor = qobject_cast<QLineEdit*>(networkList.indexWidget(networkList.Model().index(rows(ListKind::Networks) - 1)));
    EXPECT_NE(editor, nullptr) << "an editor is open on the new row";
    EXPECT_EQ(texts(ListKind::Networks).back(), "Untitled");
    return editor;
  };
  const struct {
    const char* how;
    // A null `typed` stands for Esc; otherwise the text is typed and ended with Return.
    const char* typed;  // nullptr: Esc
    bool kept;
  } cases[] = {
      {"Esc", nullptr, false},
      {"an empty name", "", false},
      {"the name of another network", "None", false},
      {"a new name", "Net B", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    QLineEdit* editor = addNetwork();
    ASSERT_NE(editor, nullptr);
    // The row is no network yet.
    EXPECT_FALSE(document.IsModified());
    if (c.typed) {
      editor->setText(c.typed);
      QTest::keyClick(editor, Qt::Key_Return);
    } else {
      QTest::keyClick(editor, Qt::Key_Escape);
    }
    QCoreApplication::processEvents();  // Enter commits through a queued call
    // Only the new name creates a network. Esc, an empty name and the duplicate "None" create
    // none, and their row goes with the edit.
    EXPECT_EQ(VRX_GetNetworkCount(), networks + (c.kept ? 1 : 0));
    EXPECT_EQ(rows(ListKind::Networks), VRX_GetNetworkCount());
    // The list's last row names the engine's last network, so no refused row is left behind.
    EXPECT_EQ(texts(ListKind::Networks).back(), QString::fromLatin1(VRX_GetNetworkName(VRX_GetNetworkCount() - 1)));
  }
  EXPECT_EQ(VRX_GetNetworkName(networks), std::string("Net B"));
}

// Renaming the clicked TV favourite group updates the TV channel list's filter suffix, the name
// the channel menu shows in brackets.
TEST_F(ListCommandsTest, AFavouriteRenameNamesTheLinkedGroupInTheChannelMenu) {
  frame->view().OnRowClicked(ListKind::TvFavourites, 2);
  auto& model = list(ListKind::TvFavourites).Model();
  model.setData(model.index(2), "Sports", Qt::EditRole);
  EXPECT_EQ(list(ListKind::Tv).filterKind, dabra::FilterKind::TvFavourite);
  EXPECT_EQ(list(ListKind::Tv).FilterSuffix, " [Sports]");
}

// ---- names as the user typed them -------------------------------------------------------

// Each way a name goes from a window into the engine: a dialog's name field
// or an in-place rename. `put` enters the name and ends the command with OK
// (or Enter); `stored` reads what the engine keeps.
struct NamePath {
  // `limit` is the number of characters the engine keeps for names on this path.
  const char* what;
  int limit;
  // Enters the name and ends the command with OK or Enter.
  std::function<void(const QString&)> put;
  std::function<std::string()> stored;
};

// Runs the same name checks through every path a name takes into the engine.
class NameTest : public ListCommandsTest {
 protected:
  // A command whose dialog gets `name` in its field `fieldName`.
  std::function<void(const QString&)> ViaDialog(const char* fieldName, int command, ListKind kind, int tvSource) {
    // `this` is captured for select, run and `fill`. Row 0 is selected and `fill` is set again on
    // every call, so each call is one complete command.
    return [=, this](const QString& name) {
      select(kind, {0});
      fill = [=](QDialog& dialog) {
        field<QLineEdit>(dialog, fieldName)->setText(name);
        return true;
      };
      run(command, 0, tvSource);
    };
  }
  // Writes the name through the model's EditRole, as an in-place rename commits it.
  std::function<void(const QString&)> ViaRename(ListKind kind, int row) {
    return [=, this](const QString& name) {
      auto& model = list(kind).Model();
      model.setData(model.index(row), name, Qt::EditRole);
    };
  }
  // Limits: satellites 11, channels 19, networks 15, favourite groups 14. The add paths create a
  // new satellite or channel on every call and read back the last one.
  std::vector<NamePath> Paths() {
    const auto lastSatellite = [] { return VRX_GetSatelliteName(VRX_GetSatelliteCount(0) - 1); };
    const auto lastChannel = [] { return VRX_GetChannelName(VRX_GetLastChannel()); };
    return {
        {"Add Satellite", 11, ViaDialog("EditSatName", cmd::ID_ADD_SATELLITE, ListKind::Satellites, 0), lastSatellite},
        {"Edit Satellite", 11, ViaDialog("EditSatName", cmd::ID_EDIT_SATELLITE, ListKind::Satellites, 0),
         [this] { return VRX_GetSatelliteName(VRX_SatelliteAt(list(ListKind::Satellites).Model().ItemData(0))); }},
        {"Edit TV Channel", 19, ViaDialog("EditChannelName", cmd::ID_EDIT_CHANNEL, ListKind::Tv, 1),
         [this] { return VRX_GetChannelName(list(ListKind::Tv).Model().ItemData(0)); }},
        {"Add TV Channel", 19, ViaDialog("EditChannelName", cmd::ID_ADD_CHANNEL_LIKE, ListKind::Tv, 1), lastChannel},
        {"Add Channel to a transponder", 19,
         ViaDialog("EditChannelName", cmd::ID_ADD_CHANNEL_TO_TP, ListKind::Transponders, 0), lastChannel},
        {"Rename Network", 15, ViaRename(ListKind::Networks, 1), [] { return VRX_GetNetworkName(1); }},
        {"Rename TV Favorate", 14, ViaRename(ListKind::TvFavourites, 3), [] { return favouriteGroupName(1, 3); }},
        {"Rename Radio Favorate", 14, ViaRename(ListKind::RadioFavourites, 0), [] { return favouriteGroupName(0, 0); }},
    };
  }
};

// Names hold Latin-1: every byte from 0xC4 to 0xFF goes in as its letter and
// is stored as that byte.
TEST_F(NameTest, EveryEightBitLetterIsStoredByteForByte) {
  std::string letters;
  // The letters from 0xC4 to 0xFF, 60 bytes in all.
  for (int byte = 0xC4; byte <= 0xFF; ++byte) letters += char(byte);
  for (const NamePath& path : Paths()) {
    SCOPED_TRACE(path.what);
    // The bytes go in chunks of the path's limit. For 11 that is chunks at 0, 11, 22, 33, 44 and
    // 55, the last holding 5 bytes; for 19 it is four chunks, the last holding 3. Every chunk must
    // come back unchanged.
    for (size_t at = 0; at < letters.size(); at += size_t(path.limit)) {
      const std::string name = letters.substr(at, size_t(path.limit));
      // fromLatin1 turns each byte into the letter with that code.
      path.put(QString::fromLatin1(name.data(), qsizetype(name.size())));
      EXPECT_EQ(path.stored(), name);
    }
    // No path shows a message for any of these letters.
    EXPECT_TRUE(prompter.messages().empty());
  }
}

// A character Latin-1 cannot hold is never stored as something else: the
// dialog stays open (the command does nothing) and a rename keeps the old
// name, with a message naming the character.
TEST_F(NameTest, ACharacterLatin1CannotHoldIsRefusedByName) {
  for (const NamePath& path : Paths()) {
    SCOPED_TRACE(path.what);
    // The euro sign and a Cyrillic letter both lie outside Latin-1.
    for (const QString& refused : {QString("Euro \u20AC"), QString("\u0416")}) {
      // Snapshot taken before the attempt: the stored name, the satellite and channel counts, and
      // the network and TV favourite lists, all of which must be unchanged afterwards.
      const std::string before = path.stored();
      const int32_t satellites = VRX_GetSatelliteCount(0);
      const int32_t channels = VRX_GetChannelCount();
      const QStringList networks = texts(ListKind::Networks);
      const QStringList groups = texts(ListKind::TvFavourites);
      const size_t shown = prompter.messages().size();
      path.put(refused);
      EXPECT_EQ(path.stored(), before);
      EXPECT_EQ(VRX_GetSatelliteCount(0), satellites);
      EXPECT_EQ(VRX_GetChannelCount(), channels);
      EXPECT_EQ(texts(ListKind::Networks), networks);
      EXPECT_EQ(texts(ListKind::TvFavourites), groups);
      ASSERT_EQ(prompter.messages().size(), shown + 1);
      // The message must quote the refused character, the last one of each string, in its UTF-8
      // form.
      const QString character = refused.right(1);
      EXPECT_NE(prompter.messages().back().find("\"" + character.toStdString() + "\""), std::string::npos)
          << prompter.messages().back();
    }
  }
}

// What is typed is what is stored: no field or in-place editor takes more
// characters than the engine keeps.
TEST_F(NameTest, TypedNamesAreStoredWhole) {
  // The window is shown so key clicks reach the fields and editors.
  frame->show();
  // 30 characters, more than any name field holds.
  const QString typed = "Thirty characters typed here..";
  // Typing into a dialog's field, key by key.
  const auto typeInto = [&](const char* fieldName, QString& shown) {
    // Types the text key by key, so the field's own length limit cuts it, and records what the
    // field ends up holding.
    return [=, &shown](QDialog& dialog) {
      auto* edit = field<QLineEdit>(dialog, fieldName);
      edit->clear();
      QTest::keyClicks(edit, typed);
      shown = edit->text();
      return true;
    };
  };
  const struct {
    const char* what;
    const char* fieldName;
    int command;
    ListKind kind;
    int tvSource;
    std::function<std::string()> stored;
  } dialogCases[] = {
      {"Add Satellite", "EditSatName", cmd::ID_ADD_SATELLITE, ListKind::Satellites, 0,
       [] { return VRX_GetSatelliteName(VRX_GetSatelliteCount(0) - 1); }},
      {"Edit TV Channel", "EditChannelName", cmd::ID_EDIT_CHANNEL, ListKind::Tv, 1,
       [this] { return VRX_GetChannelName(list(ListKind::Tv).Model().ItemData(0)); }},
  };
  for (const auto& c : dialogCases) {
    SCOPED_TRACE(c.what);
    QString shown;
    select(c.kind, {0});
    fill = typeInto(c.fieldName, shown);
    run(c.command, 0, c.tvSource);
    // The field held fewer characters than were typed, and the engine stored exactly what it held.
    EXPECT_LT(shown.size(), typed.size());
    EXPECT_EQ(QString::fromStdString(c.stored()), shown);
  }
  // Typing into the in-place editor, ended with Enter.
  const struct {
    ListKind kind;
    std::function<std::string()> stored;
  } renameCases[] = {
      {ListKind::Networks, [] { return VRX_GetNetworkName(1); }},
      {ListKind::RadioFavourites, [] { return favouriteGroupName(0, 1); }},
  };
  for (const auto& c : renameCases) {
    SCOPED_TRACE(int(c.kind));
    CColourListCtrl& target = list(c.kind);
    select(c.kind, {1});
    // F2 renames the current row, so row 1 is made current as well as selected.
    target.setCurrentIndex(target.Model().index(1));
    QTest::keyClick(&target, Qt::Key_F2);
    // The in-place editor is found as a child of the list's viewport.
    auto* editor = target.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Selecting the old name first lets the typed text replace it instead of being appended.
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    const QString shown = editor->text();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor hands its text on queued
    EXPECT_LT(shown.size(), typed.size());
    EXPECT_EQ(texts(c.kind)[1], shown);
    EXPECT_EQ(QString::fromStdString(c.stored()), shown);
  }
}

// ---- find -------------------------------------------------------------------------------

TEST_F(ListCommandsTest, FindSelectsTheFirstRowStartingWithTheText) {
  // A null `typed` stands for Esc, given by `fill` returning false.
  const struct {
    const char* typed;  // nullptr: Esc
    int tvSource;
    int selected;
    std::vector<std::string> messages;
  } cases[] = {
      {"tveast", 1, 1, {}},
      {"RADIOW", 0, 1, {}},
      {"Radio", 1, -1, {"Not found"}},
      {nullptr, 1, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "Esc");
    // A fresh frame for each case, so the prompter's messages and the selection start clean.
    SetUp();
    const ListKind kind = c.tvSource ? ListKind::Tv : ListKind::Radio;
    select(kind, {c.typed ? 0 : 2});
    fill = [&](QDialog& dialog) {
      if (!c.typed) return false;
      field<QLineEdit>(dialog, "EditFindName")->setText(c.typed);
      return true;
    };
    const size_t shownBefore = prompter.messages().size();
    run(cmd::ID_FIND_CHANNEL, 0, c.tvSource);
    EXPECT_EQ(dialogs.back(), "Find Channel");
    // When a row is found or kept it is the only one selected.
    if (c.selected >= 0) {
      EXPECT_EQ(list(kind).FirstSelectedRow(), c.selected);
      EXPECT_EQ(list(kind).selectionModel()->selectedRows().size(), 1);
    }
    const std::vector<std::string> shown = prompter.messages();
    // Only the messages this case added are compared.
    EXPECT_EQ(std::vector<std::string>(shown.begin() + std::ptrdiff_t(shownBefore), shown.end()), c.messages);
    EXPECT_FALSE(document.IsModified());
  }
}

// Defined with the drag tests below; the key test also checks slot order with it.
std::vector<std::string> TvNamesInSlotOrder();

// Find Next and Find Previous go on from the current row round the list's
// end, in the channel list with the focus; without a search yet they ask
// for the text. A search never marks the document.
TEST_F(ListCommandsTest, FindNextAndPreviousGoRoundTheListWithoutMarkingTheDocument) {
  // Shown and activated so the channel list can hold the focus that picks the list to search.
  frame->show();
  frame->activateWindow();
  fill = [&](QDialog& dialog) {
    field<QLineEdit>(dialog, "EditFindName")->setText("tveast");
    return true;
  };
  CColourListCtrl& tv = list(ListKind::Tv);  // TvWest, TvEast, TvEast2
  select(ListKind::Tv, {0});
  tv.setFocus();
  QCoreApplication::processEvents();
  const struct {
    int command;
    int row;
  } steps[] = {
      {cmd::ID_FIND_NEXT, 1},      // no search yet: asks, then finds after row 0
      {cmd::ID_FIND_NEXT, 2},      //
      {cmd::ID_FIND_NEXT, 1},      // round the end
      {cmd::ID_FIND_PREVIOUS, 2},  // back past TvWest, round the start
      {cmd::ID_FIND_PREVIOUS, 1},
  };
  for (const auto& step : steps) {
    frame->Command(step.command)->trigger();
    EXPECT_EQ(tv.currentIndex().row(), step.row);
    EXPECT_EQ(tv.selectionModel()->selectedRows().size(), 1);
  }
  // Only the first Find Next opened the dialog; the later steps reuse its text.
  EXPECT_EQ(dialogs, QStringList{"Find Channel"});
  EXPECT_FALSE(document.IsModified());
  // The radio list, with the focus, is searched for the same text.
  list(ListKind::Radio).setFocus();
  QCoreApplication::processEvents();
  // The radio list now has the focus and no radio name starts with "tveast", so "Not found" is
  // shown.
  frame->Command(cmd::ID_FIND_NEXT)->trigger();
  EXPECT_EQ(prompter.messages(), std::vector<std::string>{"Not found"});
  EXPECT_EQ(frame->Command(cmd::ID_FIND_NEXT)->shortcut(), QKeySequence(Qt::Key_F3));
  EXPECT_EQ(frame->Command(cmd::ID_FIND_PREVIOUS)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
}

// The channel lists' keys, through the commands they stand for: Delete is
// one undo step, F2 and Enter open the channel dialog, Ctrl+Up and
// Ctrl+Down move the selected channels a row (a block moves as one, each is
// one step), Ctrl+G makes a channel number current.
TEST_F(ListCommandsTest, TheChannelListsKeysDoWhatTheirCommandsDo) {
  frame->show();
  frame->activateWindow();
  CColourListCtrl& tv = list(ListKind::Tv);  // TvWest, TvEast, TvEast2
  tv.setFocus();
  QCoreApplication::processEvents();
  const QStringList all{"TvWest", "TvEast", "TvEast2"};

  // Both F2 and Return open the channel dialog; `fill` is empty, so it is cancelled.
  for (Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) {
    select(ListKind::Tv, {1});
    dialogs.clear();
    QTest::keyClick(&tv, key);
    EXPECT_EQ(dialogs, QStringList{"Edit TV Channel"}) << key;
  }

  // Ctrl+Down on rows 0 and 1 moves the block below TvEast2 and keeps it selected at 1 and 2. Rows
  // 0 and 2 cannot move down because row 2 is last, so nothing moves. Row 2 up swaps it with row
  // 1.
  const struct {
    std::initializer_list<int> selected;
    Qt::Key key;
    QStringList after;
    QList<int> selectedAfter;
  } moves[] = {
      {{0, 1}, Qt::Key_Down, {"TvEast2", "TvWest", "TvEast"}, {1, 2}},
      {{1, 2}, Qt::Key_Up, {"TvEast", "TvEast2", "TvWest"}, {0, 1}},
      {{0, 2}, Qt::Key_Down, {"TvWest", "TvEast", "TvEast2"}, {0, 2}},  // the last row cannot go down: nothing
      {{2}, Qt::Key_Up, {"TvWest", "TvEast2", "TvEast"}, {1}},
  };
  for (const auto& m : moves) {
    // Each move starts from the original order with a new frame, which is shown and focused again.
    SetUp();
    frame->show();
    frame->activateWindow();
    CColourListCtrl& channels = list(ListKind::Tv);
    channels.setFocus();
    QCoreApplication::processEvents();
    select(ListKind::Tv, m.selected);
    // The undo stack must grow by one for each real move and by none when nothing moved.
    const int steps = frame->history().stack().count();
    QTest::keyClick(&channels, m.key, Qt::ControlModifier);
    EXPECT_EQ(texts(ListKind::Tv), m.after);
    std::vector<std::string> inSlots;
    for (const QString& name : m.after) inSlots.push_back(name.toStdString());
    // The engine slots of the TV channels follow the same order as the rows.
    EXPECT_EQ(TvNamesInSlotOrder(), inSlots);
    QList<int> selected;
    for (const QModelIndex& index : channels.selectionModel()->selectedRows()) selected << index.row();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, m.selectedAfter);
    const bool moved = m.after != all;
    EXPECT_EQ(frame->history().stack().count(), steps + (moved ? 1 : 0));
    if (moved) {
      // Undo restores the original row order.
      frame->Command(cmd::ID_EDIT_UNDO)->trigger();
      EXPECT_EQ(texts(ListKind::Tv), all);
    }
  }

  SetUp();
  frame->show();
  frame->activateWindow();
  CColourListCtrl& channels = list(ListKind::Tv);
  channels.setFocus();
  QCoreApplication::processEvents();
  select(ListKind::Tv, {0, 2});
  // Deleting two rows is one undo step named "Delete Channel", and undo restores both.
  QTest::keyClick(&channels, Qt::Key_Delete);
  EXPECT_EQ(texts(ListKind::Tv), QStringList{"TvEast"});
  EXPECT_EQ(frame->history().stack().undoText(), "Delete Channel");
  frame->Command(cmd::ID_EDIT_UNDO)->trigger();
  EXPECT_EQ(texts(ListKind::Tv), all);

  // Ctrl+G asks for a channel number in an input dialog, and 3 is given.
  fill = [&](QDialog& dialog) {
    auto* box = qobject_cast<QInputDialog*>(&dialog);
    EXPECT_NE(box, nullptr);
    if (box) box->setIntValue(3);
    return true;
  };
  select(ListKind::Tv, {0});
  QTest::keyClick(&channels, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(dialogs.back(), "Go to Channel");
  // Channel number 3 lands on row index 2, so the numbers count from 1, and going to it leaves the
  // document unmodified.
  EXPECT_EQ(channels.currentIndex().row(), 2);
  EXPECT_FALSE(document.IsModified());
}

// ---- drag and drop ----------------------------------------------------------------------

std::vector<std::string> TvNamesInSlotOrder() {
  std::vector<std::string> out;
  for (int ch = 0; ch < VRX_GetChannelCount(); ++ch)
    if (VRX_IsChannelUsed(ch) && VRX_IsTvChannel(ch)) out.push_back(VRX_GetChannelName(ch));
  return out;
}

// The cases run one after another on the same list, each starting from the order the previous one
// left.
TEST_F(ListCommandsTest, MovingChannelsKeepsRowsAndSlotsInTheSameOrder) {
  // TvFour's slot lies after the two radio slots, so moving it reorders TV slots across them.
  addTv(west, westTp, "TvFour", 11);  // slot 5, after the radio channels
  frame->view().RefreshAll();
  const struct {
    std::initializer_list<int> selected;
    int target;
    QStringList rows;
  } cases[] = {
      {{3}, 0, {"TvFour", "TvWest", "TvEast", "TvEast2"}},
      // The moved rows land before the drop row, in the order they stood.
      {{0, 1}, 3, {"TvEast", "TvFour", "TvWest", "TvEast2"}},
      {{1, 3}, 2, {"TvEast", "TvFour", "TvEast2", "TvWest"}},
  };
  for (const auto& c : cases) {
    select(ListKind::Tv, c.selected);
    frame->channelDrag().MoveSelectedTo(list(ListKind::Tv), c.target);
    EXPECT_EQ(texts(ListKind::Tv), c.rows);
    std::vector<std::string> expected;
    for (const QString& name : c.rows) expected.push_back(name.toStdString());
    EXPECT_EQ(TvNamesInSlotOrder(), expected);
    // Every row names its channel again.
    for (int row = 0; row < rows(ListKind::Tv); ++row)
      EXPECT_EQ(QString::fromStdString(VRX_GetChannelName(list(ListKind::Tv).Model().ItemData(row))), c.rows[row]);
    // The radio rows stay as they were in every case.
    EXPECT_EQ(texts(ListKind::Radio), QStringList({"RadioEast", "RadioWest"}));
  }
  EXPECT_TRUE(document.IsModified());
}

TEST_F(ListCommandsTest, ADropOutsideItsOwnListChangesNothing) {
  frame->show();
  dabra::CChannelDrag& drag = frame->channelDrag();
  CColourListCtrl& tv = list(ListKind::Tv);
  CColourListCtrl& radio = list(ListKind::Radio);
  const auto globalOfRow = [](CColourListCtrl& l, int row) {
    return l.viewport()->mapToGlobal(l.visualRect(l.Model().index(row)).center());
  };
  QWidget* under = nullptr;
  // The finder tells the drag which widget lies under the drop point; here it returns whatever
  // `under` holds.
  drag.setWidgetFinder([&](const QPoint&) { return under; });
  // A drop on the radio list, on no widget, or on the network list leaves the rows and the slots
  // as they were, and ends the drag.
  for (QWidget* target : {static_cast<QWidget*>(radio.viewport()), static_cast<QWidget*>(nullptr),
                          static_cast<QWidget*>(list(ListKind::Networks).viewport())}) {
    select(ListKind::Tv, {2});
    ASSERT_TRUE(drag.BeginDrag(tv, globalOfRow(tv, 2)));
    under = target;
    drag.MoveTo(globalOfRow(radio, 0));
    drag.Drop(globalOfRow(radio, 0));
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(texts(ListKind::Tv), QStringList({"TvWest", "TvEast", "TvEast2"}));
    EXPECT_EQ(TvNamesInSlotOrder(), std::vector<std::string>({"TvWest", "TvEast", "TvEast2"}));
  }
  EXPECT_FALSE(document.IsModified());
  // On its own list the rows move.
  select(ListKind::Tv, {2});
  ASSERT_TRUE(drag.BeginDrag(tv, globalOfRow(tv, 2)));
  under = tv.viewport();
  // Row 2 dropped on row 0 goes before it.
  drag.Drop(globalOfRow(tv, 0));
  EXPECT_EQ(texts(ListKind::Tv), QStringList({"TvEast2", "TvWest", "TvEast"}));
  // No selection, no drag.
  tv.clearSelection();
  // A drag needs a selected row to start.
  EXPECT_FALSE(drag.BeginDrag(tv, globalOfRow(tv, 0)));
}

TEST_F(ListCommandsTest, DraggingNearAnEdgeScrollsTheListARowAtATime) {
  // 60 more rows give the list enough height to scroll.
  for (int i = 0; i < 60; ++i) addTv(east, eastTp, ("More " + std::to_string(i)).c_str(), 100 + i);
  frame->view().RefreshAll();
  frame->show();
  CColourListCtrl& tv = list(ListKind::Tv);
  // With row 30 at the top, there is room to scroll up.
  tv.scrollTo(tv.Model().index(30), QAbstractItemView::PositionAtTop);
  dabra::CChannelDrag& drag = frame->channelDrag();
  drag.setWidgetFinder([&](const QPoint&) { return tv.viewport(); });
  const auto global = [&](int y) { return tv.viewport()->mapToGlobal(QPoint(5, y)); };
  select(ListKind::Tv, {31});
  ASSERT_TRUE(drag.BeginDrag(tv, global(tv.visualRect(tv.Model().index(31)).center().y())));
  // A point near the top of the viewport starts scrolling up, even though the list's first row is
  // far above.
  drag.MoveTo(global(2));  // the first row in view, not the list's first
  EXPECT_TRUE(drag.scrollingUp());
  EXPECT_FALSE(drag.scrollingDown());
  const int top = tv.verticalScrollBar()->value();
  // ScrollStep is what the drag's timer calls, so the test steps it by hand.
  drag.ScrollStep(true);
  EXPECT_LT(tv.verticalScrollBar()->value(), top);
  drag.MoveTo(global(tv.viewport()->height() - 3));  // the last row in view
  EXPECT_FALSE(drag.scrollingUp());
  EXPECT_TRUE(drag.scrollingDown());
  // In the middle of the viewport neither direction is active.
  drag.MoveTo(global(tv.viewport()->height() / 2));
  EXPECT_FALSE(drag.scrollingUp());
  EXPECT_FALSE(drag.scrollingDown());
  drag.Drop(global(tv.viewport()->height() / 2));
  // After the drop a timer step does nothing.
  const int after = tv.verticalScrollBar()->value();
  // The drag has ended, so a late timer step leaves the scroll position alone.
  drag.ScrollStep(true);
  EXPECT_EQ(tv.verticalScrollBar()->value(), after);
}

// A drag made with the mouse: the list scrolls while the pointer rests on
// its first row in view; the rows go before the row under the pointer when
// the button is released, whatever scrolled, and the list goes on showing
// them there, selected. Esc ends a drag with nothing moved.
TEST_F(ListCommandsTest, ADropLandsBeforeTheRowUnderThePointerWhateverScrolled) {
  // 100 more rows give room to scroll 20 rows up from row 60.
  for (int i = 0; i < 100; ++i) addTv(east, eastTp, ("More " + std::to_string(i)).c_str(), 100 + i);
  frame->view().RefreshAll();
  frame->show();
  CColourListCtrl& tv = list(ListKind::Tv);
  QWidget* viewport = tv.viewport();
  dabra::CChannelDrag& drag = frame->channelDrag();
  tv.scrollTo(tv.Model().index(60), QAbstractItemView::PositionAtTop);
  const QPoint start = tv.visualRect(tv.Model().index(62)).center();
  const QString dragged = texts(ListKind::Tv)[62];
  select(ListKind::Tv, {62});
  QTest::mousePress(viewport, Qt::LeftButton, {}, start);
  // The second move goes far enough from the press for the drag to start, which the assertion
  // checks.
  QTest::mouseMove(viewport, start - QPoint(0, 3));
  QTest::mouseMove(viewport, start - QPoint(0, 20));
  ASSERT_TRUE(drag.dragging());
  const QPoint edge(5, 3);  // on the first row in view
  QTest::mouseMove(viewport, edge);
  ASSERT_TRUE(drag.scrollingUp());
  // Twenty steps with row 60 at the top bring row 40 to the top, one row a step, and the pointer
  // then rests on it.
  for (int step = 0; step < 20; ++step) drag.ScrollStep(true);  // what the timer does
  const QString target = tv.indexAt(edge).data().toString();
  ASSERT_EQ(target, texts(ListKind::Tv)[40]);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, edge);
  EXPECT_FALSE(drag.dragging());
  const QStringList rows = texts(ListKind::Tv);
  // The dragged row lands immediately before the target row.
  EXPECT_EQ(rows.indexOf(dragged) + 1, rows.indexOf(target));
  // The view keeps the dropped row under the pointer and leaves it as the selected row.
  EXPECT_EQ(tv.indexAt(edge).data().toString(), dragged);
  EXPECT_EQ(tv.FirstSelectedRow(), rows.indexOf(dragged));
  std::vector<std::string> names;
  for (const QString& row : rows) names.push_back(row.toStdString());
  EXPECT_EQ(TvNamesInSlotOrder(), names);

  // Esc: the drag ends where it is and nothing moves.
  document.SetModifiedFlag(false);
  const QPoint second = tv.visualRect(tv.Model().index(10)).center();
  select(ListKind::Tv, {10});
  QTest::mousePress(viewport, Qt::LeftButton, {}, second);
  QTest::mouseMove(viewport, second + QPoint(0, 3));
  QTest::mouseMove(viewport, second + QPoint(0, 40));
  ASSERT_TRUE(drag.dragging());
  // Esc ends the drag at once. The release that follows drops nothing, so the rows and the
  // modified flag are unchanged.
  QTest::keyClick(&tv, Qt::Key_Escape);
  EXPECT_FALSE(drag.dragging());
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, second + QPoint(0, 40));
  EXPECT_EQ(texts(ListKind::Tv), rows);
  EXPECT_FALSE(document.IsModified());
}

// Both rename commands open an in-place editor on the right-clicked row, row 0, and record it as
// ContextItem.
TEST_F(ListCommandsTest, TheRenameCommandsEditTheRowUnderThePointer) {
  frame->show();
  for (ListKind kind : {ListKind::Networks, ListKind::TvFavourites}) {
    const int command = kind == ListKind::Networks ? cmd::ID_RENAME_NETWORK : cmd::ID_RENAME_FAVOURITE;
    choose(kind, 0, command);
    EXPECT_NE(list(kind).viewport()->findChild<QLineEdit*>(), nullptr) << "an editor is open";
    EXPECT_EQ(list(kind).ContextItem, 0);
  }
}

// ---- Download and Upload ----------------------------------------------------------------

TEST_F(ListCommandsTest, DownloadAndUploadOpenTheLoaderOnTheDocumentsFile) {
  std::vector<dabra::CMainFrame::LoaderRequest> opened;
  // The opener is replaced, so each request is recorded instead of opening the loader.
  frame->setLoaderOpener([&](const dabra::CMainFrame::LoaderRequest& request) { opened.push_back(request); });
  document.SetModifiedFlag(true);
  // The document is modified and a Cancel answer is queued. scriptDone() shows the answer was
  // asked for and used, yet both requests still open.
  prompter.queueAnswer(platform::Answer::Cancel);  // the answer does not stop it
  frame->OnDownload();
  frame->OnUpload();
  ASSERT_EQ(opened.size(), 2u);
  // An unsaved document has no path, so the request gives no file, and Upload is then not flagged
  // as an upload.
  EXPECT_EQ(opened[0].path, "");
  EXPECT_FALSE(opened[0].fileGiven);
  EXPECT_FALSE(opened[1].upload) << "without a file the window starts as it does";
  EXPECT_TRUE(prompter.scriptDone());

  testsupport::TempDir dir;
  // Once saved, both requests carry the document's path; only Upload sets `upload`.
  ASSERT_TRUE(document.OnSaveDocument(dir.file("db.bin")));
  opened.clear();
  frame->OnDownload();
  frame->OnUpload();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].path, document.GetPathName());
  EXPECT_TRUE(opened[0].fileGiven);
  EXPECT_FALSE(opened[0].upload);
  EXPECT_TRUE(opened[1].fileGiven);
  EXPECT_TRUE(opened[1].upload);
}

}  // namespace
