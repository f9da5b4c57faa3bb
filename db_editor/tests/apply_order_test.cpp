// File > Apply Order From in the database editor: the lists take the
// reference's order as one undo step, the favourites only when the user says
// so, and a cancel or a bad reference changes nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QStatusBar>

#include "common/test_support/test_support.h"
#include "db_editor/commands.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/channel_csv.h"
#include "db_engine/channel_order.h"
#include "db_engine/test_support/engine_fixture.h"
#include "gui_common/test_support/apply_order_answer.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"

namespace {

namespace cmd = dabra::cmd;
using dabra::ListKind;

// A WestEast database serves as the fixture. Two reference files, an image and a CSV table, are
// written while channel 1 is locked. The lock is then removed and TvEast2 is moved to the front,
// so the current order and lock both differ from the references.
class ApplyOrderTest : public vrx::test::WestEastTest {
 protected:
  void SetUp() override {
    WestEastTest::SetUp();  // TV TvWest, TvEast, TvEast2; radio RadioEast, RadioWest
    // The lock exists only while the references are written, so a later check can see whether
    // applying the order also carried the lock over.
    vrx::VRX_SetChannelLock(1, 1);
    testsupport::writeBytes(reference, vrx::test::savedImage());
    testsupport::writeText(table, vrx::channel_csv::exportText());
    referenceImage = vrx::test::savedImage();
    vrx::VRX_SetChannelLock(1, 0);
    vrx::VRX_MoveChannel(2, 0);  // TvEast2 first
    // The frame is built after the engine is set up, so its lists show the moved order.
    frame = std::make_unique<dabra::CMainFrame>(document, profile, prompter);
    frame->view().OnInitialUpdate();
    // The history is cleared, so the stack counts below see only the steps the tests make.
    frame->history().Clear();
    before = vrx::test::savedImage();
  }

  QStringList tvList() {
    auto& model = frame->view().List(ListKind::Tv).Model();
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) out << model.data(model.index(row), Qt::DisplayRole).toString();
    return out;
  }
  void trigger() {
    // The test fails unless the command exists and is enabled. The object name ties the action to
    // its command id.
    QAction* action = frame->Command(cmd::ID_APPLY_ORDER);
    ASSERT_TRUE(action && action->isEnabled());
    EXPECT_EQ(action->objectName(), QString("Command%1").arg(cmd::ID_APPLY_ORDER));
    action->trigger();
  }

  testsupport::TempDir dir;
  std::string reference = dir.file("reference.bin");
  std::string table = dir.file("reference.csv");
  std::vector<uint8_t> referenceImage, before;
  dabra::CDabraDoc document;
  platform::MemoryProfile profile;
  platform::ScriptedPrompter prompter;
  std::unique_ptr<dabra::CMainFrame> frame;
};

TEST_F(ApplyOrderTest, TheReferencesOrderIsOneStepAndTheCountsAreShown) {
  ASSERT_EQ(tvList().front().toStdString().find("TvEast2"), 0u) << tvList().join(",").toStdString();
  prompter.queueFile(reference);
  bool offered = false;
  // The dialog is answered without the favourites, and offered records whether the check box was
  // there to answer.
  frame->setDialogRunner(guicommon::testing::AnswerApplyOrder(false, &offered));  // the order only
  trigger();
  EXPECT_TRUE(offered) << "a database keeps favourites";
  ASSERT_TRUE(prompter.scriptDone());
  // Five channels matched, which is the fixture's three TV and two radio channels.
  const std::string summary = "5 matched by transponder and service id, 0 by name, 0 not matched; 3 moved";
  EXPECT_EQ(prompter.messages().back(), summary);
  EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), summary);
  EXPECT_TRUE(tvList()[0].startsWith("TvWest")) << tvList().join(",").toStdString();
  EXPECT_FALSE(vrx::VRX_IsChannelLocked(0)) << "the lock is not taken unasked";
  EXPECT_EQ(frame->history().stack().count(), 1);
  EXPECT_EQ(frame->history().stack().undoText().toStdString(), "Apply Order From");

  const auto after = vrx::test::savedImage();
  // Undo must give back the exact bytes taken before the command, and Redo the bytes taken after
  // it.
  frame->history().Undo();
  EXPECT_TRUE(vrx::test::savedImage() == before);
  EXPECT_TRUE(tvList()[0].startsWith("TvEast2"));
  frame->history().Redo();
  EXPECT_TRUE(vrx::test::savedImage() == after);

  // With the favourites the database is the reference's, byte for byte.
  frame->history().Undo();
  // The favourites option is tried from the undone state, and then the whole image must equal the
  // reference's.
  prompter.queueFile(reference);
  frame->setDialogRunner(guicommon::testing::AnswerApplyOrder(true));
  trigger();
  EXPECT_TRUE(vrx::test::savedImage() == referenceImage);

  // A table keeps none: the check box is not offered, the order is taken.
  frame->history().Undo();
  ASSERT_TRUE(vrx::test::savedImage() == before);
  prompter.queueFile(table);
  frame->setDialogRunner(guicommon::testing::AnswerApplyOrder(true, &offered));
  trigger();
  EXPECT_FALSE(offered);
  EXPECT_TRUE(tvList()[0].startsWith("TvWest")) << tvList().join(",").toStdString();
  EXPECT_FALSE(vrx::VRX_IsChannelLocked(0));
}

TEST_F(ApplyOrderTest, ACancelOrABadReferenceChangesNothing) {
  // The text file holds no channel list, so it serves as the "not a list" case.
  testsupport::writeText(dir.file("notes.txt"), "no list here\n");
  const struct {
    const char* what;
    std::optional<std::string> file;
    bool dialogCancelled;
    const char* message;  // the error told, if any
  } cases[] = {
      {"no file chosen", std::nullopt, false, nullptr},
      {"the dialog cancelled", reference, true, nullptr},
      {"not a list", dir.file("notes.txt"), false, "notes.txt: is not a database"},
      {"no file there", dir.file("gone.bin"), false, "gone.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The message count is taken before each case, so each case checks only the messages it adds.
    const size_t shown = prompter.messages().size();
    prompter.queueFile(c.file);
    int dialogs = 0;
    frame->setDialogRunner([&](QDialog& dialog) {
      ++dialogs;
      // A nullopt answer cancels the dialog. Only the case that chooses a readable reference gets
      // that far.
      return guicommon::testing::AnswerApplyOrder(std::nullopt)(dialog);
    });
    trigger();
    EXPECT_EQ(dialogs, c.dialogCancelled ? 1 : 0);
    EXPECT_TRUE(prompter.scriptDone());
    EXPECT_TRUE(vrx::test::savedImage() == before);
    EXPECT_EQ(frame->history().stack().count(), 0);
    if (c.message) {
      ASSERT_EQ(prompter.messages().size(), shown + 1);
      EXPECT_NE(prompter.messages().back().find(c.message), std::string::npos) << prompter.messages().back();
    } else {
      EXPECT_EQ(prompter.messages().size(), shown);
    }
  }
}

}  // namespace
