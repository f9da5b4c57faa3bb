// The main window driven through its object names, with every box and file
// dialog answered by a ScriptedPrompter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "common/test_support/channel_table_edit.h"
#include "common/test_support/failing_writes.h"
#include "common/test_support/test_support.h"
#include "gui_common/manual_window.h"
#include "gui_common/test_support/window_test_support.h"
#include "platform/port_map.h"
#include "platform/scripted_prompter.h"
#include "platform/serial_devices.h"
#include "settings_editor/tests/list_reading.h"
#include "settings_editor/tfform.h"
#include "settings_store/channel_csv.h"
#include "settings_store/dialog_rules.h"
#include "settings_store/settings_file.h"
#include "settings_store/store_snapshot.h"

using namespace sattune::testing;

namespace {

using platform::Answer;
using platform::MessageKind;
using platform::ScriptedPrompter;
using sattune::TFForm;

// Two satellites (the second without transponders), three channels of which
// the last is a radio channel, a satellite group and a user group.
void WriteSampleFile(const std::string& path) {
  // Builds the sample document and saves it. Several tests assert the exact lists, texts and
  // counts that follow from these values.
  settings::TSatelliteStore store;
  store.Clear();
  auto* astra = store.AddSatellite("Astra 19.2E");
  store.AddSatellite("Hotbird 13E");
  // Polarization 1 is shown as "18volt,H"; tp2 keeps the default, shown as "14volt,V". Fec 3 is
  // shown as "3/4".
  auto* tp1 = store.AddTransponder(astra);
  tp1->Frequency = 11836;
  tp1->SymbolRate = 27500;
  tp1->Polarization = 1;
  tp1->Fec = 3;
  auto* tp2 = store.AddTransponder(astra);
  tp2->Frequency = 12188;
  tp2->SymbolRate = 27500;
  tp2->Fec = 9;  // outside the table: shown as an empty text
  const struct {
    const char* name;
    settings::TTransponderItem* transponder;
    uint8_t type;
    int32_t serviceId;
  } channels[] = {{"Das Erste", tp1, 0, 28106}, {"ZDF", tp1, 0, 28006}, {"Bayern 3", tp2, 1, 28403}};
  for (const auto& c : channels) {
    auto* channel = store.AddChannel(c.name, c.transponder);
    channel->ServiceType = c.type;
    channel->ServiceId = c.serviceId;
    channel->VideoPid = 101;
    channel->AudioPid = 102;
    channel->PcrPid = 103;
    channel->PmtPid = 104;
    channel->Encrypted = 0;
    // Files each channel under its groups. After Open the group list gains "Astra 19.2E" beside
    // All, TV and Radio.
    store.AddChannelToGroups(channel);
  }
  // The user group "Mine" holds only channel index 1, ZDF, shown in the favourites panel as "1
  // ZDF".
  store.AddGroup("Mine", settings::GroupUser)->AppendChannel(store.GetChannel(1), true);
  // SaveSettingsFile gives a false result when it succeeds, as the assertion expects.
  ASSERT_FALSE(settings::SaveSettingsFile(store, path));
}

// Puts a folder where the file is, so that no file can be written there.
void MakeUnwritable(const std::string& path) {
  // std::filesystem::remove returns false when nothing is there, so this works whether or not the
  // file exists yet. The folder left in its place makes any later attempt to create the file fail.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
}

// A dialog runner that types into the dialog's fields and presses a key;
// notes whether the satellite name could be edited.
guicommon::DialogRunner Typing(std::vector<std::pair<const char*, QString>> fields, Qt::Key key,
                               std::vector<bool>* nameEnabled = nullptr) {
  // Without a vector to record into, the shared typing runner is returned as it is.
  guicommon::DialogRunner typing = guicommon::testing::Typing(std::move(fields), key);
  if (!nameEnabled) return typing;
  // The name field's state is read before typing, because the typing runner ends the dialog. The
  // vector must outlive every use of the runner.
  return [typing, nameEnabled](QDialog& dialog) {
    nameEnabled->push_back(dialog.findChild<QLineEdit*>("EditSatName")->isEnabled());
    return typing(dialog);
  };
}

// Fixture holding one TFForm built on a ScriptedPrompter. Tests queue answers and file choices on
// the prompter, trigger actions by object name, then read the lists back as text.
class TFFormTest : public ::testing::Test {
 protected:
  template <class T>
  T* find(const char* name) {
    return guicommon::testing::Child<T>(*window, name);
  }
  QTreeView* list(const char* name) { return find<QTreeView>(name); }
  void trigger(const char* action) { find<QAction>(action)->trigger(); }

  // The texts of one column of a list, top to bottom.
  QStringList column(const char* listName, int col = 0) {
    QStringList texts;
    QTreeView* tree = list(listName);
    // Row texts of one column, read from top to bottom.
    for (int i = 0; i < RowCount(tree); ++i) texts << RowText(tree, i, col);
    return texts;
  }
  QString selectedText(const char* listName) {
    const QList<int> rows = SelectedRows(list(listName));
    // When there is not exactly one selected row this returns a text such as "<0 rows>", so a
    // failed comparison also shows how many rows were selected.
    return rows.size() == 1 ? RowText(list(listName), rows.first()) : QString("<%1 rows>").arg(rows.size());
  }
  // Rows of the favourites panel; each row reads "position name", with the position counted from 1
  // within the current group.
  QStringList favourites() {
    QStringList texts;
    auto* fav = find<QListView>("ListViewGroup");
    for (int i = 0; i < RowCount(fav); ++i) texts << RowText(fav, i);
    return texts;
  }
  QString caption() { return window->windowTitle(); }

  // The sample file opened, then one channel deleted.
  void openModifiedSample() {
    WriteSampleFile(sample);
    prompter.queueFile(sample);
    trigger("MenuOpen");
    ChooseRow(list("ListViewChannel"), 0);
    prompter.queueAnswer(Answer::Ok);
    trigger("MenuDeleteChannel");
    ASSERT_TRUE(window->modified());
  }

