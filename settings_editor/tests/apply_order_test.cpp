// File > Apply Order From in the settings editor: the channels take another
// settings file's order (and its groups when the user says so) as one undo
// step; a cancel or a bad reference changes nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTreeView>

#include "common/test_support/test_support.h"
#include "gui_common/test_support/apply_order_answer.h"
#include "gui_common/test_support/window_test_support.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/tests/list_reading.h"
#include "settings_editor/tfform.h"
#include "settings_store/channel_item.h"
#include "settings_store/group_item.h"
#include "settings_store/group_kind.h"
#include "settings_store/satellite_store.h"
#include "settings_store/settings_file.h"
#include "settings_store/store_snapshot.h"
#include "settings_store/transponder_item.h"

using namespace sattune::testing;

namespace {

using guicommon::testing::Child;

// The document: Dritte, Zweite, Erste on one transponder. The reference: the
// same channels as Erste, Zweite, Dritte, Zweite locked and in the group
// Sport.
void WriteFiles(const std::string& document, const std::string& reference) {
  // The store is emptied first so both files hold just the satellite, transponder and channels
  // built here.
  settings::TSatelliteStore store;
  store.Clear();
  settings::TTransponderItem* tp = store.AddTransponder(store.AddSatellite("Astra"));
  tp->Frequency = 11778;
  tp->SymbolRate = 27500;
  const char* names[] = {"Erste", "Zweite", "Dritte"};
  // Counting service ids down adds Dritte (3), Zweite (2), Erste (1), so the document's order is
  // the reverse of the names array.
  for (int sid = 3; sid >= 1; --sid) {
    settings::TChannelItem* channel = store.AddChannel(names[sid - 1], tp);
    channel->ServiceId = sid;
    store.AddChannelToGroups(channel);
  }
  // SaveSettingsFile returns false when the save works.
  ASSERT_FALSE(settings::SaveSettingsFile(store, document));
  // Reversing positions 2, 1, 0 gives Erste, Zweite, Dritte; position 1 is then Zweite, the
  // channel that is locked and put in Sport.
  ASSERT_TRUE(store.ReorderChannels({store.GetChannel(2), store.GetChannel(1), store.GetChannel(0)}));
  store.GetChannel(1)->Locked = 1;
  store.AddGroup("Sport", settings::GroupUser)->AppendChannel(store.GetChannel(1), true);
  ASSERT_FALSE(settings::SaveSettingsFile(store, reference));
}

class ApplyOrderTest : public ::testing::Test {
 protected:
  ApplyOrderTest() {
    // The files exist before the window opens the document; the snapshot is taken after opening,
    // so undo can be checked against it byte for byte.
    WriteFiles(document, reference);
    window->OpenFile(document);
    window->show();
    before = settings::TakeSnapshot(window->store());
  }

  void trigger() {
    auto* command = Child<QAction>(*window, "MenuApplyOrder");
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(Child<QMenu>(*window, "MenuFile")->actions().contains(command));
    command->trigger();
  }
  QStringList channels() { return ColumnTexts(Child<QTreeView>(*window, "ListViewChannel"), 1); }

  // Members are initialised in declaration order: dir must exist before the paths are made from
  // it, and prompter before the window that takes it.
  testsupport::TempDir dir;
  std::string document = dir.file("document.tcd");
  std::string reference = dir.file("reference.tcd");
  platform::ScriptedPrompter prompter;
  std::unique_ptr<sattune::TFForm> window = std::make_unique<sattune::TFForm>(prompter);
  std::vector<uint8_t> before;
};

TEST_F(ApplyOrderTest, TheReferencesOrderIsOneStepThatUndoes) {
  EXPECT_EQ(channels(), (QStringList{"Dritte", "Zweite", "Erste"}));
  // The queued file answers the command's file prompt.
  prompter.queueFile(reference);
  bool offered = false;
  // The dialog is answered with groups declined, and offered records whether the group option was
  // shown.
  window->setDialogRunner(guicommon::testing::AnswerApplyOrder(false, &offered));
  trigger();
  EXPECT_TRUE(offered) << "a settings file keeps favourites";
  ASSERT_TRUE(prompter.scriptDone());
  EXPECT_EQ(channels(), (QStringList{"Erste", "Zweite", "Dritte"}));
  // All three match on transponder and service id; Erste and Dritte swap places while Zweite keeps
  // the middle, hence 2 moved.
  const std::string summary = "3 matched by transponder and service id, 0 by name, 0 not matched; 2 moved";
  EXPECT_EQ(prompter.messages().back(), summary);
  EXPECT_EQ(Child<QLabel>(*window, "StatusPanel")->text().toStdString(), summary);
  EXPECT_EQ(window->store().FindGroup("Sport"), nullptr) << "groups are not taken unasked";
  // The whole reorder must be a single step, not one per moved channel.
  EXPECT_EQ(window->document().undoStack().count(), 1);
  auto* undo = Child<QAction>(*window, "MenuUndo");
  EXPECT_EQ(undo->text(), "&Undo Apply Order From");
  EXPECT_TRUE(window->modified());

  undo->trigger();
  // The undo restores the exact snapshot, and the document is unmodified again because it is back
  // at its saved state.
  EXPECT_TRUE(settings::TakeSnapshot(window->store()) == before);
  EXPECT_EQ(channels(), (QStringList{"Dritte", "Zweite", "Erste"}));
  EXPECT_FALSE(window->modified());

  // With the groups: the reference's file, byte for byte.
  prompter.queueFile(reference);
  // This time the groups are accepted, so the result must equal the reference file byte for byte.
  window->setDialogRunner(guicommon::testing::AnswerApplyOrder(true));
  trigger();
  ASSERT_NE(window->store().FindGroup("Sport"), nullptr);
  ASSERT_FALSE(settings::SaveSettingsFile(window->store(), dir.file("saved.tcd")));
  EXPECT_TRUE(testsupport::readBytes(dir.file("saved.tcd")) == testsupport::readBytes(reference));
}

TEST_F(ApplyOrderTest, ACancelOrABadReferenceChangesNothing) {
  testsupport::writeText(dir.file("notes.txt"), "no list here\n");
  // Each case stops the command at a different point: the file prompt, the dialog, or reading the
  // file.
  const struct {
    const char* what;
    std::optional<std::string> file;
    bool dialogCancelled;
    const char* message;
  } cases[] = {
      {"no file chosen", std::nullopt, false, nullptr},
      {"the dialog cancelled", reference, true, nullptr},
      {"not a list", dir.file("notes.txt"), false, "notes.txt: is not a database"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t shown = prompter.messages().size();
    // A queued nullopt answers the file prompt with no file.
    prompter.queueFile(c.file);
    int dialogs = 0;
    // The runner counts the dialogs shown and cancels each of them.
    window->setDialogRunner([&](QDialog& dialog) {
      ++dialogs;
      return guicommon::testing::AnswerApplyOrder(std::nullopt)(dialog);
    });
    trigger();
    // Only the case that gets a valid reference reaches the dialog; the others stop before it.
    EXPECT_EQ(dialogs, c.dialogCancelled ? 1 : 0);
    EXPECT_TRUE(prompter.scriptDone());
    EXPECT_TRUE(settings::TakeSnapshot(window->store()) == before);
    EXPECT_EQ(window->document().undoStack().count(), 0);
    // Only the unreadable file produces a message; the text is matched as a substring, since the
    // full message also carries the path.
    EXPECT_EQ(prompter.messages().size(), shown + (c.message ? 1 : 0));
    if (c.message) {
      EXPECT_NE(prompter.messages().back().find(c.message), std::string::npos);
    }
  }
}

}  // namespace
