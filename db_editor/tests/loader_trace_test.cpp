// "Write a trace" in the Tool menu: chosen through the prompter, kept in the
// profile, shown in the menu, and written by the loader window's exchanges.
#include <gmock/gmock.h>

#include <QAction>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <sstream>

#include "common/test_support/trace_file.h"
#include "db_editor/dabra_app.h"
#include "db_editor/loader_dlg.h"
#include "db_editor/main_frame.h"
#include "db_engine/vrx_state.h"
#include "gui_common/test_support/window_test_support.h"
#include "gui_common/trace_choice.h"
#include "loader/profile_keys.h"
#include "loader/test_support/loader_fixture.h"
#include "platform/scripted_prompter.h"

namespace {

using guicommon::testing::Child;
using loader::test::SimProcess;

// Each test builds its own editor and simulator, but the profile, prompter and temporary folder
// live as long as the fixture, so a second editor started within one test reads what the first one
// stored.
class LoaderTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The port is stored in the profile under the name COM3, and StartSim sets an environment
    // variable of that same name to the simulator's terminal path.
    profile.writeString(loader::kProfileSection, loader::kComPortKey, "COM3");
    // The engine's state outlives any editor, so each test starts it from its reset state.
    vrx::resetEngineState();
  }
  void TearDown() override {
    // A loader window still open is closed through its Exit button first; only then are the editor
    // and, after it, the simulator destroyed.
    if (auto* window = frame().LoaderWindow()) QTest::mouseClick(window->findChild<QPushButton*>("ExitButton"), Qt::LeftButton);
    editor.reset();
    sim.reset();
  }

  void StartEditor() {
    editor = std::make_unique<dabra::CDabraApp>(profile, prompter);
    std::ostringstream errors;
    // InitInstance writes its failures into the stream, which the assertion prints; the empty list
    // opens no database.
    ASSERT_TRUE(editor->InitInstance(QString::fromStdString(dir.file("dabra")), {}, errors)) << errors.str();
  }
  dabra::CMainFrame& frame() { return *editor->frame(); }
  QAction* Action() { return Child<QAction>(frame(), guicommon::TraceChoice::kObjectName); }

  void StartSim(std::vector<std::string> args) {
    // The simulator logs into the temporary folder, and an empty terminal path means it has no
    // terminal; this assertion ends only this helper, not the test.
    sim = std::make_unique<SimProcess>(args, dir.file("sim.log"));
    ASSERT_FALSE(sim->terminalPath().empty());
    ::setenv("COM3", sim->terminalPath().c_str(), 1);
  }

  std::string WaitForMessage() { return guicommon::testing::WaitForMessage(prompter); }

  testsupport::TempDir dir;
  platform::MemoryProfile profile;
  platform::ScriptedPrompter prompter;
  std::unique_ptr<dabra::CDabraApp> editor;
  std::unique_ptr<SimProcess> sim;
};

TEST_F(LoaderTraceTest, AnUploadStartedWhileItIsOnIsTracedAndTheChoiceIsKept) {
  StartEditor();
  ASSERT_FALSE(Action()->isChecked());
  const std::string trace = dir.file("upload.trace");
  // The queued file answers the file dialog that triggering the action opens; the action is
  // checked only once a file is chosen.
  prompter.queueFile(trace);
  Action()->trigger();
  ASSERT_TRUE(Action()->isChecked());
  EXPECT_EQ(Action()->text().toStdString(), "Write a &trace (" + trace + ")");
  EXPECT_EQ(profile.getString(loader::kProfileSection, loader::kTraceFileKey, ""), trace);

  // The simulator serves this patterned image as the receiver's contents, and the upload must
  // bring the same bytes back into database.bin.
  const auto image = loader::test::patternBytes(loader::kDatabaseImageSize, 4);
  testsupport::writeBytes(dir.file("receiver.img"), image);
  StartSim({"--image", dir.file("receiver.img"), "--settle", "0"});
  frame().OpenLoaderWindow(dabra::LoaderDirection::Upload, dir.file("database.bin"));
  ASSERT_EQ(WaitForMessage(), "Done");
  ASSERT_EQ(testsupport::readBytes(dir.file("database.bin")), image);

  const auto file = testsupport::readTraceFile(trace);
  EXPECT_THAT(file.malformed, ::testing::IsEmpty());
  // Names of the outgoing exchanges, marked '>', in the order they were written; the first five
  // must open the session in this order.
  const auto out = file.names('>');
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 5),
            (std::vector<std::string>{"Reboot", "Speed", "SpeedAck", "StartUpload", "StartBlock"}));
  // The image as it came, behind its reply headers.
  const auto in = file.bytes('<');
  ASSERT_GE(in.size(), image.size());
  // Only the last data block is compared, against the end of the incoming bytes, because reply
  // headers sit between the blocks earlier in the stream.
  EXPECT_TRUE(std::equal(image.end() - loader::kDataBlockSize, image.end(), in.end() - loader::kDataBlockSize));

  // The next run of the editor shows the stored choice; switching it off
  // forgets the file.
  QTest::mouseClick(frame().LoaderWindow()->findChild<QPushButton*>("ExitButton"), Qt::LeftButton);
  // The new editor reads the same profile, so the checked state and the action's text must come
  // from the stored file alone.
  editor.reset();
  StartEditor();
  EXPECT_TRUE(Action()->isChecked());
  EXPECT_EQ(Action()->text().toStdString(), "Write a &trace (" + trace + ")");
  Action()->trigger();
  EXPECT_FALSE(Action()->isChecked());
  // The default "unset" tells a missing key apart from the empty value that switching off must
  // store.
  EXPECT_EQ(profile.getString(loader::kProfileSection, loader::kTraceFileKey, "unset"), "");
  // Every queued answer was used, and nothing more was asked at the restart or when the trace was
  // switched off.
  EXPECT_TRUE(prompter.scriptDone());
}

TEST_F(LoaderTraceTest, AnUnwritableTraceIsToldAndTheWindowGoesOnWithoutIt) {
  // The stored path lies in a folder that does not exist, so opening the trace fails when the
  // window opens.
  profile.writeString(loader::kProfileSection, loader::kTraceFileKey, dir.file("no-such-folder/x.trace"));
  StartEditor();
  StartSim({});
  dabra::CLoaderDlg* window = frame().OpenLoaderWindow(dabra::LoaderDirection::Download);
  // Exactly one message is shown: the failure text, built from the path and the system's reason.
  EXPECT_EQ(prompter.messages(), std::vector<std::string>{guicommon::TraceChoice::FailureText(
                                     dir.file("no-such-folder/x.trace") + ": No such file or directory")});
  // Despite the failed trace, the window reaches its ready status.
  EXPECT_EQ(window->status(), " Ready");
}

}  // namespace