  // Declaration order matters: sample is computed from dir, and the window is built from prompter.
  // Members are destroyed in reverse order, so the window goes before the prompter and the folder.
  testsupport::TempDir dir;
  std::string sample = dir.file("sample.tcd");
  ScriptedPrompter prompter;
  std::unique_ptr<TFForm> window = std::make_unique<TFForm>(prompter);
};

TEST_F(TFFormTest, StartsWithAnEmptyDocumentAndTheRadioGroupCurrent) {
  EXPECT_EQ(caption(), "Sattune");
  EXPECT_EQ(window->portNumber(), 1);
  EXPECT_EQ(window->fileName(), "");
  EXPECT_FALSE(window->modified());
  EXPECT_FALSE(window->skipNextDrag());
  EXPECT_FALSE(window->dragStarted());
  EXPECT_EQ(column("ListViewGroups"), QStringList({"All", "TV", "Radio"}));
  // A fresh window selects the Radio row, index 2, and makes group 2 current.
  EXPECT_EQ(selectedText("ListViewGroups"), "Radio");
  EXPECT_EQ(window->store().CurrentGroup, window->store().GetGroup(2));
  EXPECT_EQ(find<QGroupBox>("GroupBoxFavorites")->title(), "Radio Favorite Channels");
  for (const char* name : {"ListViewSat", "ListViewTP", "ListViewChannel"})
    EXPECT_EQ(column(name), QStringList()) << name;
  EXPECT_EQ(favourites(), QStringList());
  // This empty Information state ("TV", with Encrypted checked) is the state the clearing test
  // later expects.
  EXPECT_EQ(find<QLabel>("InfoTvRadio")->text(), "TV/Radio : TV");
  EXPECT_TRUE(find<QCheckBox>("InfoEncrypted")->isChecked());
  // No box or file dialog appears at start-up.
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(TFFormTest, ListsHaveTheirColumnsAndSelectionModes) {
  // After a file was shown, which fills every list afresh: the columns keep
  // their starting widths (the last column takes the rest of the list).
  WriteSampleFile(sample);
  window->OpenFile(sample);
  const struct {
    const char* name;
    QStringList columns;
    std::vector<int> widths;
    QAbstractItemView::SelectionMode mode;
  } lists[] = {
      {"ListViewSat", {"Sat. Name"}, {}, QAbstractItemView::SingleSelection},
      {"ListViewTP", {"Freq.", "Polar.", "Symbol", "FEC"}, {50, 63, 52}, QAbstractItemView::SingleSelection},
      {"ListViewGroups", {"Group Name"}, {}, QAbstractItemView::SingleSelection},
      {"ListViewChannel", {"", "Channel Name"}, {58}, QAbstractItemView::ExtendedSelection},
  };
  for (const auto& l : lists) {
    QTreeView* tree = list(l.name);
    EXPECT_EQ(Captions(tree), l.columns) << l.name;
    std::vector<int> widths;
    for (int column = 0; column < int(l.widths.size()); ++column) widths.push_back(tree->columnWidth(column));
    EXPECT_EQ(widths, l.widths) << l.name;
    EXPECT_EQ(tree->selectionMode(), l.mode) << l.name;
  }
  // The favourites panel allows extended selection, as the channel list does.
  EXPECT_EQ(find<QListView>("ListViewGroup")->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// Each menu's entries in order, a separator as "-".
QStringList Entries(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
  return texts;
}

// One entry per menu or popup, compared in order against the texts the window builds.
TEST_F(TFFormTest, MenusOfferTheCommandsInOrder) {
  const struct {
    const char* menu;
    QStringList entries;
  } menus[] = {
      {"MenuFile",
       {"&New", "&Open...", "&Save", "Save &As...", "-", "Apply &Order From...", "&Export", "&Import", "-", "&Print...",
        "Print Pre&view...", "Export P&DF...", "-", "E&xit"}},
      {"MenuFileExport", {"&CSV..."}},
      {"MenuFileImport", {"&CSV..."}},
      {"MenuEdit", {"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste"}},
      {"MenuSatellite", {"&Add Satellite", "&Delete Satellite", "&Edit Satellite"}},
      {"MenuTransponder", {"&Add Transponder", "&Delete Transponder", "&Edit Transponder"}},
      {"MenuChannel", {"&Add Channel", "&Delete Channel", "&Edit Channel", "-", "&Find Duplicates..."}},
      {"MenuGroup",
       {"&Add Favorite Grop", "&Delete Favorite Group", "&Edit Favorite Group", "-", "Add &Favorite Channels",
        "Delete Fa&vorite Channels", "Edit Fav&orite Channels"}},
      {"MenuCommunicate", {"&Config...", "-", "&Download...", "&Upload...", "-", "Write a &trace"}},
      {"MenuHelp", {"&Manual", "-", "&About..."}},
      {"PopupSatellite", {"Add Satellite", "Delete Satellite", "Edit Satellite"}},
      {"PopupTransponder", {"Add Transponder", "Delete Transponder", "Edit Transponder"}},
      {"PopupChannel",
       {"&Add Channel", "&Delete Channel", "&Edit Channel", "-", "Add Favorite Channels (Enabled Drag&Drop)"}},
  };
  for (const auto& m : menus) EXPECT_EQ(Entries(find<QMenu>(m.menu)), m.entries) << m.menu;

  QStringList bar;
  for (const QAction* action : window->menuBar()->actions()) bar << action->text();
  EXPECT_EQ(bar, QStringList({"&File", "&Edit", "&View", "&Satellite", "&Transponder", "&Channel", "&Group",
                              "C&ommunicate", "&Help"}));
}

// File's keys, and Enter on a list opening the dialog of its current row
// as a double click does.
TEST_F(TFFormTest, KeysForTheFileCommandsAndEnterOpensTheCurrentRowsDialog) {
  const struct {
    const char* action;
    QKeySequence key;
  } keys[] = {
      {"MenuNew", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"MenuOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"MenuSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"MenuSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
  };
  // Checks the shortcut bound to each File action.
  for (const auto& k : keys) EXPECT_EQ(find<QAction>(k.action)->shortcut(), k.key) << k.action;

  // The window has to be active before the key clicks below can reach the actions' shortcuts.
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  WriteSampleFile(sample);
  prompter.queueFile(sample);
  // Ctrl+O takes the file queued just before it.
  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(window->fileName(), sample);
  const std::string copy = dir.file("copy.tcd");
  prompter.queueFile(copy);
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window->fileName(), copy);
  // The store has not changed since Open, so Save As writes a byte-for-byte copy of the sample.
  EXPECT_EQ(testsupport::readBytes(copy), testsupport::readBytes(sample));

  QStringList opened;
  // Records each dialog's title and rejects it, so no edit is applied and the document stays
  // unmodified.
  window->setDialogRunner([&](QDialog& dialog) {
    opened << dialog.windowTitle();
    return int(QDialog::Rejected);
  });
  // The first satellite has the transponders; the last group is the user's.
  const struct {
    const char* list;
    bool lastRow;
  } lists[] = {{"ListViewSat", false},
               {"ListViewTP", false},
               {"ListViewChannel", true},
               {"ListViewGroups", true},
               {"ListViewGroup", false}};
  // For each list, focus is set and pending events are processed before a row is chosen and Return
  // is pressed. The expected titles show: first satellite, first transponder, last channel, the
  // last group row ("Mine", which opens "Favorite Name"), and the first favourites row (a channel
  // dialog).
  for (const auto& l : lists) {
    auto* view = find<QAbstractItemView>(l.list);
    view->setFocus();
    QCoreApplication::processEvents();
    ChooseRow(view, l.lastRow ? RowCount(view) - 1 : 0);
    QTest::keyClick(view, Qt::Key_Return);
  }
  EXPECT_EQ(opened, QStringList({"Satellite Information", "Transponder Infomation", "Channel  Information",
                                 "Favorite Name", "Channel  Information"}))
      << opened.join("|").toStdString();
  // Edit Channel is bound to the keypad Enter key, while the lists above were driven with Return.
  EXPECT_EQ(find<QAction>("MenuEditChannel")->shortcut(), QKeySequence(Qt::Key_Enter));

  // No answer is queued: the rejected dialogs left the document unmodified, so New goes ahead and
  // clears the file name.
  QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(window->fileName(), "");
}

TEST_F(TFFormTest, OpenShowsTheFileWithTheFirstSatelliteLastChannelAndAllGroup) {
  WriteSampleFile(sample);
  prompter.queueFile(sample);
  // The tool button opens the same file dialog as the menu item.
  trigger("ToolButtonOpen");

  EXPECT_EQ(caption(), QString::fromStdString("Sattune : " + sample));
  EXPECT_EQ(window->fileName(), sample);
  EXPECT_FALSE(window->modified());
  // The only prompt is the file dialog, which carries this filter as its caption.
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].caption, "Transponder Channel Data(*.tcd)|*.tcd");

  EXPECT_EQ(column("ListViewSat"), QStringList({"Astra 19.2E", "Hotbird 13E"}));
  EXPECT_EQ(selectedText("ListViewSat"), "Astra 19.2E");
  EXPECT_EQ(column("ListViewTP"), QStringList({"11836", "12188"}));
  EXPECT_EQ(column("ListViewTP", 1), QStringList({"18volt,H", "14volt,V"}));
  EXPECT_EQ(column("ListViewTP", 2), QStringList({"27500", "27500"}));
  // The Fec value 9 of the second transponder has no table entry, so it shows as an empty text.
  EXPECT_EQ(column("ListViewTP", 3), QStringList({"3/4", ""}));
  EXPECT_EQ(column("ListViewChannel"), QStringList({"1", "2", "3"}));
  EXPECT_EQ(column("ListViewChannel", 1), QStringList({"Das Erste", "ZDF", "Bayern 3"}));
  // After Open the satellite group and the user group follow the three fixed groups, and the All
  // row is selected and current.
  EXPECT_EQ(column("ListViewGroups"), QStringList({"All", "TV", "Radio", "Astra 19.2E", "Mine"}));
  EXPECT_EQ(selectedText("ListViewGroups"), "All");
  EXPECT_EQ(window->store().CurrentGroup, window->store().GetGroup(0));
  EXPECT_EQ(find<QGroupBox>("GroupBoxFavorites")->title(), "All Favorite Channels");
  EXPECT_EQ(favourites(), QStringList({"1 Das Erste", "2 ZDF", "3 Bayern 3"}));

  // The last channel in the Information panel.
  EXPECT_EQ(find<QLineEdit>("InfoName")->text(), "Bayern 3");
  EXPECT_EQ(find<QLineEdit>("InfoServiceId")->text(), "28403");
  EXPECT_EQ(find<QLineEdit>("InfoPmtPid")->text(), "104");
  EXPECT_EQ(find<QLabel>("InfoTvRadio")->text(), "TV/Radio : Radio");
  EXPECT_FALSE(find<QCheckBox>("InfoEncrypted")->isChecked());
}

TEST_F(TFFormTest, SelectingRowsFollowsIntoTheOtherLists) {
  WriteSampleFile(sample);
  window->OpenFile(sample);
  // Hotbird has no transponders, so the transponder list empties.
  ChooseRow(list("ListViewSat"), 1);
  EXPECT_EQ(column("ListViewTP"), QStringList());

  QTreeView* groups = list("ListViewGroups");
  // Rows 1, 2 and 4 are TV, Radio and Mine. Numbering starts again at 1 in each group, as "1
  // Bayern 3" shows.
  const struct {
    int row;
    QString title;
    QStringList rows;
  } cases[] = {
      {1, "TV Favorite Channels", {"1 Das Erste", "2 ZDF"}},
      {2, "Radio Favorite Channels", {"1 Bayern 3"}},
      {4, "Mine Favorite Channels", {"1 ZDF"}},
  };
  for (const auto& c : cases) {
    ChooseRow(groups, c.row);
    EXPECT_EQ(find<QGroupBox>("GroupBoxFavorites")->title(), c.title);
    EXPECT_EQ(favourites(), c.rows) << c.title.toStdString();
  }
  // Choosing a channel row shows that channel in the Information panel.
  ChooseRow(list("ListViewChannel"), 1);
  EXPECT_EQ(find<QLineEdit>("InfoName")->text(), "ZDF");
  EXPECT_EQ(find<QLabel>("InfoTvRadio")->text(), "TV/Radio : TV");
}

TEST_F(TFFormTest, OpenOfAMissingFileShowsTheErrorAndEmptyLists) {
  const std::string missing = dir.file("missing.tcd");
  prompter.queueFile(missing);
  trigger("MenuOpen");

  // shown()[0] is the file dialog and shown()[1] the error box, whose text ends with the system's
  // message for ENOENT.
  ASSERT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(prompter.shown()[1].caption, "Sattune");
  EXPECT_EQ(prompter.shown()[1].text, "Cannot open file " + missing + "\n\n" + std::strerror(ENOENT));
  EXPECT_EQ(prompter.shown()[1].kind, MessageKind::Error);
  // Nothing was read: the document has no file name, so Save asks for one.
  EXPECT_EQ(window->fileName(), "");
  // The caption becomes "Sattune : " with an empty name, unlike the bare "Sattune" of a window
  // that has tried no file.
  EXPECT_EQ(caption(), "Sattune : ");
  EXPECT_EQ(column("ListViewSat"), QStringList());
  EXPECT_EQ(column("ListViewGroups"), QStringList({"All", "TV", "Radio"}));
  // The rows still stand for the store's groups.
  ChooseRow(list("ListViewGroups"), 0);
  EXPECT_EQ(window->store().CurrentGroup, window->store().GetGroup(0));
}

TEST_F(TFFormTest, ADamagedFileIsReportedAndWhatWasReadIsShown) {
  WriteSampleFile(sample);
  auto bytes = testsupport::readBytes(sample);
  // Cutting 3 bytes ends the file inside the last group record.
  bytes.resize(bytes.size() - 3);  // ends inside the last group record
  testsupport::writeBytes(sample, bytes);
  prompter.queueFile(sample);
  trigger("MenuOpen");

  // Two messages come in order: what is damaged, then that the file name was dropped.
  ASSERT_EQ(prompter.messages().size(), 2u);
  EXPECT_EQ(prompter.messages()[0],
            "File " + sample + " is damaged\n\na group claims 1 members, more than the file holds");
  EXPECT_EQ(prompter.messages()[1], sample +
                                        " was not read completely.\n\nThe document has no file name now, so that "
                                        "saving it cannot write over the file.");
  EXPECT_EQ(prompter.shown().back().caption, "Sattune");
  // What was read before the damage is still shown, while the caption holds no file name.
  EXPECT_EQ(column("ListViewSat"), QStringList({"Astra 19.2E", "Hotbird 13E"}));
  EXPECT_EQ(column("ListViewChannel", 1), QStringList({"Das Erste", "ZDF", "Bayern 3"}));
  EXPECT_EQ(caption(), "Sattune : ");
}

// Yes saves first, No lets the changes go, Cancel stays with nothing done;
// a save whose file dialog is cancelled stays too.
TEST_F(TFFormTest, TheQuestionBeforeReplacingAModifiedDocument) {
  const struct {
    const char* command;
    Answer answer;
    bool nameGiven;  // for Yes: the save dialog, when one comes, confirmed
    bool saved;
    bool replaced;
  } cases[] = {
      {"MenuNew", Answer::Cancel, true, false, false},
      {"MenuNew", Answer::No, true, false, true},
      {"MenuNew", Answer::Yes, true, true, true},
      {"MenuOpen", Answer::Cancel, true, false, false},
      {"MenuOpen", Answer::No, true, false, true},
      {"MenuOpen", Answer::Yes, true, true, true},
  };
  // Each case runs on a fresh window and prompter.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " answered " + std::to_string(int(c.answer)));
    prompter = ScriptedPrompter();
    window = std::make_unique<TFForm>(prompter);
    openModifiedSample();
    // The prompter is reset after openModifiedSample, so shown() counts only this command's
    // prompts.
    prompter = ScriptedPrompter();
    prompter.queueAnswer(c.answer);
    const std::string other = dir.file("other.tcd");
    WriteSampleFile(other);
    // A file is queued only when Open will go ahead. After Yes the document already has its name,
    // so the save asks for no file.
    if (c.replaced && std::string(c.command) == "MenuOpen") prompter.queueFile(other);
    trigger(c.command);

    ASSERT_GE(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, "Do you want save?");
    EXPECT_TRUE(prompter.scriptDone());
    // Reading the file back tells the answers apart: 2 channels means Yes saved the deletion, 3
    // means the file was left alone.
    settings::TSatelliteStore onDisk;
    settings::LoadSettingsFile(onDisk, sample);
    EXPECT_EQ(onDisk.ChannelCount(), c.saved ? 2 : 3);
    // The modified mark goes only when the document is replaced.
    EXPECT_EQ(window->modified(), !c.replaced);
    if (!c.replaced) {
      EXPECT_EQ(prompter.shown().size(), 1u) << "nothing else happens";
      EXPECT_EQ(column("ListViewChannel", 1), QStringList({"ZDF", "Bayern 3"}));
      EXPECT_EQ(window->fileName(), sample);
    } else if (std::string(c.command) == "MenuNew") {
      EXPECT_EQ(caption(), "Sattune : ");
      EXPECT_EQ(window->fileName(), "");
      EXPECT_EQ(column("ListViewSat"), QStringList());
      EXPECT_EQ(column("ListViewGroups"), QStringList({"All", "TV", "Radio"}));
    } else {
      EXPECT_EQ(window->fileName(), other);
      EXPECT_EQ(column("ListViewChannel", 1), QStringList({"Das Erste", "ZDF", "Bayern 3"}));
    }
  }
}

// Answered Yes for a document without a name: the save dialog comes, and
// cancelling it stays, the document unsaved and still modified. A cancelled
// open dialog after No replaces nothing either.
TEST_F(TFFormTest, ACancelledSaveOrOpenDialogAfterTheQuestionChangesNothing) {
  const struct {
    const char* command;
    Answer answer;
  } cases[] = {
      {"MenuNew", Answer::Yes},
      {"MenuOpen", Answer::Yes},
      {"MenuOpen", Answer::No},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " answered " + std::to_string(int(c.answer)));
    prompter = ScriptedPrompter();
    window = std::make_unique<TFForm>(prompter);
    // Adding a satellite through its dialog gives a modified document that has never had a file
    // name.
    window->setDialogRunner(Typing({{"EditSatName", "Thor 0.8W"}}, Qt::Key_Return));
    trigger("MenuAddSatellite");
    prompter.queueAnswer(c.answer);
    // std::nullopt is how the prompter answers a cancelled file dialog.
    prompter.queueFile(std::nullopt);  // the save or open dialog cancelled
    trigger(c.command);
    EXPECT_TRUE(prompter.scriptDone());
    // Exactly two prompts are shown: the question and the cancelled file dialog.
    EXPECT_EQ(prompter.shown().size(), 2u);
    EXPECT_TRUE(window->modified());
    EXPECT_EQ(column("ListViewSat"), QStringList({"Thor 0.8W"}));
    // No file was ever named, so the caption keeps its start-up form.
    EXPECT_EQ(caption(), "Sattune");
  }
}

