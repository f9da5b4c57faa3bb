// Undo and redo in the database editor: every kind of command that changes
// the database is one step that gives back the bytes a save writes, the
// modified mark follows the steps across a save, and the Edit menu names them.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>

#include "common/test_support/channel_table_edit.h"
#include "common/test_support/test_support.h"
#include "db_editor/channel_drag.h"
#include "db_editor/commands.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/list_command_ids.h"
#include "db_editor/list_commands.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/test_support/engine_fixture.h"
#include "db_engine/test_support/sdx_test_record.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"

namespace {

using namespace vrx;

namespace cmd = dabra::cmd;
using dabra::ListKind;

// The fixture runs a main frame over the engine's west/east database, and its dialogs are answered
// by whatever filler the test puts in fill.
class UndoTest : public vrx::test::WestEastTest {
 protected:
  void SetUp() override {
    WestEastTest::SetUp();  // TV slots 0..2, radio slots 3..4
    frame = std::make_unique<dabra::CMainFrame>(document, profile, prompter);
    // No dialog is shown: the runner hands each one to fill, and an empty fill or one that returns
    // false counts as Rejected, which is how a test cancels a dialog.
    frame->setDialogRunner([this](QDialog& dialog) {
      if (!fill || !fill(dialog)) return int(QDialog::Rejected);
      dialog.accept();
      return dialog.result();
    });
    // The initial update fills the lists from the engine before the history is cleared.
    frame->view().OnInitialUpdate();
    // As after opening a file: nothing to undo, nothing changed.
    frame->history().Clear();
  }

