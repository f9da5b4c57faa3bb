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
#include "settings_editor/tfform.h"

namespace {

using common::channels::Channel;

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
  EXPECT_EQ(menus.mid(0, 4), (QStringList{"&File", "&Edit", "&View", "&Satellite"}));

  QGuiApplication::clipboard()->setMimeData(
      guicommon::ChannelsToMime({FromDatabaseEditor("Radio 1", 7), FromDatabaseEditor("Radio 2", 8)}).release());
  ASSERT_TRUE(form.clipboardCommands().CanPaste());
  form.clipboardCommands().Paste();
  auto* status = form.findChild<QLabel*>("StatusPanel");
  EXPECT_EQ(status->text(), "2 channels pasted");
  EXPECT_TRUE(form.modified());
  ASSERT_EQ(form.store().SatelliteCount(), 1);
  EXPECT_EQ(form.store().GetSatellite(0)->Name, "Hot Bird");
  EXPECT_EQ(form.store().GetSatellite(0)->Longitude, 130);
  ASSERT_EQ(form.store().TransponderCount(), 1);
  EXPECT_EQ(form.store().GetTransponder(0)->Frequency, 11034);
  ASSERT_EQ(form.store().ChannelCount(), 2);
  EXPECT_EQ(form.store().GetChannel(1)->Name, "Radio 2");
  EXPECT_EQ(form.store().GetChannel(1)->ServiceType, 1);
  EXPECT_EQ(form.store().GetChannel(1)->Encrypted, 1);

  form.clipboardCommands().Paste();
  EXPECT_EQ(status->text(), "0 channels pasted, 2 skipped (already there: same transponder and service id)");
  EXPECT_EQ(form.store().ChannelCount(), 2);
}

TEST(SettingsClipboard, MalformedClipboardIsRefusedWithAMessage) {
  platform::ScriptedPrompter prompter;
  sattune::TFForm form(prompter);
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
  channels->setFocus();
  channels->selectionModel()->select(channels->model()->index(1, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  form.clipboardCommands().Cut();
  ASSERT_EQ(form.store().ChannelCount(), 1);
  EXPECT_EQ(form.store().GetChannel(0)->Name, "Radio 1");
  const auto cut = guicommon::ChannelsFromMime(QGuiApplication::clipboard()->mimeData());
  ASSERT_EQ(cut.channels.size(), 1u);
  EXPECT_EQ(cut.channels[0].name, "Radio 2");

  const QUndoStack& steps = form.document().undoStack();
  EXPECT_EQ(steps.count(), 2);
  EXPECT_EQ(steps.undoText(), "Cut");
  form.findChild<QAction*>("MenuUndo")->trigger();
  EXPECT_EQ(form.store().ChannelCount(), 2);
  form.findChild<QAction*>("MenuRedo")->trigger();
  form.clipboardCommands().Paste();
  ASSERT_EQ(form.store().ChannelCount(), 2);
  EXPECT_EQ(form.store().GetChannel(1)->Name, "Radio 2");
}

}  // namespace