TEST_F(TFFormTest, SaveAsksForANameOnlyWhenThereIsNone) {
  const std::string chosen = dir.file("chosen.tcd");
  prompter.queueFile(chosen);
  // With no file name, Save asks for one and writes exactly what EncodeSettings gives for the
  // store.
  trigger("MenuSave");
  EXPECT_EQ(window->fileName(), chosen);
  EXPECT_EQ(caption(), QString::fromStdString("Sattune : " + chosen));
  EXPECT_EQ(testsupport::readBytes(chosen), settings::EncodeSettings(window->store()));

  // Now that a name exists, the tool button saves without asking, so shown() still holds one
  // entry.
  trigger("ToolButtonSave");  // no dialog this time
  EXPECT_EQ(prompter.shown().size(), 1u);
  EXPECT_TRUE(prompter.scriptDone());
}

// Nothing was saved, so the document is still modified and closing asks.
TEST_F(TFFormTest, CancelledSaveDialogsKeepTheModifiedMark) {
  window->setDialogRunner(Typing({{"EditSatName", "Thor 0.8W"}}, Qt::Key_Return));
  trigger("MenuAddSatellite");
  // Each of the three save commands is cancelled in turn on the same unnamed document; none of
  // them sets a name or clears the mark.
  for (const char* command : {"MenuSaveAs", "MenuSave", "ToolButtonSave"}) {
    SCOPED_TRACE(command);
    prompter.queueFile(std::nullopt);
    trigger(command);
    EXPECT_TRUE(window->modified());
    EXPECT_EQ(caption(), "Sattune");
    EXPECT_EQ(window->fileName(), "");
  }
  EXPECT_TRUE(prompter.scriptDone());

  prompter = ScriptedPrompter();
  window = std::make_unique<TFForm>(prompter);
  openModifiedSample();
  prompter.queueFile(std::nullopt);
  // With a named document, a cancelled Save As keeps the old name and caption.
  trigger("MenuSaveAs");
  EXPECT_TRUE(window->modified());
  EXPECT_EQ(caption(), QString::fromStdString("Sattune : " + sample));
  EXPECT_EQ(window->fileName(), sample);
  EXPECT_TRUE(prompter.scriptDone());
}

