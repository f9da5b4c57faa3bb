// Edit > Undo and Redo in the main window: every command that changes the
// store is one step that gives back exactly the store before it, and the
// modified mark follows the steps and the saves.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <memory>

#include "common/file_io.h"
#include "common/test_support/channel_table_edit.h"
#include "common/test_support/test_support.h"
#include "gui_common/test_support/window_test_support.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/favourites_commands.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/settings_doc.h"
#include "settings_editor/snapshot_step.h"
#include "settings_editor/tests/list_reading.h"
#include "settings_editor/tfform.h"
#include "settings_store/settings_file.h"
#include "settings_store/store_snapshot.h"

using namespace sattune::testing;

namespace {

using platform::Answer;
using platform::ScriptedPrompter;
using sattune::TFForm;

// Group rows of the sample.
enum GroupRow { All, Tv, Radio, Astra, Mine };

// Two satellites, Astra with two transponders and six channels A to F (D
// the only radio channel), Hotbird with none; Astra's group holds A, the
// user group "Mine" A, B, C, E, F.
void WriteSampleFile(const std::string& path) {
  settings::TSatelliteStore store;
  // Starts from an empty store, so the sample holds only the items added below.
  store.Clear();
  settings::TSatelliteItem* astra = store.AddSatellite("Astra");
  store.AddSatellite("Hotbird");
  settings::TTransponderItem* first = store.AddTransponder(astra);
  first->Frequency = 11836;
  // The second transponder stays empty: every channel below goes on the first one.
  store.AddTransponder(astra)->Frequency = 12188;
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
    settings::TChannelItem* channel = store.AddChannel(name, first);
    // Only D gets service type 1, the radio type, so the TV and Radio groups split the six
    // channels five to one.
    channel->ServiceType = name[0] == 'D' ? 1 : 0;
    store.AddChannelToGroups(channel);
  }
  settings::TGroupItem* mine = store.AddGroup("Mine", settings::GroupUser);
  // Indices 0, 1, 2, 4, 5 are A, B, C, E and F, so the user group leaves out only the radio
  // channel D.
  for (int i : {0, 1, 2, 4, 5}) mine->AppendChannel(store.GetChannel(i), true);
  // A false return from the save means it worked; the assertion ends only this helper, not the
  // test that called it.
  ASSERT_FALSE(settings::SaveSettingsFile(store, path));
}

// Fills the named fields of the next dialog and confirms it with Return, so the dialog ends
// accepted unless a field is refused.
guicommon::DialogRunner Typing(std::vector<std::pair<const char*, QString>> fields) {
  return guicommon::testing::Typing(std::move(fields), Qt::Key_Return);
}

// The channel dialog with the radio button of the service type clicked.
guicommon::DialogRunner ChannelOfType(int type) {
  // The type indexes the radio buttons of the service type group in their child order: 1 picks the
  // second button, the one matching the sample's radio channel D.
  return [type](QDialog& dialog) {
    dialog.show();
    dialog.findChild<QGroupBox*>("RGGroup")->findChildren<QRadioButton*>()[type]->click();
    QTest::keyClick(&dialog, Qt::Key_Return);
    return dialog.result();
  };
}

// The symbol rate is always set to 27500 beside the given frequency, so only the frequency differs
// between the add and edit cases.
guicommon::DialogRunner TransponderFrequency(QString frequency) {
  return [frequency](QDialog& dialog) {
    dialog.show();
    dialog.findChild<QLineEdit*>("EditFreq")->setText(frequency);
    dialog.findChild<QLineEdit*>("EditSymbolRate")->setText("27500");
    QTest::keyClick(&dialog, Qt::Key_Return);
    return dialog.result();
  };
}

// Public: the table's commands reach the window through it.
class UndoTest : public ::testing::Test {
 public:
  // Every test starts with the sample open and the window shown, with nothing yet on the undo
  // stack.
  UndoTest() {
    WriteSampleFile(sample);
    window->OpenFile(sample);
    window->show();
  }