  dabra::CColourListCtrl& list(ListKind kind) { return frame->view().List(kind); }
  // The listed rows replace the selection, each selected as a whole row.
  void select(ListKind kind, std::initializer_list<int> selected) {
    list(kind).clearSelection();
    for (int row : selected)
      list(kind).selectionModel()->select(list(kind).Model().index(row),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Calls the list command directly with its context row and TV source, without the action's
  // enabled check that trigger makes.
  void run(int command, int contextItem, int tvSource = 0) {
    frame->listCommands().OnListCommand(command, contextItem, tvSource);
  }
  QStringList texts(ListKind kind) {
    QStringList out;
    auto& model = list(kind).Model();
    // Collects the DisplayRole text of each row, top to bottom.
    for (int row = 0; row < model.rowCount(); ++row) out << model.data(model.index(row), Qt::DisplayRole).toString();
    return out;
  }
  // What every list shows, for the lists' refresh after undo and redo.
  QStringList allTexts() {
    QStringList out;
    for (ListKind kind : {ListKind::Satellites, ListKind::Transponders, ListKind::Tv, ListKind::Radio,
                          ListKind::Networks, ListKind::TvFavourites, ListKind::RadioFavourites})
      out << texts(kind) << "|";
    return out;
  }
  QAction* command(int id) { return frame->Command(id); }
  // The command as the user gives it: only an enabled one runs.
  void trigger(int id) {
    QAction* action = command(id);
    // The failure message carries the command id, since the same check runs for many commands.
    ASSERT_TRUE(action && action->isEnabled()) << id;
    action->trigger();
  }
  template <class Widget>
  static Widget* field(QDialog& dialog, const char* name) {
    return dialog.findChild<Widget*>(name);
  }
  // The filler captures only pointers, which stay valid because callers pass string literals; it
  // sets one line edit and accepts the dialog.
  static std::function<bool(QDialog&)> typing(const char* name, const char* text) {
    return [name, text](QDialog& dialog) {
      field<QLineEdit>(dialog, name)->setText(text);
      return true;
    };
  }

  testsupport::TempDir dir;
  dabra::CDabraDoc document;
  platform::MemoryProfile profile;
  platform::ScriptedPrompter prompter;
  std::unique_ptr<dabra::CMainFrame> frame;
  std::function<bool(QDialog&)> fill;
};

// For each kind of command: do, undo, redo, save, undo, redo. Undo gives
// back the bytes a save would write before the command and redo those after
// it; the mark is set while the document differs from its last save.
TEST_F(UndoTest, EachCommandUndoesToTheBytesBeforeAndRedoesToThoseAfter) {
  // The patched record, with no changes, is written as an SDX file for the import case.
  const auto record = sdxtest::patched({});
  testsupport::writeBytes(dir.file("one.sdx"), std::vector<uint8_t>(record.begin(), record.end()));
  const struct {
    const char* step;  // the name Edit shows
    std::function<void()> perform;
  } cases[] = {
      {"Add Satellite",
       [&] {
         select(ListKind::Satellites, {0});
         fill = typing("EditSatName", "Added");
         run(cmd::ID_ADD_SATELLITE, 0);
       }},
      {"Edit Satellite",
       [&] {
         select(ListKind::Satellites, {1});
         fill = typing("EditSatName", "Moved");
         run(cmd::ID_EDIT_SATELLITE, 1);
       }},
      {"Delete Satellite",
       [&] {
         select(ListKind::Satellites, {1});
         run(cmd::ID_DELETE_SATELLITE, 1);
       }},
      {"Add Transponder",
       [&] {
         select(ListKind::Satellites, {1});
         fill = [](QDialog& dialog) {
           // Only the frequency is set; the dialog's other fields keep what it opened with.
           field<QSpinBox>(dialog, "EditFrequency")->setValue(12345);
           return true;
         };
         run(cmd::ID_ADD_TP_TO_SATELLITE, 1);
       }},
      {"Edit Transponder",
       [&] {
         select(ListKind::Transponders, {1});
         fill = [](QDialog& dialog) {
           field<QSpinBox>(dialog, "EditFrequency")->setValue(12500);
           return true;
         };
         run(cmd::ID_EDIT_TP, 1);
       }},
      {"Delete Transponder",
       [&] {
         select(ListKind::Transponders, {1});
         run(cmd::ID_DELETE_TP, 1);
       }},
      {"Set To Default Transponder",
       [&] {
         select(ListKind::Transponders, {1});
         run(cmd::ID_SET_DEFAULT_TP, 1);
       }},
      {"Add Channel",
       [&] {
         select(ListKind::Transponders, {0});
         fill = [](QDialog& dialog) {
           field<QLineEdit>(dialog, "EditChannelName")->setText("Added");
           field<QLineEdit>(dialog, "EditVideoPid")->setText("500");
           field<QLineEdit>(dialog, "EditSid")->setText("77");
           return true;
         };
         run(cmd::ID_ADD_CHANNEL_TO_TP, 0);
       }},
      {"Edit Channel",
       [&] {
         select(ListKind::Tv, {1});
         fill = typing("EditChannelName", "Edited");
         run(cmd::ID_EDIT_CHANNEL, 1, 1);
       }},
      {"Delete Channel",
       [&] {
         select(ListKind::Tv, {0, 2});
         // Deleting two rows at once still has to make a single step.
         run(cmd::ID_DELETE_CHANNELS, 0, 1);
       }},
      {"Lock",
       [&] {
         select(ListKind::Tv, {0, 1});
         run(cmd::ID_LOCK, 0, 1);
       }},
      {"Skip",
       [&] {
         select(ListKind::Radio, {1});
         run(cmd::ID_SKIP, 1, 0);
       }},
      {"Pay Channel",
       [&] {
         select(ListKind::Tv, {2});
         run(cmd::ID_PAY, 2, 1);
       }},
      {"Add to Network",
       [&] {
         // Clicking network row 1 picks the network that the selected TV channel is then added to.
         frame->view().OnRowClicked(ListKind::Networks, 1);
         select(ListKind::Tv, {0});
         run(cmd::ID_ADD_TO_NETWORK, 0, 1);
       }},
      {"Add to Favorate",
       [&] {
         frame->view().OnRowClicked(ListKind::RadioFavourites, 5);
         select(ListKind::Radio, {0});
         run(cmd::ID_ADD_TO_FAV, 0, 0);
       }},
      {"Rename Network",
       [&] {
         auto& model = list(ListKind::Networks).Model();
         // A rename through the model's setData, as an in-place edit does, is itself an undoable
         // step.
         model.setData(model.index(1), "Renamed", Qt::EditRole);
       }},
      {"Rename Favorate",
       [&] {
         auto& model = list(ListKind::TvFavourites).Model();
         model.setData(model.index(3), "Group", Qt::EditRole);
       }},
      {"Move Channels",
       [&] {
         select(ListKind::Tv, {2});
         // Moves selected TV row 2 to row 0, the way a drop would.
         frame->channelDrag().MoveSelectedTo(list(ListKind::Tv), 0);
       }},
      {"Import SDX File",
       [&] {
         prompter.queueFile(dir.file("one.sdx"));
         trigger(cmd::ID_IMPORT_SDX);
       }},
      {"Import CSV",
       [&] {
         prompter.queueFile(dir.file("list.csv"));
         // The export writes the current table and adds no step; only the import of the renamed
         // and swapped copy must count as the one step.
         trigger(cmd::ID_EXPORT_CSV);
         const std::vector<uint8_t> table = testsupport::readBytes(dir.file("list.csv"));
         testsupport::writeText(dir.file("edited.csv"),
                                testsupport::renamedAndSwapped(std::string(table.begin(), table.end()), "Renamed"));
         prompter.queueFile(dir.file("edited.csv"));
         trigger(cmd::ID_IMPORT_CSV);
       }},
      {"Reset Database", [&] { trigger(cmd::ID_RESET_DATABASE); }},
  };
  // SetUp runs again for every case, rebuilding the frame over a fresh database with an empty
  // history; fill is not cleared by it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    SetUp();
    // The bytes a save would write now, the reference point for the undo check.
    const std::vector<uint8_t> before = vrx::test::savedImage();
    const QStringList shownBefore = allTexts();
    ASSERT_FALSE(document.IsModified());

    c.perform();
    const std::vector<uint8_t> after = vrx::test::savedImage();
    // A case that changed nothing would make every later check pass vacuously.
    ASSERT_FALSE(after == before) << "the command changed nothing";
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(command(cmd::ID_EDIT_UNDO)->text(), QString("&Undo %1\tCtrl+Z").arg(c.step));
    // Exactly one step, however many rows or records the command touched.
    EXPECT_EQ(frame->history().stack().count(), 1) << "one step";

    trigger(cmd::ID_EDIT_UNDO);
    EXPECT_TRUE(vrx::test::savedImage() == before);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(allTexts(), shownBefore) << "the lists show the database again";
    EXPECT_EQ(command(cmd::ID_EDIT_REDO)->text(), QString("&Redo %1\tCtrl+Y").arg(c.step));
    // Undo is disabled again because the single step has been undone.
    EXPECT_FALSE(command(cmd::ID_EDIT_UNDO)->isEnabled());

    trigger(cmd::ID_EDIT_REDO);
    EXPECT_TRUE(vrx::test::savedImage() == after);
    EXPECT_TRUE(document.IsModified());

    // Across a save: the saved step is the unmarked one.
    const std::string saved = dir.file(std::string(c.step) + ".bin");
    prompter.queueFile(saved);
    // After Save As, the redone state is the saved one, so the mark now follows the other way:
    // undo sets it and redo clears it.
    ASSERT_TRUE(frame->OnFileSaveAs());
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(testsupport::readBytes(saved) == after);
    trigger(cmd::ID_EDIT_UNDO);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(vrx::test::savedImage() == before);
    trigger(cmd::ID_EDIT_REDO);
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(vrx::test::savedImage() == after);
  }
}

TEST_F(UndoTest, TheEditMenuNamesNothingUntilAStepAndNewOrOpenForgetTheSteps) {
  // With no step yet, both entries show only their shortcut and are disabled.
  EXPECT_EQ(command(cmd::ID_EDIT_UNDO)->text(), "&Undo\tCtrl+Z");
  EXPECT_FALSE(command(cmd::ID_EDIT_UNDO)->isEnabled());
  EXPECT_EQ(command(cmd::ID_EDIT_REDO)->text(), "&Redo\tCtrl+Y");
  EXPECT_FALSE(command(cmd::ID_EDIT_REDO)->isEnabled());
  // Redo answers to two shortcuts, Ctrl+Y and Ctrl+Shift+Z.
  EXPECT_EQ(command(cmd::ID_EDIT_REDO)->shortcuts(),
            QList<QKeySequence>({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));

  // A cancelled dialog changes nothing: no step, no mark.
  select(ListKind::Satellites, {1});
  // With no filler the runner rejects the dialog, so the edit leaves no step and no mark.
  fill = nullptr;
  run(cmd::ID_EDIT_SATELLITE, 1);
  EXPECT_FALSE(command(cmd::ID_EDIT_UNDO)->isEnabled());
  EXPECT_FALSE(document.IsModified());

  select(ListKind::Tv, {0});
  run(cmd::ID_LOCK, 0, 1);
  select(ListKind::Tv, {1});
  run(cmd::ID_SKIP, 1, 1);
  EXPECT_EQ(command(cmd::ID_EDIT_UNDO)->text(), "&Undo Skip\tCtrl+Z");
  trigger(cmd::ID_EDIT_UNDO);
  // After undoing Skip, the menu names the step beneath it.
  EXPECT_EQ(command(cmd::ID_EDIT_UNDO)->text(), "&Undo Lock\tCtrl+Z");
  // A new step drops what could be redone.
  select(ListKind::Tv, {1});
  // A new step after an undo discards the undone Skip, so Redo becomes disabled.
  run(cmd::ID_PAY, 1, 1);
  EXPECT_EQ(command(cmd::ID_EDIT_UNDO)->text(), "&Undo Pay Channel\tCtrl+Z");
  EXPECT_FALSE(command(cmd::ID_EDIT_REDO)->isEnabled());

  // No answers the question that comes before discarding the changes, so File New goes ahead
  // without saving and clears the history.
  prompter.queueAnswer(platform::Answer::No);
  frame->OnFileNew();
  EXPECT_FALSE(command(cmd::ID_EDIT_UNDO)->isEnabled());
  EXPECT_FALSE(command(cmd::ID_EDIT_REDO)->isEnabled());
  EXPECT_FALSE(document.IsModified());
}

// Find Channel and a network row waiting for its name mark the document as
// the receiver's editor always did, with nothing to undo: no undo reaches an
// unmarked document until it is saved.
// A search and a network row still waiting for its name change nothing:
// undoing the step before them takes the mark away.
TEST_F(UndoTest, CommandsThatChangeNothingLeaveTheMarkToTheSteps) {
  select(ListKind::Tv, {0});
  run(cmd::ID_LOCK, 0, 1);
  fill = typing("EditFindName", "TvEast");
  // The search runs through its dialog but adds no step; Lock is still the step Undo names.
  run(cmd::ID_FIND_CHANNEL, 0, 1);
  select(ListKind::Networks, {0});
  // Adding a network row that is still waiting for its name adds no step either.
  run(cmd::ID_ADD_NETWORK, 0);
  EXPECT_EQ(command(cmd::ID_EDIT_UNDO)->text(), "&Undo Lock\tCtrl+Z");
  trigger(cmd::ID_EDIT_UNDO);
  // Undoing Lock, the only step, takes the mark away even though both later commands ran after it.
  EXPECT_FALSE(document.IsModified());
}

TEST_F(UndoTest, ResetSaysHowManyChannelsWentAndUndoBringsThemBack) {
  trigger(cmd::ID_RESET_DATABASE);
  // The west/east database has three TV and two radio channels, so the reset reports 5.
  EXPECT_EQ(frame->statusMessage(), QString("Reset: 5 channels removed \u2014 Ctrl+Z to undo"));
  EXPECT_EQ(list(ListKind::Tv).Model().rowCount(), 0);
  EXPECT_EQ(command(cmd::ID_EDIT_UNDO)->text(), "&Undo Reset Database\tCtrl+Z");
  trigger(cmd::ID_EDIT_UNDO);
  EXPECT_EQ(texts(ListKind::Tv), QStringList({"TvWest", "TvEast", "TvEast2"}));
  EXPECT_EQ(texts(ListKind::Radio), QStringList({"RadioEast", "RadioWest"}));

  // Reset of the factory database changes nothing: no step, no mark, no
  // promise of an undo.
  trigger(cmd::ID_EDIT_REDO);
  // After the redo the database is already reset; saving it makes that empty state the unmarked
  // one.
  prompter.queueFile(dir.file("factory.bin"));
  ASSERT_TRUE(frame->OnFileSaveAs());
  // The message is cleared so the check below sees only what the second reset writes.
  frame->statusBar()->clearMessage();
  const int steps = frame->history().stack().count();
  trigger(cmd::ID_RESET_DATABASE);
  // The reset of an already empty database adds no step to the history.
  EXPECT_EQ(frame->history().stack().count(), steps);
  EXPECT_FALSE(document.IsModified());
  EXPECT_FALSE(frame->statusMessage().contains("Ctrl+Z"));
}

TEST_F(UndoTest, UndoAndRedoKeepTheCurrentRowWhereItStillExists) {
  auto& tv = list(ListKind::Tv);
  // Sets the current row without touching the selection, so the command works on row 0 while row 2
  // stays current.
  tv.selectionModel()->setCurrentIndex(tv.Model().index(2), QItemSelectionModel::NoUpdate);
  select(ListKind::Tv, {0});
  run(cmd::ID_LOCK, 0, 1);
  trigger(cmd::ID_EDIT_UNDO);
  // The current row survives the undo, since row 2 still exists.
  EXPECT_EQ(tv.currentIndex().row(), 2);
  trigger(cmd::ID_EDIT_REDO);
  EXPECT_EQ(tv.currentIndex().row(), 2);

  // Undoing the channel's addition takes its row, and the current row with it.
  select(ListKind::Transponders, {0});
  // Only the SID is typed; the channel is added as a fourth TV row.
  fill = typing("EditSid", "77");
  run(cmd::ID_ADD_CHANNEL_TO_TP, 0);
  ASSERT_EQ(tv.Model().rowCount(), 4);
  tv.selectionModel()->setCurrentIndex(tv.Model().index(3), QItemSelectionModel::NoUpdate);
  trigger(cmd::ID_EDIT_UNDO);
  EXPECT_EQ(tv.Model().rowCount(), 3);
  // The undone addition removed row 3, the current one, so no row is current.
  EXPECT_FALSE(tv.currentIndex().isValid());
}

}  // namespace