TEST_F(TFFormTest, AFileThatCannotBeCreatedKeepsTheDocumentModified) {
  openModifiedSample();
  // The file is made unwritable after Open, so the document still carries its name.
  MakeUnwritable(sample);
  for (const char* command : {"MenuSave", "MenuSaveAs"}) {
    SCOPED_TRACE(command);
    prompter = ScriptedPrompter();
    if (std::string(command) == "MenuSaveAs") prompter.queueFile(sample);
    trigger(command);
    ASSERT_FALSE(prompter.shown().empty());
    EXPECT_THAT(prompter.shown().back().text, ::testing::StartsWith("Cannot create file " + sample + "\n\n"));
    // The text must go on after the prefix with a reason for the failure.
    EXPECT_GT(prompter.shown().back().text.size(), ("Cannot create file " + sample + "\n\n").size()) << "a reason";
    EXPECT_EQ(prompter.shown().back().caption, "Sattune");
    EXPECT_EQ(prompter.shown().back().kind, MessageKind::Error);
    EXPECT_TRUE(window->modified());
    EXPECT_EQ(window->fileName(), sample);
  }
}

// A save that fails at any step, to the document's own file or to another
// one, shows the error naming the file, keeps both files as they were with
// no temporary file beside them, and leaves the document modified under its
// name; once the fault is gone, Save writes the document.
TEST_F(TFFormTest, AFailedSaveKeepsTheFilesAndTheDocumentModified) {
  openModifiedSample();
  // The encoded document is larger than 100 bytes, so the faults below have a write of that size
  // to interrupt.
  ASSERT_GT(settings::EncodeSettings(window->store()).size(), 100u);
  const std::string other = dir.file("other.tcd");
  testsupport::writeText(other, "a file of another document");
  const auto sampleBefore = testsupport::readBytes(sample);
  const auto otherBefore = testsupport::readBytes(other);
  // The folder listing is kept so the loop can show that no extra file, such as a temporary one,
  // is left behind.
  const auto entries = testsupport::folderEntries(dir.path());
  const QString title = caption();
  const struct {
    const char* command;
    std::optional<std::string> chosen;
    // named is the file the error message must name: the document's own file for Save, the chosen
    // file for Save As.
    std::string named;
  } commands[] = {
      {"MenuSave", std::nullopt, sample},
      {"MenuSaveAs", sample, sample},
      {"MenuSaveAs", other, other},
  };
  for (const auto& c : commands) {
    for (const auto& fault : testsupport::saveFaults()) {
      SCOPED_TRACE(std::string(c.command) + " to " + c.named + ", failing " + fault.what);
      prompter = ScriptedPrompter();
      if (c.chosen) prompter.queueFile(*c.chosen);
      // Built for this one command. It reports how often writes failed and the reason text that
      // must end the error message.
      testsupport::FailingWrites failing(fault.step, fault.afterBytes);
      trigger(c.command);
      EXPECT_GT(failing.failures(), 0) << "the fault was not reached";
      // Save As adds its file dialog before the error box.
      ASSERT_EQ(prompter.shown().size(), c.chosen ? 2u : 1u);
      EXPECT_EQ(prompter.shown().back().caption, "Sattune");
      EXPECT_EQ(prompter.shown().back().text, "Cannot create file " + c.named + "\n\n" + failing.reason());
      EXPECT_EQ(prompter.shown().back().kind, MessageKind::Error);
      EXPECT_TRUE(window->modified());
      // Even a failed Save As to the other file leaves the document's name unchanged.
      EXPECT_EQ(window->fileName(), sample);
      EXPECT_EQ(caption(), title);
      EXPECT_EQ(testsupport::readBytes(sample), sampleBefore);
      EXPECT_EQ(testsupport::readBytes(other), otherBefore);
      EXPECT_EQ(testsupport::folderEntries(dir.path()), entries);
    }
  }
  // Once the loop is over no fault is set up, so Save succeeds with no prompt and clears the mark.
  prompter = ScriptedPrompter();
  trigger("MenuSave");
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_FALSE(window->modified());
  EXPECT_EQ(testsupport::readBytes(sample), settings::EncodeSettings(window->store()));
}

TEST_F(TFFormTest, ClosingAsksWhenModifiedAndStaysOpenUnlessSavedOrDiscarded) {
  const struct {
    const char* name;
    bool modify;
    std::optional<Answer> answer;
    bool unwritable;
    bool closes;
    size_t shown;
  } cases[] = {
      {"unmodified", false, std::nullopt, false, true, 0},
      {"discarded", true, Answer::No, false, true, 1},
      {"cancelled", true, Answer::Cancel, false, false, 1},
      {"saved", true, Answer::Yes, false, true, 1},
      {"save failed", true, Answer::Yes, true, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter = ScriptedPrompter();
    window = std::make_unique<TFForm>(prompter);
    if (c.modify) openModifiedSample();
    if (c.unwritable) MakeUnwritable(sample);
    prompter = ScriptedPrompter();
    if (c.answer) prompter.queueAnswer(*c.answer);
    // close() returns whether the window accepted the close.
    EXPECT_EQ(window->close(), c.closes);
    EXPECT_EQ(prompter.shown().size(), c.shown);
    if (c.modify) {
      EXPECT_EQ(prompter.shown()[0].text, "Do you want save?");
    }
    // Only a successful Yes clears the mark. For "discarded" (No) the window closes with the
    // document still marked modified.
    EXPECT_EQ(window->modified(), c.modify && (c.answer != Answer::Yes || c.unwritable));
    EXPECT_TRUE(prompter.scriptDone());
    // remove_all deletes the sample or the folder left by MakeUnwritable, so the next case can
    // write the file again.
    std::filesystem::remove_all(sample);
  }
}

TEST_F(TFFormTest, DeletingChannelsRenumbersTheRestAndEmptiesTheirGroups) {
  WriteSampleFile(sample);
  window->OpenFile(sample);
  QTreeView* channels = list("ListViewChannel");
  const struct {
    const char* how;
    Answer answer;
    QStringList names;
  } cases[] = {
      {"menu", Answer::Cancel, {"Das Erste", "ZDF", "Bayern 3"}},
      {"key", Answer::Ok, {"Das Erste", "Bayern 3"}},
  };
  // The cases run in order on one window: Cancel keeps all three channels, then Shift+Delete with
  // Ok removes row 1, ZDF.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    prompter = ScriptedPrompter();
    ChooseRow(channels, 1);
    prompter.queueAnswer(c.answer);
    if (std::string(c.how) == "key")
      QTest::keyClick(channels, Qt::Key_Delete, Qt::ShiftModifier);
    else
      trigger("PopupDeleteChannel");
    // The question gives the number of selected channels.
    EXPECT_EQ(prompter.shown().at(0).text, "1 channel(s) are delete. OK?");
    EXPECT_EQ(column("ListViewChannel", 1), c.names);
    EXPECT_EQ(window->modified(), c.answer == Answer::Ok);
  }
  // The remaining channels are numbered 1 and 2 again.
  EXPECT_EQ(column("ListViewChannel"), QStringList({"1", "2"}));
  // Mine held only ZDF, so it is left empty.
  EXPECT_EQ(window->store().FindGroup("Mine")->ChannelCount(), 0);
  EXPECT_EQ(favourites(), QStringList({"1 Das Erste", "2 Bayern 3"}));
}

}  // namespace