  // Looks up a child of the window by object name and type.
  template <class T>
  T* find(const char* name) {
    return guicommon::testing::Child<T>(*window, name);
  }
  QTreeView* list(const char* name) { return find<QTreeView>(name); }
  // The favourites are a list view, not a tree view like the other lists, so they need their own
  // lookup.
  QListView* favourites() { return find<QListView>("ListViewGroup"); }
  QAction* action(const char* name) { return find<QAction>(name); }
  void trigger(const char* name) { action(name)->trigger(); }
  // Everything the store would save, and the satellites' group links.
  std::vector<uint8_t> snapshot() { return settings::TakeSnapshot(window->store()); }

  // The selection is cleared first, so only the given rows end up selected.
  void selectRows(const char* listName, const std::vector<int>& rows) {
    QAbstractItemView* view =
        listName == std::string("ListViewGroup") ? static_cast<QAbstractItemView*>(favourites()) : list(listName);
    view->clearSelection();
    for (int row : rows) AddRowToSelection(view, row);
  }
  // A drag from the channel list or within the favourites, dropped below
  // the favourites' rows.
  void dragToFavourites(QObject* source) {
    auto* commands = find<sattune::TFavouritesCommands>("FavouritesCommands");
    // DragBegins and DragEnds bracket the drop as a real drag would, so the drop is recorded while
    // the drag is under way.
    commands->DragBegins();
    QMimeData data;
    // The drop point lies 4 pixels above the bottom edge of the viewport, past the last row, and
    // allows both copy and move so the panel chooses by source.
    QDropEvent event(QPointF(4, favourites()->viewport()->height() - 4), Qt::CopyAction | Qt::MoveAction, &data,
                     Qt::LeftButton, Qt::NoModifier);
    find<sattune::TFavouritesPanel>("GroupBoxFavorites")->Drop(&event, source);
    commands->DragEnds();
  }

  // The lists show the store: as many rows as it has items.
  void ExpectListsShowTheStore(const std::string& what) {
    const settings::TSatelliteStore& store = window->store();
    EXPECT_EQ(RowCount(list("ListViewSat")), store.SatelliteCount()) << what;
    EXPECT_EQ(RowCount(list("ListViewChannel")), store.ChannelCount()) << what;
    EXPECT_EQ(RowCount(list("ListViewGroups")), store.GroupCount()) << what;
    const settings::TGroupItem* current = store.CurrentGroup;
    ASSERT_NE(current, nullptr) << what;
    // The current group must be the one selected in the group list; with no selection the row read
    // is -1.
    EXPECT_EQ(current, store.GetGroup(SelectedRows(list("ListViewGroups")).value(0, -1))) << what;
    // The All group lists every channel of the store; any other group lists only its own members.
    EXPECT_EQ(RowCount(favourites()),
              current->Kind == settings::GroupAll ? store.ChannelCount() : current->ChannelCount())
        << what;
  }

  testsupport::TempDir dir;
  std::string sample = dir.file("sample.tcd");
  ScriptedPrompter prompter;
  std::unique_ptr<TFForm> window = std::make_unique<TFForm>(prompter);
};

