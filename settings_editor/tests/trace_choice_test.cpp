// "Write a trace" in the Communicate menu: chosen through the prompter,
// shown in the menu, and written by the transfers started while it is on.
#include <gmock/gmock.h>

#include <QAction>
#include <QDialog>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/test_support/rxsim_process.h"
#include "common/test_support/test_support.h"
#include "common/test_support/trace_file.h"
#include "gui_common/test_support/window_test_support.h"
#include "gui_common/trace_choice.h"
#include "link/include/linkra.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/download_dialog.h"
#include "settings_editor/tfform.h"
#include "settings_store/settings_file.h"

namespace {

using namespace std::chrono_literals;
using guicommon::testing::Child;
using platform::ScriptedPrompter;

// Fixture that gives each test a fresh window over a saved one-satellite store in a temporary
// folder, with every prompt answered from the script of the prompter.
class TraceChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set here and put back to 0 in TearDown, so no later test keeps this reply wait.
    fnStSetReplyWait(500);
    settings::TSatelliteStore store;
    store.Clear();
    // One satellite with one transponder at 11000 gives the window a store that has something to
    // download.
    store.AddTransponder(store.AddSatellite("Astra 19.2E"))->Frequency = 11000;
    // The assertion expects a false result from the save before the window opens the file.
    ASSERT_FALSE(settings::SaveSettingsFile(store, storeFile));
    window->OpenFile(storeFile);
    // Presses Download in each transfer dialog and waits until it closes.
    window->setDialogRunner([this](QDialog& dialog) {
      ++dialogs;
      QEventLoop loop;
      QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
      // After 20 s the timer records a failure and quits the loop, so a stuck transfer fails the
      // test instead of hanging it.
      QTimer::singleShot(20s, &loop, [&] {
        ADD_FAILURE() << "the transfer did not end";
        loop.quit();
      });
      dialog.show();
      QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonDownload"), Qt::LeftButton);
      // If the click already closed the dialog, finished has fired and a new loop would only wait
      // for the timeout, so the loop runs only while it is still shown.
      if (dialog.isVisible()) loop.exec();
      // The window gets the dialog's own result, as if a user had run it.
      return dialog.result();
    });
  }
  // Clears the port variable, the reply wait and the trace target so no state leaks into the next
  // test.
  void TearDown() override {
    ::unsetenv("COM1");
    fnStSetReplyWait(0);
    fnStSetTrace(nullptr);
  }

  void StartReceiver() {
    rxsim = std::make_unique<testsupport::RxsimProcess>("link", std::vector<std::string>{});
    // An empty path means the simulator did not start; otherwise COM1 sends the link to it.
    ASSERT_FALSE(rxsim->path().empty());
    ::setenv("COM1", rxsim->path().c_str(), 1);
  }

  QAction* Action() { return Child<QAction>(*window, guicommon::TraceChoice::kObjectName); }

  testsupport::TempDir dir;
  // Declared after dir, so the folder exists when this path is built.
  std::string storeFile = dir.file("store.tcd");
  ScriptedPrompter prompter;
  // Declared after prompter, so the window is built with an already constructed prompter and gets
  // its choices from queued answers.
  std::unique_ptr<sattune::TFForm> window = std::make_unique<sattune::TFForm>(prompter);
  std::unique_ptr<testsupport::RxsimProcess> rxsim;
  // Counts the transfer dialogs the window ran, which shows whether a download started.
  int dialogs = 0;
};

TEST_F(TraceChoiceTest, ADownloadStartedWhileItIsOnIsTracedAndTheMenuShowsTheFile) {
  StartReceiver();
  const std::string trace = dir.file("download.trace");
  prompter.queueFile(trace);
  Action()->trigger();
  EXPECT_TRUE(Action()->isChecked());
  EXPECT_EQ(Action()->text().toStdString(), "Write a &trace (" + trace + ")");
  // Turning it on must have shown exactly one prompt: a save-file dialog whose caption is the
  // trace filter.
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].what, ScriptedPrompter::Shown::What::SaveFile);
  EXPECT_EQ(prompter.shown()[0].caption, guicommon::TraceChoice::kFilter);

  window->Download();
  ASSERT_EQ(dialogs, 1);
  EXPECT_EQ(rxsim->nextLine(5s), "download finished");
  const auto file = testsupport::readTraceFile(trace);
  EXPECT_THAT(file.malformed, ::testing::IsEmpty());
  const auto out = file.names('>');
  // At least three entries keep front, [1] and back on different records.
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out.front(), "Echo");
  EXPECT_EQ(out[1], "DownloadStart");
  EXPECT_EQ(out.back(), "End");

  // Off: the next transfer leaves no trace, and the menu says so.
  Action()->trigger();
  EXPECT_FALSE(Action()->isChecked());
  EXPECT_EQ(Action()->text(), "Write a &trace");
  // Removing the old trace lets the check below prove the second download wrote nothing.
  std::filesystem::remove(trace);
  window->Download();
  ASSERT_EQ(dialogs, 2);
  EXPECT_EQ(rxsim->nextLine(5s), "download finished");
  EXPECT_FALSE(std::filesystem::exists(trace));
  // Every queued answer must have been used.
  EXPECT_TRUE(prompter.scriptDone());
}

// No receiver is started, since neither step here should begin a transfer.
TEST_F(TraceChoiceTest, CancellingTheChoiceLeavesItOffAndAnUnwritableFileStartsNothing) {
  // No file answers the prompt as a cancel.
  prompter.queueFile(std::nullopt);
  Action()->trigger();
  EXPECT_FALSE(Action()->isChecked());
  EXPECT_EQ(Action()->text(), "Write a &trace");

  // The folder is never created, so the trace file cannot be opened.
  const std::string trace = dir.file("no-such-folder/x.trace");
  prompter.queueFile(trace);
  Action()->trigger();
  ASSERT_TRUE(Action()->isChecked());
  window->Download();
  // No dialog means the download never began.
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(prompter.messages(),
            std::vector<std::string>{guicommon::TraceChoice::FailureText(trace + ": No such file or directory")});
  EXPECT_TRUE(prompter.scriptDone());
}

}  // namespace