namespace {

TEST_F(TFFormTest, DeletingASatelliteOrTransponderTakesItsChannelsAndRows) {
  const struct {
    const char* list;
    int row;
    const char* question;
    QStringList satellites, transponders, channels, groups;
    QString selectedGroup;
  } cases[] = {
      {"ListViewSat",
       0,
       "the satellite infomation is delete. OK?",
       {"Hotbird 13E"},
       {},
       {},
       {"All", "TV", "Radio", "Mine"},
       "Mine"},
      {"ListViewTP",
       0,
       "the transponder infomation is delete. OK?",
       {"Astra 19.2E", "Hotbird 13E"},
       {"12188"},
       {"Bayern 3"},
       {"All", "TV", "Radio", "Astra 19.2E", "Mine"},
       "All"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    prompter = ScriptedPrompter();
    window = std::make_unique<TFForm>(prompter);
    WriteSampleFile(sample);
    window->OpenFile(sample);
    ChooseRow(list(c.list), c.row);
    prompter.queueAnswer(Answer::Ok);
    // A plain Delete key on the list, while channels were deleted with Shift+Delete.
    QTest::keyClick(list(c.list), Qt::Key_Delete);

    EXPECT_EQ(prompter.shown().at(0).text, c.question);
    EXPECT_EQ(column("ListViewSat"), c.satellites);
    EXPECT_EQ(column("ListViewTP"), c.transponders);
    EXPECT_EQ(column("ListViewChannel", 1), c.channels);
    EXPECT_EQ(column("ListViewGroups"), c.groups);
    EXPECT_EQ(selectedText("ListViewGroups"), c.selectedGroup);
    // The store's current group follows the selected group row.
    EXPECT_EQ(window->store().CurrentGroup->Name, c.selectedGroup.toStdString());
    EXPECT_TRUE(window->modified());
  }
}

// The favourites panel never keeps rows of channels that are gone, also
// when no group row is selected (a Ctrl+click takes the selection away):
// such a row, clicked, would show a channel the store has freed.
TEST_F(TFFormTest, DeletionsEmptyTheFavouritesPanelWithoutASelectedGroupRow) {
  const struct {
    const char* list;
    const char* command;
  } cases[] = {
      {"ListViewSat", "MenuDeleteSatellite"},
      {"ListViewTP", "MenuDeleteTransponder"},
      {"ListViewChannel", "MenuDeleteChannel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    prompter = ScriptedPrompter();
    window = std::make_unique<TFForm>(prompter);
    WriteSampleFile(sample);
    window->OpenFile(sample);
    ASSERT_EQ(window->store().CurrentGroup->Name, "All");
    // The group row selection is cleared while All stays current, which is the case under test.
    list("ListViewGroups")->clearSelection();
    ASSERT_TRUE(SelectedRows(list("ListViewGroups")).isEmpty());
    ChooseRow(list(c.list), 0);
    prompter.queueAnswer(Answer::Ok);
    trigger(c.command);
    ASSERT_TRUE(prompter.scriptDone());

    auto* favourites = find<QListView>("ListViewGroup");
    QStringList shown, stored;
    for (int row = 0; row < RowCount(favourites); ++row) shown << RowText(favourites, row);
    int position = 0;
    // The panel must match the store's channels numbered from 1, so it holds no row for a deleted
    // channel. Names are read as Latin-1.
    for (const auto& channel : window->store().Channels())
      stored << QString::number(++position) + " " + QString::fromLatin1(channel->Name.c_str());
    EXPECT_EQ(shown, stored);
  }
}

TEST_F(TFFormTest, DeletingTheOnlySatelliteEmptiesBothLists) {
  WriteSampleFile(sample);
  window->OpenFile(sample);
  // The first round deletes Astra, which Open selected. The second deletes Hotbird, by then the
  // only satellite.
  for (int i = 0; i < 2; ++i) {
    prompter.queueAnswer(Answer::Ok);
    trigger("MenuDeleteSatellite");
  }
  EXPECT_EQ(column("ListViewSat"), QStringList());
  EXPECT_EQ(column("ListViewTP"), QStringList());
  EXPECT_TRUE(prompter.scriptDone());
}

}  // namespace

namespace {

TEST_F(TFFormTest, AddingAndEditingSatellites) {
  WriteSampleFile(sample);
  window->OpenFile(sample);
  // Typing into the satellite dialog and pressing Return adds the satellite and selects it.
  window->setDialogRunner(Typing({{"EditSatName", "Thor 0.8W"}, {"EditLongitude", "8"}}, Qt::Key_Return));
  trigger("MenuAddSatellite");
  EXPECT_EQ(column("ListViewSat"), QStringList({"Astra 19.2E", "Hotbird 13E", "Thor 0.8W"}));
  EXPECT_EQ(selectedText("ListViewSat"), "Thor 0.8W");
  EXPECT_EQ(column("ListViewTP"), QStringList());
  EXPECT_EQ(window->store().FindSatellite("Thor 0.8W")->Longitude, 8);
  EXPECT_TRUE(window->modified());

  // A name already used: the store's refusal in a plain box, nothing added.
  window->setDialogRunner(Typing({{"EditSatName", "Hotbird 13E"}}, Qt::Key_Return));
  trigger("PopupAddSatellite");
  EXPECT_EQ(prompter.messages(), std::vector<std::string>({"a satelite name already exist"}));
  EXPECT_EQ(prompter.shown().back().kind, MessageKind::Information);
  EXPECT_EQ(column("ListViewSat").size(), 3);

  // Escape adds nothing.
  window->setDialogRunner(Typing({{"EditSatName", "Other"}}, Qt::Key_Escape));
  trigger("MenuAddSatellite");
  EXPECT_EQ(column("ListViewSat").size(), 3);

  // Double-click edits the selected satellite; its name cannot change.
  std::vector<bool> nameEnabled;
  // "$10" is read as hexadecimal, so Hotbird's longitude becomes 16.
  window->setDialogRunner(Typing({{"EditLongitude", "$10"}}, Qt::Key_Return, &nameEnabled));
  QTreeView* satellites = list("ListViewSat");
  ChooseRow(satellites, 1);
  DoubleClickRow(satellites, 1);
  // The runner ran once, and at that moment the name field was disabled.
  EXPECT_EQ(nameEnabled, std::vector<bool>({false}));
  EXPECT_EQ(window->store().FindSatellite("Hotbird 13E")->Longitude, 16);
  EXPECT_EQ(selectedText("ListViewSat"), "Hotbird 13E");
}

}  // namespace

namespace {

TEST_F(TFFormTest, ConfigChoosesThePortOnlyThroughItsButtons) {
  const struct {
    const char* entry;
    std::vector<Qt::Key> keys;  // pressed first; neither ends the dialog
    const char* button;
    int port;
  } cases[] = {
      {"Com3", {Qt::Key_Return, Qt::Key_Escape}, "ButtonOK", 3},
      {"Com2", {}, "ButtonCancel", 3},
      {"Com4", {}, "ButtonOK", 4},
  };
  // The cases share one window, so the port carries over: Com3 is chosen with OK, Com2 is
  // cancelled and 3 stays, then Com4 is chosen with OK.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    bool stayedOpen = true;
    window->setDialogRunner([&](QDialog& dialog) {
      dialog.show();
      // Each entry shows its device after the port's name.
      auto* ports = dialog.findChild<QComboBox*>("ComboComPort");
      // MatchStartsWith is needed because each entry continues after the port's name with its
      // device.
      ports->setCurrentIndex(ports->findText(c.entry, Qt::MatchStartsWith));
      for (Qt::Key key : c.keys) QTest::keyClick(&dialog, key);
      // Checked before the button is clicked, to show that neither key closed the dialog.
      stayedOpen = dialog.isVisible();
      QTest::mouseClick(dialog.findChild<QPushButton*>(c.button), Qt::LeftButton);
      return dialog.result();
    });
    trigger("MenuConfig");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(window->portNumber(), c.port);
  }
  // Choosing a port does not mark the document as modified.
  EXPECT_FALSE(window->modified());
}

// A port whose built-in device is missing and that has none chosen is
// named in the dialog, not at the first transfer; choosing one clears it.
TEST_F(TFFormTest, ConfigSaysWhenAPortHasNoDeviceUntilOneIsChosen) {
  testsupport::TempDir dir;
  // Only dev/ttyS0 exists, so COM1 has its device while COM2's does not. The adapter file is the
  // device chosen by hand.
  std::filesystem::create_directories(dir.file("dev"));
  testsupport::writeText(dir.file("dev/ttyS0"), "");
  testsupport::writeText(dir.file("adapter"), "");
  ::setenv(platform::kDevRootVariable, dir.file("dev").c_str(), 1);
  struct Seen {
    QString entry, note;
    bool noteShown;
  };
  std::vector<Seen> seen;
  window->setDialogRunner([&](QDialog& dialog) {
    dialog.show();
    // The Device button opens a second dialog, so one runner handles both by object name.
    if (dialog.objectName() == "PortDeviceDlg") {
      dialog.findChild<QLineEdit*>("EditDevice")->setText(QString::fromStdString(dir.file("adapter")));
      QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
      return dialog.result();
    }
    auto* ports = dialog.findChild<QComboBox*>("ComboComPort");
    auto* note = dialog.findChild<QLabel*>("LabelNote");
    auto look = [&] { seen.push_back({ports->currentText(), note->text(), note->isVisible()}); };
    look();
    // Index 1 is Com2, whose device is missing.
    ports->setCurrentIndex(1);
    look();
    QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonDevice"), Qt::LeftButton);
    look();
    QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonCancel"), Qt::LeftButton);
    return dialog.result();
  });
  trigger("MenuConfig");
  ::unsetenv(platform::kDevRootVariable);
  const QString dev = QString::fromStdString(dir.file("dev"));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].entry, "Com1  (" + dev + "/ttyS0)");
  EXPECT_FALSE(seen[0].noteShown);
  EXPECT_EQ(seen[1].entry, "Com2  (" + dev + "/ttyS1)");
  EXPECT_TRUE(seen[1].noteShown);
  EXPECT_EQ(seen[1].note, "No device is chosen for COM2 and " + dev + "/ttyS1 does not exist: choose one with Device...");
  EXPECT_EQ(seen[2].entry, "Com2  (" + QString::fromStdString(dir.file("adapter")) + ")");
  EXPECT_FALSE(seen[2].noteShown);
  // The choice is kept for every program even though the dialog was cancelled.
  EXPECT_EQ(platform::portDevice(2)->device, dir.file("adapter"));
  EXPECT_EQ(window->portNumber(), 1);
  ASSERT_TRUE(platform::mapPort(2, ""));
}