TEST_F(UndoTest, EachCommandIsOneStepBackToTheSameBytes) {
  const struct {
    const char* what;
    std::function<void(UndoTest&)> command;
    // A null step also means the Undo action must stay disabled and the window unmodified.
    const char* step;  // none: the command changes nothing and leaves no step
  } cases[] = {
      {"add satellite",
       [](UndoTest& t) {
         t.window->setDialogRunner(Typing({{"EditSatName", "Thor"}}));
         t.trigger("MenuAddSatellite");
       },
       "Add Satellite"},
      {"edit satellite",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewSat"), 0);
         t.window->setDialogRunner(Typing({{"EditLongitude", "192"}}));
         t.trigger("MenuEditSatellite");
       },
       "Edit Satellite"},
      {"delete satellite, with its group",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewSat"), 0);
         t.prompter.queueAnswer(Answer::Ok);
         t.trigger("MenuDeleteSatellite");
       },
       "Delete Satellite"},
      {"add transponder",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewSat"), 1);
         t.window->setDialogRunner(TransponderFrequency("10971"));
         t.trigger("MenuAddTransponder");
       },
       "Add Transponder"},
      {"edit transponder",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewSat"), 0);
         ChooseRow(t.list("ListViewTP"), 1);
         t.window->setDialogRunner(TransponderFrequency("12999"));
         t.trigger("MenuEditTransponder");
       },
       "Edit Transponder"},
      {"delete transponder, with its channels",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewSat"), 0);
         ChooseRow(t.list("ListViewTP"), 0);
         t.prompter.queueAnswer(Answer::Ok);
         t.trigger("MenuDeleteTransponder");
       },
       "Delete Transponder"},
      {"add channel",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewSat"), 0);
         ChooseRow(t.list("ListViewTP"), 1);
         t.window->setDialogRunner(Typing({{"EditName", "G"}}));
         t.trigger("MenuAddChannel");
       },
       "Add Channel"},
      {"edit channel",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewChannel"), 1);
         t.window->setDialogRunner(Typing({{"EditName", "B2"}}));
         t.trigger("MenuEditChannel");
       },
       "Edit Channel"},
      {"edit channel from TV to radio, which moves it between the groups",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewChannel"), 0);
         t.window->setDialogRunner(ChannelOfType(1));
         t.trigger("MenuEditChannel");
       },
       "Edit Channel"},
      {"delete channels",
       [](UndoTest& t) {
         t.selectRows("ListViewChannel", {0, 3});
         t.prompter.queueAnswer(Answer::Ok);
         t.trigger("MenuDeleteChannel");
       },
       "Delete Channel"},
      {"add group",
       [](UndoTest& t) {
         t.window->setDialogRunner(Typing({{"EditName", "Sport"}}));
         t.trigger("MenuAddGroup");
       },
       "Add Favorite Group"},
      {"rename group",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewGroups"), Mine);
         t.window->setDialogRunner(Typing({{"EditName", "Ours"}}));
         t.trigger("MenuEditGroup");
       },
       "Edit Favorite Group"},
      {"delete the current group",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewGroups"), Mine);
         t.prompter.queueAnswer(Answer::Ok);
         t.trigger("MenuDeleteGroup");
       },
       "Delete Favorite Group"},
      {"add favourites",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewGroups"), Mine);
         t.selectRows("ListViewChannel", {3});
         t.trigger("MenuAddFavorites");
       },
       "Add Favorite Channels"},
      {"delete favourites",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewGroups"), Mine);
         t.selectRows("ListViewGroup", {1, 2});
         t.prompter.queueAnswer(Answer::Ok);
         t.trigger("MenuDeleteFavorites");
       },
       "Delete Favorite Channels"},
      {"delete favourites of the TV group, which deletes the channels",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewGroups"), Tv);
         t.selectRows("ListViewGroup", {0});
         t.prompter.queueAnswer(Answer::Ok);
         t.trigger("MenuDeleteFavorites");
       },
       "Delete Favorite Channels"},
      {"edit favourite",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewGroups"), Mine);
         t.selectRows("ListViewGroup", {0});
         t.window->setDialogRunner(Typing({{"EditName", "A2"}}));
         t.trigger("MenuEditFavorites");
       },
       "Edit Channel"},
      {"drag channels into the favourites",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewGroups"), Mine);
         t.selectRows("ListViewChannel", {3});
         t.dragToFavourites(t.list("ListViewChannel"));
       },
       "Drop Favorite Channels"},
      {"drag favourites within their list",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewGroups"), Mine);
         t.selectRows("ListViewGroup", {0, 1});
         t.dragToFavourites(t.favourites());
       },
       "Move Favorite Channels"},
      {"a radio channel refused by the TV group",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewGroups"), Tv);
         t.selectRows("ListViewChannel", {3});
         t.dragToFavourites(t.list("ListViewChannel"));
       },
       nullptr},
      {"a TV channel refused by the Radio group",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewGroups"), Radio);
         t.selectRows("ListViewChannel", {0});
         t.dragToFavourites(t.list("ListViewChannel"));
       },
       nullptr},
      {"a dialog cancelled",
       [](UndoTest& t) {
         ChooseRow(t.list("ListViewSat"), 0);
         t.window->setDialogRunner(guicommon::testing::Typing({{"EditLongitude", "1"}}, Qt::Key_Escape));
         t.trigger("MenuEditSatellite");
       },
       nullptr},
      {"a table of channels applied",
       [](UndoTest& t) {
         t.prompter.queueFile(t.dir.file("list.csv"));
         t.trigger("MenuExportCsv");
         std::vector<uint8_t> table;
         ASSERT_TRUE(common::fileio::readFile(t.dir.file("list.csv"), table));
         testsupport::writeText(t.dir.file("edited.csv"),
                                testsupport::renamedAndSwapped(std::string(table.begin(), table.end()), "Renamed"));
         t.prompter.queueFile(t.dir.file("edited.csv"));
         t.trigger("MenuImportCsv");
       },
       "Import CSV"},
  };
  // Each case gets a new window opened from the sample, so no case sees the changes or steps of
  // another; the prompter is shared across cases.
  for (const auto& c : cases) {
    window = std::make_unique<TFForm>(prompter);
    window->OpenFile(sample);
    window->show();
    const std::vector<uint8_t> before = snapshot();
    c.command(*this);
    const std::vector<uint8_t> after = snapshot();
    // Commands that change nothing must leave the bytes, the modified mark and the undo stack as
    // they were.
    if (!c.step) {
      EXPECT_EQ(after, before) << c.what;
      EXPECT_FALSE(window->modified()) << c.what;
      EXPECT_FALSE(action("MenuUndo")->isEnabled()) << c.what;
      continue;
    }
    // ASSERT ends the whole test here, since a command that changes nothing would make the undo
    // checks below meaningless.
    ASSERT_NE(after, before) << c.what;
    EXPECT_TRUE(window->modified()) << c.what;
    // The Undo action's text carries the step's name, e.g. "&Undo Add Satellite" for the first
    // case.
    EXPECT_EQ(action("MenuUndo")->text(), QString("&Undo ") + c.step) << c.what;

    trigger("MenuUndo");
    EXPECT_EQ(snapshot(), before) << c.what;
    EXPECT_FALSE(window->modified()) << c.what;
    EXPECT_EQ(action("MenuRedo")->text(), QString("&Redo ") + c.step) << c.what;
    // The lists are checked after undo and after redo, so no row points at an item the store has
    // let go.
    ExpectListsShowTheStore(std::string(c.what) + ", undone");

    trigger("MenuRedo");
    EXPECT_EQ(snapshot(), after) << c.what;
    EXPECT_TRUE(window->modified()) << c.what;
    ExpectListsShowTheStore(std::string(c.what) + ", redone");

    // Saved after the step: undoing goes back past the saved state, redoing
    // comes back to it.
    ASSERT_TRUE(window->Save()) << c.what;
    // Saving marks the redone state as the clean one, so from here the modified mark is set only
    // away from it.
    EXPECT_FALSE(window->modified()) << c.what;
    trigger("MenuUndo");
    EXPECT_TRUE(window->modified()) << c.what;
    EXPECT_EQ(snapshot(), before) << c.what;
    trigger("MenuRedo");
    EXPECT_FALSE(window->modified()) << c.what;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(common::fileio::readFile(sample, saved)) << c.what;
    // The file written by Save must hold exactly the encoding of the redone store.
    EXPECT_EQ(settings::EncodeSettings(window->store()), saved) << c.what;
    // Save wrote the changed store over the sample, so it is written anew for the next case to
    // open the original.
    WriteSampleFile(sample);
  }
}

