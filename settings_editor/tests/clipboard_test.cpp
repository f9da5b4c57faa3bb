// Paste of channels into the settings editor: channels copied in the
// database editor (with fields the store lacks), missing satellite and
// transponder made, duplicates skipped; the Edit menu's place.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenuBar>
#include <QUndoStack>

#include "gui_common/channel_mime.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/clipboard_commands.h"
#include "settings_editor/tests/list_reading.h"
#include "settings_editor/tfform.h"
#include "settings_store/group_item.h"
#include "settings_store/settings_file.h"
#include "common/test_support/test_support.h"

namespace {

using common::channels::Channel;
using namespace sattune::testing;

// A channel as the database editor copies it, with pids, CAS mask and network that the store does
// not take. The frequency is given in kHz, ten times a thousand of the store's unit, as the check
// of 11034 below shows.
Channel FromDatabaseEditor(const char* name, int serviceId) {
  Channel c;
  c.name = name;
  c.satelliteName = "Hot Bird";
  c.orbit = 130;
  c.frequency = 11034000;
  c.symbolRate = 27500;
  c.serviceId = serviceId;
  c.videoPid = 160;
  c.audioPid = 80;
  c.pcrPid = 160;
  c.tv = false;
  c.scrambled = true;
  c.casMask = 0x0300;
  c.network = "Net";
  return c;
}

TEST(SettingsClipboard, ChannelsFromTheDatabaseEditorPasteOnceWithTheirSatelliteAndTransponder) {
  platform::ScriptedPrompter prompter;
  sattune::TFForm form(prompter);
  QStringList menus;
  for (QAction* action : form.menuBar()->actions()) menus << action->text();
  // The Edit menu must come second, between File and View.
  EXPECT_EQ(menus.mid(0, 4), (QStringList{"&File", "&Edit", "&View", "&Satellite"}));

  // release hands the mime data to the clipboard, which takes ownership of it.
  QGuiApplication::clipboard()->setMimeData(
      guicommon::ChannelsToMime({FromDatabaseEditor("Radio 1", 7), FromDatabaseEditor("Radio 2", 8)}).release());
  ASSERT_TRUE(form.clipboardCommands().CanPaste());
  form.clipboardCommands().Paste();
  auto* status = form.findChild<QLabel*>("StatusPanel");
  EXPECT_EQ(status->text(), "2 channels pasted");
  EXPECT_TRUE(form.modified());
  // The missing satellite is made once for both channels, and the satellite list shows it.
  ASSERT_EQ(form.store().SatelliteCount(), 1);
  EXPECT_EQ(form.store().GetSatellite(0)->Name, "Hot Bird");
  EXPECT_EQ(form.findChild<QAbstractItemView*>("ListViewSat")->model()->rowCount(), 1);
  EXPECT_EQ(form.store().GetSatellite(0)->Longitude, 130);
  ASSERT_EQ(form.store().TransponderCount(), 1);
  // 11034000 arrives as 11034: the pasted frequency is divided by 1000.
  EXPECT_EQ(form.store().GetTransponder(0)->Frequency, 11034);
  ASSERT_EQ(form.store().ChannelCount(), 2);
  EXPECT_EQ(form.store().GetChannel(1)->Name, "Radio 2");
  // tv false becomes ServiceType 1, and scrambled becomes Encrypted 1.
  EXPECT_EQ(form.store().GetChannel(1)->ServiceType, 1);
  EXPECT_EQ(form.store().GetChannel(1)->Encrypted, 1);

  // The same two channels again: both already exist on that transponder with those service ids, so
  // neither is added.
  form.clipboardCommands().Paste();
  EXPECT_EQ(status->text(), "0 channels pasted, 2 skipped (already there: same transponder and service id)");
  EXPECT_EQ(form.store().ChannelCount(), 2);
}

TEST(SettingsClipboard, MalformedClipboardIsRefusedWithAMessage) {
  platform::ScriptedPrompter prompter;
  sattune::TFForm form(prompter);
  // Tab-separated text with a header row is read as a channel table; without a Polarisation column
  // it is refused with one message and the document stays unmodified.
  QGuiApplication::clipboard()->setText("Name\tSatellite\tFrequency\nA\tB\tC\n");
  form.clipboardCommands().Paste();
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_NE(prompter.messages()[0].find("no column \"Polarisation\""), std::string::npos);
  EXPECT_EQ(form.store().ChannelCount(), 0);
  EXPECT_FALSE(form.modified());
}

TEST(SettingsClipboard, CutIsOneStepThatUndoesAndItsChannelsPasteBack) {
  platform::ScriptedPrompter prompter;
  sattune::TFForm form(prompter);
  QGuiApplication::clipboard()->setMimeData(
      guicommon::ChannelsToMime({FromDatabaseEditor("Radio 1", 7), FromDatabaseEditor("Radio 2", 8)}).release());
  form.clipboardCommands().Paste();
  ASSERT_EQ(form.store().ChannelCount(), 2);
  auto* channels = form.findChild<QAbstractItemView*>("ListViewChannel");
  ASSERT_NE(channels, nullptr);
  // Cut acts on the list that has focus, so the channel list must have it.
  channels->setFocus();
  // Row 1 is Radio 2, selected as a whole row.
  channels->selectionModel()->select(channels->model()->index(1, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  form.clipboardCommands().Cut();
  ASSERT_EQ(form.store().ChannelCount(), 1);
  EXPECT_EQ(form.store().GetChannel(0)->Name, "Radio 1");
  const auto cut = guicommon::ChannelsFromMime(QGuiApplication::clipboard()->mimeData());
  ASSERT_EQ(cut.channels.size(), 1u);
  EXPECT_EQ(cut.channels[0].name, "Radio 2");

  const QUndoStack& steps = form.document().undoStack();
  // Two steps: the paste and then the cut, which is named Cut on the undo stack.
  EXPECT_EQ(steps.count(), 2);
  EXPECT_EQ(steps.undoText(), "Cut");
  form.findChild<QAction*>("MenuUndo")->trigger();
  EXPECT_EQ(form.store().ChannelCount(), 2);
  // Redoing the cut leaves one channel; the clipboard still holds Radio 2, so the paste brings it
  // back as the second channel.
  form.findChild<QAction*>("MenuRedo")->trigger();
  form.clipboardCommands().Paste();
  ASSERT_EQ(form.store().ChannelCount(), 2);
  EXPECT_EQ(form.store().GetChannel(1)->Name, "Radio 2");
}

// The items follow the selections as they change (a key acts only while
// its item is enabled), and a paste into the favourites applies to a group
// of the user's own, where it adds the channels as members.
TEST(SettingsClipboard, ItemsFollowTheSelectionAndAPasteIntoAUserGroupAddsMembers) {
  // A file with two channels on one transponder and a group of the user's own named Mine, added
  // last so it is the last group row.
  testsupport::TempDir dir;
  const std::string path = dir.file("mine.tcd");
  {
    settings::TSatelliteStore store;
    store.Clear();
    settings::TTransponderItem* tp = store.AddTransponder(store.AddSatellite("Hot Bird"));
    tp->Frequency = 11034;
    int serviceId = 0;
    for (const char* name : {"One", "Two"}) {
      settings::TChannelItem* channel = store.AddChannel(name, tp);
      channel->ServiceId = ++serviceId;
      store.AddChannelToGroups(channel);
    }
    store.AddGroup("Mine", settings::GroupUser);
    ASSERT_FALSE(settings::SaveSettingsFile(store, path));
  }
  platform::ScriptedPrompter prompter;
  sattune::TFForm form(prompter);
  form.OpenFile(path);
  form.show();
  // Activating the window and processing events lets the focus change reach the window, so the
  // items update before they are checked.
  form.activateWindow();
  QAction* copy = form.findChild<QAction*>("MenuCopy");
  QAction* paste = form.findChild<QAction*>("MenuPaste");
  auto* channels = form.findChild<QAbstractItemView*>("ListViewChannel");
  channels->setFocus();
  QCoreApplication::processEvents();
  // With no channel selected, Copy is disabled.
  channels->clearSelection();
  EXPECT_FALSE(copy->isEnabled());
  // Row 1 is Two, the channel with service id 2.
  ChooseRow(channels, 1);
  EXPECT_TRUE(copy->isEnabled());
  copy->trigger();
  EXPECT_EQ(guicommon::ChannelsFromMime(QGuiApplication::clipboard()->mimeData()).channels.at(0).name, "Two");
  channels->clearSelection();
  EXPECT_FALSE(copy->isEnabled());

  // The favourites of a group the receiver makes take no paste; those of
  // the user's group do.
  auto* groups = form.findChild<QAbstractItemView*>("ListViewGroups");
  auto* favourites = form.findChild<QAbstractItemView*>("ListViewGroup");
  const int mine = RowCount(groups) - 1;
  ASSERT_EQ(RowText(groups, mine), "Mine");
  // Group 0 is one the receiver makes; with its favourites focused, Paste stays disabled.
  ChooseRow(groups, 0);
  favourites->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(paste->isEnabled());
  ChooseRow(groups, mine);
  favourites->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(paste->isEnabled());
  // The paste into Mine adds Two as a member; the store still holds 2 channels, so no channel is
  // duplicated.
  paste->trigger();
  const settings::TGroupItem* group = form.store().GetGroup(mine);
  ASSERT_EQ(group->ChannelCount(), 1);
  EXPECT_EQ(group->Channels()[0]->Name, "Two");
  EXPECT_EQ(form.store().ChannelCount(), 2);
  // The favourites list shows the new member at once.
  EXPECT_EQ(RowCount(favourites), 1);
}

}  // namespace