// Help > Manual (F1) opens the manual's one window on its first page, and
// says where it looked when there is none.
TEST_F(TFFormTest, ManualOpensOneWindowOnItsFirstPageOrSaysWhereItLooked) {
  window->show();
  // Made active so that F1 reaches the window's shortcut.
  QApplication::setActiveWindow(window.get());
  QTest::keyClick(window.get(), Qt::Key_F1);
  // A QPointer becomes null when the window is deleted, which the check further down relies on.
  QPointer<guicommon::ManualWindow> manual = window->manual().window();
  ASSERT_TRUE(manual) << "F1 opened no manual";
  EXPECT_TRUE(manual->isVisible());
  EXPECT_EQ(QFileInfo(manual->browser().source().toLocalFile()).fileName(), "index.md");
  EXPECT_EQ(manual->windowTitle(), manual->PageHeading() + " - Manual");
  trigger("MenuManual");
  // A second trigger returns the same window instead of opening another.
  EXPECT_EQ(window->manual().window(), manual.data());
  EXPECT_TRUE(prompter.shown().empty());

  // Replacing the editor destroys it, and the manual window is destroyed with it.
  window = std::make_unique<TFForm>(prompter);
  EXPECT_TRUE(manual.isNull()) << "the manual outlived its editor";
  // Points the manual at a folder that does not exist, so the message must name that folder.
  window->manual().setFolders({QString::fromStdString(dir.file("no-manual"))});
  trigger("MenuManual");
  EXPECT_EQ(window->manual().window(), nullptr);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].caption, "Sattune");
  EXPECT_NE(prompter.shown()[0].text.find(dir.file("no-manual")), std::string::npos) << prompter.shown()[0].text;
}

TEST_F(TFFormTest, AboutShowsTheVersion) {
  QStringList lines;
  window->setDialogRunner([&](QDialog& dialog) {
    // Label texts in the order findChildren returns them, then the window title.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
      if (!label->text().isEmpty()) lines << label->text();
    lines << dialog.windowTitle();
    return int(QDialog::Accepted);
  });
  trigger("MenuAbout");
  EXPECT_EQ(lines, QStringList({"Sattune Version 3.1", "Build Date : 01.09.2005", "About..."}));
}

}  // namespace

namespace {

// A runner for the transponder dialog: frequency, symbol rate, the
// polarisation button and the FEC text.
guicommon::DialogRunner TransponderValues(QString frequency, QString symbolRate, int polarization, QString fec) {
  // The values are copied into the runner. polarization is the index of the radio button in the
  // group, and the FEC is typed as edit text.
  return [=](QDialog& dialog) {
    dialog.show();
    dialog.findChild<QLineEdit*>("EditFreq")->setText(frequency);
    dialog.findChild<QLineEdit*>("EditSymbolRate")->setText(symbolRate);
    dialog.findChild<QGroupBox*>("RadioGroupPolar")->findChildren<QRadioButton*>()[polarization]->click();
    dialog.findChild<QComboBox*>("ComboFEC")->setEditText(fec);
    QTest::keyClick(&dialog, Qt::Key_Return);
    return dialog.result();
  };
}

TEST_F(TFFormTest, AddingAndEditingTransponders) {
  WriteSampleFile(sample);
  window->OpenFile(sample);
  QTreeView* satellites = list("ListViewSat");
  ChooseRow(satellites, 1);  // Hotbird, no transponders yet

  // "$7404" is hexadecimal: 7·4096 + 4·256 + 4 = 29700, the symbol rate shown. Button 1 shows
  // "18volt,H".
  window->setDialogRunner(TransponderValues("10971", "$7404", 1, "2/3"));
  trigger("MenuAddTransponder");
  EXPECT_EQ(column("ListViewTP"), QStringList({"10971"}));
  EXPECT_EQ(column("ListViewTP", 1), QStringList({"18volt,H"}));
  EXPECT_EQ(column("ListViewTP", 2), QStringList({"29700"}));
  EXPECT_EQ(column("ListViewTP", 3), QStringList({"2/3"}));
  EXPECT_EQ(selectedText("ListViewTP"), "10971");
  EXPECT_TRUE(window->modified());

  // The same four values as a transponder of another satellite: refused.
  window->setDialogRunner(TransponderValues("11836", "27500", 1, "3/4"));
  trigger("PopupAddTransponder");
  EXPECT_EQ(prompter.messages().back(), "it already exist a same Transponder Infomation");
  EXPECT_EQ(column("ListViewTP").size(), 1);

  // Editing into a duplicate is accepted; typed FEC text chooses no entry.
  ChooseRow(list("ListViewTP"), 0);
  // "9/10" matches no FEC entry, so Fec becomes -1 and shows empty, while the values now equal
  // Astra's transponder without being refused.
  window->setDialogRunner(TransponderValues("11836", "27500", 0, "9/10"));
  DoubleClickRow(list("ListViewTP"), 0);
  EXPECT_EQ(column("ListViewTP", 1), QStringList({"14volt,V"}));
  EXPECT_EQ(column("ListViewTP", 3), QStringList({""}));
  EXPECT_EQ(window->store().GetSatellite(1)->GetTransponder(0)->Fec, -1);

  // Without a selected row: the messages, and no dialog.
  window->setDialogRunner([](QDialog&) -> int {
    ADD_FAILURE() << "no dialog expected";
    return QDialog::Rejected;
  });
  satellites->clearSelection();
  list("ListViewTP")->clearSelection();
  trigger("MenuAddTransponder");
  trigger("MenuEditTransponder");
  const auto& m = prompter.messages();
  // Only the last two messages belong to these commands.
  EXPECT_EQ(std::vector<std::string>(m.end() - 2, m.end()),
            std::vector<std::string>(
                {"you must be selected Satellite Infomation", "you must be selected Transponder. Infomation"}));
}

}  // namespace

namespace {

TEST_F(TFFormTest, AddingAChannelFilesItUnderItsGroups) {
  WriteSampleFile(sample);
  window->OpenFile(sample);
  QTreeView* satellites = list("ListViewSat");
  ChooseRow(satellites, 1);  // Hotbird
  // Polarization button 0 gives "14volt,V", which reappears in the channel dialog's transponder
  // text.
  window->setDialogRunner(TransponderValues("10971", "27500", 0, "3/4"));
  trigger("MenuAddTransponder");

  // Two channels on Hotbird: only the first brings a group row.
  for (const char* name : {"Rai Uno", "Rai Due"}) {
    window->setDialogRunner([name](QDialog& dialog) {
      dialog.show();
      EXPECT_EQ(dialog.findChild<QComboBox*>("ComboSatellite")->currentText(), "Hotbird 13E");
      EXPECT_EQ(dialog.findChild<QComboBox*>("ComboTransponder")->currentText(), "10971 14volt,V 3/4");
      dialog.findChild<QLineEdit*>("EditName")->setText(name);
      // "$10" is stored as service ID 16, as the Information panel shows.
      dialog.findChild<QLineEdit*>("EditServiceId")->setText("$10");
      QTest::keyClick(&dialog, Qt::Key_Return);
      return dialog.result();
    });
    trigger("PopupAddChannel");
  }
  // 3 channels from the file plus 2 new ones. The last is selected and shown in the Information
  // panel.
  EXPECT_EQ(column("ListViewChannel"), QStringList({"1", "2", "3", "4", "5"}));
  EXPECT_EQ(selectedText("ListViewChannel"), "5");
  EXPECT_EQ(find<QLineEdit>("InfoName")->text(), "Rai Due");
  EXPECT_EQ(find<QLineEdit>("InfoServiceId")->text(), "16");
  // Only one Hotbird group row appears, although two channels were added on Hotbird.
  EXPECT_EQ(column("ListViewGroups"), QStringList({"All", "TV", "Radio", "Astra 19.2E", "Mine", "Hotbird 13E"}));
  // The All group, current since Open, shows the new channels at once.
  ASSERT_EQ(window->store().CurrentGroup, window->store().GetGroup(0));
  EXPECT_EQ(favourites().size(), 5);
  EXPECT_EQ(favourites().back(), "5 Rai Due");
}

TEST_F(TFFormTest, EditingAChannelFromTvToRadioMovesItBetweenTheirGroups) {
  WriteSampleFile(sample);
  window->OpenFile(sample);
  QTreeView* groups = list("ListViewGroups");
  // Radio is made current, so the favourites show where the edited channel lands.
  ChooseRow(groups, 2);  // Radio
  QTreeView* channels = list("ListViewChannel");
  ChooseRow(channels, 0);
  std::vector<bool> listsEnabled;
  window->setDialogRunner([&](QDialog& dialog) {
    dialog.show();
    // Editing a channel disables the satellite and transponder lists.
    listsEnabled = {dialog.findChild<QComboBox*>("ComboSatellite")->isEnabled(),
                    dialog.findChild<QComboBox*>("ComboTransponder")->isEnabled()};
    dialog.findChild<QLineEdit*>("EditName")->setText("Das Erste Radio");  // 15 characters
    // Button 1 of RGGroup makes the channel a radio channel, as the moved row shows.
    dialog.findChild<QGroupBox*>("RGGroup")->findChildren<QRadioButton*>()[1]->click();
    QTest::keyClick(&dialog, Qt::Key_Return);
    return dialog.result();
  });
  DoubleClickRow(channels, 0);

  EXPECT_EQ(listsEnabled, std::vector<bool>({false, false}));
  EXPECT_EQ(column("ListViewChannel", 1), QStringList({"Das Erste Radio", "ZDF", "Bayern 3"}));
  // The moved channel is appended after Bayern 3 in Radio, and TV keeps only ZDF.
  EXPECT_EQ(favourites(), QStringList({"1 Bayern 3", "2 Das Erste Radio"}));
  EXPECT_EQ(window->store().GetGroup(1)->ChannelCount(), 1);
  EXPECT_EQ(find<QLabel>("InfoTvRadio")->text(), "TV/Radio : Radio");
  EXPECT_TRUE(window->modified());
}

}  // namespace