TEST_F(UndoTest, TheEditMenuNamesTheStepsAndHasTheirKeys) {
  QStringList bar;
  for (const QAction* entry : window->menuBar()->actions()) bar << entry->text();
  ASSERT_GE(bar.size(), 4);
  // Edit comes second in the menu bar, between File and View.
  EXPECT_EQ(bar.mid(0, 4), QStringList({"&File", "&Edit", "&View", "&Satellite"}));
  QStringList entries;
  for (const QAction* entry : find<QMenu>("MenuEdit")->actions()) entries << entry->text();
  EXPECT_EQ(entries.mid(0, 2), QStringList({"&Undo", "&Redo"}));
  EXPECT_FALSE(action("MenuUndo")->isEnabled());
  EXPECT_FALSE(action("MenuRedo")->isEnabled());
  // Undo has one key, Redo two: Ctrl+Y and Ctrl+Shift+Z, in that order.
  EXPECT_EQ(action("MenuUndo")->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+Z")}));
  EXPECT_EQ(action("MenuRedo")->shortcuts(),
            QList<QKeySequence>({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
}

// Selections are set on all four lists before an edit, and undoing the edit must leave each of
// them where it was.
TEST_F(UndoTest, ListsKeepTheirRowsWhereTheyStillExist) {
  ChooseRow(list("ListViewSat"), 0);
  ChooseRow(list("ListViewTP"), 1);
  ChooseRow(list("ListViewGroups"), Mine);
  ChooseRow(list("ListViewChannel"), 4);
  window->setDialogRunner(Typing({{"EditName", "E2"}}));
  trigger("MenuEditChannel");
  ASSERT_EQ(find<QLineEdit>("InfoName")->text(), "E2");

  trigger("MenuUndo");
  EXPECT_EQ(SelectedRows(list("ListViewSat")), QList<int>({0}));
  EXPECT_EQ(SelectedRows(list("ListViewTP")), QList<int>({1}));
  EXPECT_EQ(SelectedRows(list("ListViewGroups")), QList<int>({Mine}));
  // The store's current group follows the restored group selection, not only the row shown.
  EXPECT_EQ(window->store().CurrentGroup, window->store().GetGroup(Mine));
  EXPECT_EQ(SelectedRows(list("ListViewChannel")), QList<int>({4}));
  EXPECT_EQ(find<QLineEdit>("InfoName")->text(), "E");
  // Row 3 of Mine is E, the fourth of A, B, C, E, F, shown with its number as "4 E" once the
  // rename is undone.
  EXPECT_EQ(RowText(favourites(), 3), "4 E");

  // Undoing an added group that was current: the last group is shown.
  window->setDialogRunner(Typing({{"EditName", "Sport"}}));
  trigger("MenuAddGroup");
  // The new group goes after the five sample groups, at row Mine + 1, which is 5, and becomes
  // current.
  ASSERT_EQ(SelectedRows(list("ListViewGroups")), QList<int>({Mine + 1}));
  trigger("MenuUndo");
  EXPECT_EQ(SelectedRows(list("ListViewGroups")), QList<int>({Mine}));
  EXPECT_EQ(window->store().CurrentGroup, window->store().GetGroup(Mine));

  // Undoing an added channel that was shown: the panel lets it go.
  ChooseRow(list("ListViewTP"), 0);
  window->setDialogRunner(Typing({{"EditName", "G"}}));
  trigger("MenuAddChannel");
  ChooseRow(list("ListViewChannel"), 6);
  ASSERT_EQ(find<QLineEdit>("InfoName")->text(), "G");
  trigger("MenuUndo");
  // After the undo the channel list is back to the six sample channels, with nothing selected and
  // an empty name field.
  EXPECT_EQ(RowCount(list("ListViewChannel")), 6);
  EXPECT_EQ(SelectedRows(list("ListViewChannel")), QList<int>());
  EXPECT_EQ(find<QLineEdit>("InfoName")->text(), "");
}

// Both New and Open replace the store and must clear the undo stack and the redo stack.
TEST_F(UndoTest, NewAndOpenLeaveNothingToUndo) {
  const std::function<void()> replacements[] = {
      [&] { trigger("MenuNew"); },
      [&] {
        prompter.queueFile(sample);
        trigger("MenuOpen");
      },
  };
  for (const auto& replace : replacements) {
    ChooseRow(list("ListViewSat"), 0);
    window->setDialogRunner(Typing({{"EditSatName", "Thor"}}));
    trigger("MenuAddSatellite");
    ASSERT_TRUE(window->modified());
    // Answers No to the question about saving the added satellite, so the replacement goes ahead
    // without writing the file.
    prompter.queueAnswer(Answer::No);  // the changes are not saved
    replace();
    EXPECT_FALSE(window->modified());
    EXPECT_FALSE(action("MenuUndo")->isEnabled());
    EXPECT_FALSE(action("MenuRedo")->isEnabled());
  }
}

// Steps of a large store are held compressed once they are no longer next
// to be undone or redone; undoing and redoing through compressed steps, with
// and without the tidying between, gives back each store byte for byte.
TEST(SettingsDocStepsTest, CompressedStepsGiveBackTheSameStores) {
  ScriptedPrompter prompter;
  sattune::TSettingsDoc doc(prompter, guicommon::DialogRunner());
  doc.store.Clear();
  settings::TTransponderItem* transponder = doc.store.AddTransponder(doc.store.AddSatellite("Astra"));
  // Three hundred channels make the snapshots large enough for the steps to be held compressed.
  for (int i = 0; i < 300; ++i) doc.store.AddChannelToGroups(doc.store.AddChannel("C" + std::to_string(i), transponder));
  std::vector<std::vector<uint8_t>> stores{settings::TakeSnapshot(doc.store)};
  // Each deletion moves every later channel: most of the bytes differ.
  for (int i = 0; i < 4; ++i) {
    // Perform records each deletion as one named step and returns true once the step is on the
    // stack.
    ASSERT_TRUE(doc.Perform("Delete", [&] { doc.store.DeleteChannelAt(0); }));
    stores.push_back(settings::TakeSnapshot(doc.store));
  }
  const QUndoStack& steps = doc.undoStack();
  // Every step on this stack is taken as a snapshot step; Packed tells whether it is held
  // compressed.
  const auto packed = [&](int i) { return static_cast<const sattune::TSnapshotStep*>(steps.command(i))->Packed(); };
  // Steps 0 and 2 are older than the newest step and held compressed, while step 3, next to be
  // undone, is not.
  EXPECT_TRUE(packed(0));
  EXPECT_TRUE(packed(2));
  EXPECT_FALSE(packed(3));
  for (bool tidyBetween : {false, true}) {
    // Undoing step i gives back stores[i]: the first undo reverts the fourth deletion and must
    // match stores[3].
    for (int i = 3; i >= 0; --i) {
      doc.undoStack().undo();
      EXPECT_EQ(settings::TakeSnapshot(doc.store), stores[size_t(i)]) << "undo to " << i << " tidy " << tidyBetween;
      // TidySteps between moves compresses the steps that are no longer next to be undone or
      // redone, so the next undo works from compressed steps.
      if (tidyBetween) doc.TidySteps();
    }
    if (tidyBetween) {
      // With all four steps undone and tidied, step 3 is the furthest from being redone and must
      // be held compressed.
      EXPECT_TRUE(packed(3));
    }
    // Redoing runs forward again, and after redo i the store must match stores[i], ending with the
    // fourth deletion in stores[4].
    for (int i = 1; i <= 4; ++i) {
      doc.undoStack().redo();
      EXPECT_EQ(settings::TakeSnapshot(doc.store), stores[size_t(i)]) << "redo to " << i << " tidy " << tidyBetween;
      if (tidyBetween) doc.TidySteps();
    }
  }
}

}  // namespace