namespace {

// A satellite added, Save As cancelled, then Exit: the question comes, and
// Yes with the save dialog cancelled, or Cancel, keeps the window open with
// the satellite; only No lets it go.
TEST_F(TFFormTest, ExitAfterACancelledSaveAsStillAsksAndStaysUntilTold) {
  window->setDialogRunner(Typing({{"EditSatName", "Thor 0.8W"}}, Qt::Key_Return));
  trigger("MenuAddSatellite");
  // The cancelled Save As leaves the document unnamed and modified.
  prompter.queueFile(std::nullopt);
  trigger("MenuSaveAs");
  ASSERT_TRUE(window->modified());
  // Shown so that isVisible tells whether Exit closed the window.
  window->show();

  prompter.queueAnswer(Answer::Yes);
  prompter.queueFile(std::nullopt);
  trigger("MenuExit");
  EXPECT_TRUE(window->isVisible());
  prompter.queueAnswer(Answer::Cancel);
  trigger("MenuExit");
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->modified());
  EXPECT_EQ(column("ListViewSat"), QStringList({"Thor 0.8W"}));

  prompter.queueAnswer(Answer::No);
  trigger("MenuExit");
  EXPECT_FALSE(window->isVisible());
  ASSERT_EQ(prompter.shown().size(), 5u);
  // Prompt 0 is the Save As dialog and prompt 2 the cancelled save dialog; prompts 1, 3 and 4 are
  // the questions.
  for (size_t i : {1u, 3u, 4u}) EXPECT_EQ(prompter.shown()[i].text, "Do you want save?") << i;
  EXPECT_TRUE(prompter.scriptDone());
}

// Add Channel does nothing without a satellite, and adds nothing (without a
// word) when the dialog ends without a transponder to put the channel on.
TEST_F(TFFormTest, AddChannelNeedsATransponder) {
  int dialogs = 0;
  window->setDialogRunner([&](QDialog& dialog) {
    ++dialogs;
    dialog.show();
    dialog.findChild<QLineEdit*>("EditName")->setText("Nowhere");
    QTest::keyClick(&dialog, Qt::Key_Return);
    return dialog.result();
  });
  trigger("MenuAddChannel");
  // With no satellite, Add Channel opens no dialog.
  EXPECT_EQ(dialogs, 0);

  // Added straight to the store with no transponder, so the dialog opens but has none to put the
  // channel on.
  window->store().AddSatellite("Thor 0.8W");
  trigger("MenuAddChannel");
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(window->store().ChannelCount(), 0);
  EXPECT_EQ(column("ListViewChannel"), QStringList());
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_FALSE(window->modified());
}

// A name longer than a channel's is cut in the field and must be confirmed
// with a second OK.
TEST_F(TFFormTest, AnOverLongChannelNameIsCutAndConfirmedAgain) {
  WriteSampleFile(sample);
  window->OpenFile(sample);
  QStringList afterFirstOk;
  bool stayedOpen = false;
  window->setDialogRunner([&](QDialog& dialog) {
    dialog.show();
    auto* name = dialog.findChild<QLineEdit*>("EditName");
    // The name is 21 characters. The first Return cuts it to ChannelNameLimit and keeps the dialog
    // open; the second Return accepts it.
    name->setText("Das Erste HD Suedwest");  // 21 characters
    QTest::keyClick(&dialog, Qt::Key_Return);
    stayedOpen = dialog.isVisible();
    afterFirstOk << name->text();
    QTest::keyClick(&dialog, Qt::Key_Return);
    return dialog.result();
  });
  trigger("MenuAddChannel");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(afterFirstOk, QStringList{QString("Das Erste HD Suedwest").left(settings::ChannelNameLimit)});
  // The new channel is the last row and carries the cut name.
  EXPECT_EQ(column("ListViewChannel", 1).back(), afterFirstOk.front());
}

// At each of the store's limits the add command shows the store's refusal
// in a plain box, adds no row and leaves the document unmodified.
TEST_F(TFFormTest, AddCommandsAtTheStoresLimitsAreRefused) {
  const struct {
    const char* command;
    const char* message;
    const char* listName;
  } cases[] = {
      {"MenuAddSatellite", "cannot add a Satelite Infomation : MAX>200", "ListViewSat"},
      {"MenuAddTransponder", "cannot add a Transponder Infomation : MAX>60000", "ListViewTP"},
      {"MenuAddChannel", "cannot add a channel Infomation : MAX>4000", "ListViewChannel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    prompter = ScriptedPrompter();
    window = std::make_unique<TFForm>(prompter);
    settings::TSatelliteStore full;
    full.Clear();
    const std::string command = c.command;
    // The list under test is filled to the store's maximum; each other list gets just what the
    // command needs (one satellite, one transponder).
    const int satellites = command == "MenuAddSatellite" ? settings::TSatelliteStore::MaxSatellites : 1;
    for (int s = 0; s < satellites; ++s) full.AddSatellite("Satellite " + std::to_string(s));
    const int transponders = command == "MenuAddSatellite"     ? 0
                             : command == "MenuAddTransponder" ? settings::TSatelliteStore::MaxTransponders
                                                               : 1;
    // Each transponder gets its own frequency, 10000 upwards.
    for (int t = 0; t < transponders; ++t) full.AddTransponder(full.GetSatellite(0))->Frequency = 10000 + t;
    if (command == "MenuAddChannel")
      for (int n = 0; n < settings::TSatelliteStore::MaxChannels; ++n)
        full.AddChannel("Channel " + std::to_string(n), full.GetTransponder(0));
    ASSERT_FALSE(settings::SaveSettingsFile(full, sample));
    window->OpenFile(sample);
    const int rowsBefore = RowCount(list(c.listName));
    // One runner serves three different dialogs, so it fills only the fields that exist.
    window->setDialogRunner([](QDialog& dialog) {
      dialog.show();
      for (const char* field : {"EditSatName", "EditName"})
        if (auto* name = dialog.findChild<QLineEdit*>(field)) name->setText("One more");
      if (auto* frequency = dialog.findChild<QLineEdit*>("EditFreq")) frequency->setText("9999");
      QTest::keyClick(&dialog, Qt::Key_Return);
      return dialog.result();
    });
    trigger(c.command);
    // The limit refusal is the only message, and no row is added.
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(RowCount(list(c.listName)), rowsBefore);
    EXPECT_FALSE(window->modified());
  }
}

}  // namespace

namespace {

// A file that Open could not read whole is never written over by Save: a
// database image renamed to .tcd (damaged), a missing file, and a file whose
// second satellite the store refuses (read incompletely).
TEST_F(TFFormTest, SaveNeverWritesOverAFileThatWasNotReadCompletely) {
  const std::string fake = dir.file("fake.tcd");
  std::vector<uint8_t> image(262144);
  std::mt19937 random(24);
  // Fixed-seed random bytes, so the same image is written on every run.
  for (uint8_t& byte : image) byte = uint8_t(random());
  testsupport::writeBytes(fake, image);

  // "Astrb" becomes "Astra": the second satellite is refused, and with it
  // the rest of its section.
  const std::string refused = dir.file("refused.tcd");
  {
    settings::TSatelliteStore twice;
    twice.Clear();
    twice.AddSatellite("Astra");
    twice.AddSatellite("Astrb");
    std::vector<uint8_t> bytes = settings::EncodeSettings(twice);
    const std::string second = "Astrb";
    // at points to the first byte of "Astrb"; at[4] is its last byte, which turns it into "Astra",
    // a name the store already has.
    const auto at = std::search(bytes.begin(), bytes.end(), second.begin(), second.end());
    ASSERT_NE(at, bytes.end());
    at[4] = 'a';
    testsupport::writeBytes(refused, bytes);
  }

  const struct {
    std::string path;
    QStringList satellites;
  } cases[] = {
      {fake, {}},
      {dir.file("missing.tcd"), {}},
      {refused, {"Astra"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    prompter = ScriptedPrompter();
    window = std::make_unique<TFForm>(prompter);
    const bool exists = std::filesystem::exists(c.path);
    const std::vector<uint8_t> before = exists ? testsupport::readBytes(c.path) : std::vector<uint8_t>();
    prompter.queueFile(c.path);
    trigger("MenuOpen");
    // Every case reports at least one message and leaves the document with no file name.
    ASSERT_GE(prompter.messages().size(), 1u);
    EXPECT_EQ(window->fileName(), "");
    EXPECT_EQ(caption(), "Sattune : ");
    EXPECT_EQ(column("ListViewSat"), c.satellites);
    EXPECT_EQ(find<QLineEdit>("InfoName")->text(), "");

    // Save asks for a name; cancelled, nothing is written anywhere.
    const size_t shown = prompter.shown().size();
    // The cancelled save dialog is the only new prompt, and the file on disk keeps its bytes or
    // stays absent.
    prompter.queueFile(std::nullopt);
    trigger("MenuSave");
    ASSERT_EQ(prompter.shown().size(), shown + 1);
    EXPECT_EQ(prompter.shown().back().what, ScriptedPrompter::Shown::What::SaveFile);
    EXPECT_EQ(std::filesystem::exists(c.path), exists);
    if (exists) {
      EXPECT_EQ(testsupport::readBytes(c.path), before);
    }
    EXPECT_TRUE(prompter.scriptDone());
  }
}

// The Information panel shows a channel only while the store has it: after
// the channel, its transponder or its satellite is deleted (from the channel
// list or from "All"), after New and after an Open that read nothing, it is
// empty. Deleting another channel keeps it.
TEST_F(TFFormTest, TheInformationPanelIsClearedWhenItsChannelIsGone) {
  const struct {
    const char* how;
    std::function<void()> act;
    bool cleared;
  } cases[] = {
      {"another channel deleted",
       [this] {
         // Selected without becoming the channel shown.
         list("ListViewChannel")->clearSelection();
         AddRowToSelection(list("ListViewChannel"), 0);
         prompter.queueAnswer(Answer::Ok);
         trigger("MenuDeleteChannel");
       },
       false},
      {"its channel deleted",
       [this] {
         prompter.queueAnswer(Answer::Ok);
         trigger("MenuDeleteChannel");
       },
       true},
      {"its transponder deleted",
       [this] {
         // Row 1 is 12188, the transponder of Bayern 3.
         ChooseRow(list("ListViewTP"), 1);
         prompter.queueAnswer(Answer::Ok);
         trigger("MenuDeleteTransponder");
       },
       true},
      {"its satellite deleted",
       [this] {
         // Open left Astra selected, which carries Bayern 3.
         prompter.queueAnswer(Answer::Ok);
         trigger("MenuDeleteSatellite");
       },
       true},
      {"deleted from All",
       [this] {
         auto* favourites = find<QListView>("ListViewGroup");
         // Row 2 of All is Bayern 3.
         AddRowToSelection(favourites, 2);
         prompter.queueAnswer(Answer::Ok);
         trigger("MenuDeleteFavorites");
       },
       true},
      {"New", [this] { trigger("MenuNew"); }, true},
      {"a failed Open",
       [this] {
         prompter.queueFile(dir.file("missing.tcd"));
         trigger("MenuOpen");
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    prompter = ScriptedPrompter();
    window = std::make_unique<TFForm>(prompter);
    WriteSampleFile(sample);
    window->OpenFile(sample);
    // Open shows the last channel, Bayern 3.
    ASSERT_EQ(find<QLineEdit>("InfoName")->text(), "Bayern 3");  // the last channel
    c.act();
    EXPECT_TRUE(prompter.scriptDone());
    EXPECT_EQ(find<QLineEdit>("InfoName")->text(), c.cleared ? "" : "Bayern 3");
    for (const char* field : {"InfoServiceId", "InfoVideoId", "InfoAudioPid", "InfoPcrPid", "InfoPmtPid"})
      EXPECT_EQ(find<QLineEdit>(field)->text().isEmpty(), c.cleared) << field;
    // Empty as at the start.
    EXPECT_EQ(find<QLabel>("InfoTvRadio")->text(), c.cleared ? "TV/Radio : TV" : "TV/Radio : Radio");
    EXPECT_EQ(find<QCheckBox>("InfoEncrypted")->isChecked(), c.cleared);
  }
}

// The Information panel shows a channel's name uncut at the window's size.
TEST_F(TFFormTest, TheInformationNameFieldShowsALongName) {
  window->store().AddTransponder(window->store().AddSatellite("Astra 19.2E"));
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto* name = find<QLineEdit>("InfoName");
  for (const char* text : {"RTL Television", "Das Erste HD Sued", "MDR Sachsen-Anhalt"}) {
    // Each name is cut to the channel name limit before its width is measured.
    name->setText(QString(text).left(int(settings::ChannelNameLimit)));
    const int needed = name->fontMetrics().horizontalAdvance(name->text());
    // The line edit keeps a few pixels of margin on each side of its text.
    EXPECT_GE(name->contentsRect().width() - 8, needed) << text;
  }
}

}  // namespace

namespace {

std::string TextOf(const std::string& path) {
  // The file's bytes as a string, for comparing against CSV text.
  const std::vector<uint8_t> bytes = testsupport::readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// File > Export > CSV... writes the store's table; File > Import > CSV...
// applies an edited one and tells the counts, or, for a table it cannot
// apply, the line and that nothing changed.
TEST_F(TFFormTest, TheCsvItemsWriteTheTableAndApplyAnEditedOne) {
  WriteSampleFile(sample);
  window->OpenFile(sample);
  settings::TSatelliteStore fromFile;
  // Complete() confirms the file was read whole, so its export is the reference for the table.
  ASSERT_TRUE(settings::LoadSettingsFile(fromFile, sample).Complete());

  prompter.queueFile(dir.file("list.csv"));
  trigger("MenuExportCsv");
  const std::string table = TextOf(dir.file("list.csv"));
  EXPECT_EQ(table, settings::ExportChannelCsv(fromFile));
  EXPECT_TRUE(prompter.messages().empty());
  // The export is reported in the status panel rather than in a box.
  EXPECT_EQ(find<QLabel>("StatusPanel")->text(),
            "3 channels exported to " + QString::fromStdString(dir.file("list.csv")));

  const struct {
    const char* what;
    std::string table;
    const char* message;  // how the message starts, after the file's name
  } broken[] = {
      {"unclosed quote", table + "\"9,", ": line 5: "},
      {"a name outside Latin-1", std::string(table).replace(table.find(",Das Erste,"), 11, ",Das \xE2\x82\xAC,"),
       ": line 2: the name"},
  };
  // The snapshot shows that a refused import leaves the store exactly as it was.
  const std::vector<uint8_t> before = settings::TakeSnapshot(window->store());
  for (const auto& c : broken) {
    SCOPED_TRACE(c.what);
    testsupport::writeText(dir.file("broken.csv"), c.table);
    prompter.queueFile(dir.file("broken.csv"));
    trigger("MenuImportCsv");
    ASSERT_FALSE(prompter.messages().empty());
    // rfind with position 0 returns 0 only when the message starts with the file name and this
    // text.
    EXPECT_EQ(prompter.messages().back().rfind(dir.file("broken.csv") + c.message, 0), 0u) << prompter.messages().back();
    EXPECT_NE(prompter.messages().back().find("Nothing was changed."), std::string::npos);
    EXPECT_EQ(settings::TakeSnapshot(window->store()), before);
    EXPECT_FALSE(window->modified());
  }
  prompter.queueFile(std::nullopt);
  trigger("MenuImportCsv");
  // A cancelled file choice adds no message.
  EXPECT_EQ(prompter.messages().size(), 2u) << "a cancelled choice says nothing";

  testsupport::writeText(dir.file("edited.csv"), testsupport::renamedAndSwapped(table, "Renamed"));
  prompter.queueFile(dir.file("edited.csv"));
  trigger("MenuImportCsv");
  // The counts and the new order show one channel renamed and the first two rows swapped.
  EXPECT_EQ(prompter.messages().back(), dir.file("edited.csv") + "\n\n" +
                                            "3 rows: 3 matched, 1 changed, 2 moved, 0 not in the file, 0 unmatched");
  EXPECT_TRUE(window->modified());
  EXPECT_EQ(column("ListViewChannel", 1), QStringList({"ZDF", "Renamed", "Bayern 3"}));
  EXPECT_TRUE(prompter.scriptDone());
}
