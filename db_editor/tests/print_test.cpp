// Print, Print Preview and Export PDF of the open database, through the
// File menu and the toolbar's button, with the dialogs answered by runners
// and the file dialog by the prompter.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>
#include <sstream>

#include "common/test_support/pdf_tools.h"
#include "common/test_support/test_support.h"
#include "db_editor/commands.h"
#include "db_editor/dabra_app.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/main_frame.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"
#include "gui_common/test_support/print_test_support.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"

namespace {

namespace cmd = dabra::cmd;

class DabraPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::havePdfTools()) GTEST_SKIP() << testsupport::kNoPdfTools;
    vrx::resetEngineState();
    {
      // Gone before the window opens the file: a document leaves the
      // engine empty behind it.
      dabra::CDabraDoc other;
      other.OnNewDocument();
      vrx::VRX_AddChannel(0, 0, "Channel One", 100, 101, 100, 1, 7, 0, 0, "", 1);
      ASSERT_TRUE(other.OnSaveDocument(database));
    }
    app = std::make_unique<dabra::CDabraApp>(profile, prompter);
    ASSERT_TRUE(
        app->InitInstance(QString::fromStdString(dir.file("dabra")), {QString::fromStdString(database)}, errors));
  }
  dabra::CMainFrame* frame() { return app->frame(); }
  QAction* command(int id) { return frame()->Command(id); }
  void expectLists(const std::string& pdf) {
    const std::string text = testsupport::pdfText(pdf);
    EXPECT_NE(text.find("lounge.bin"), std::string::npos) << text;
    EXPECT_NE(text.find("Channel One"), std::string::npos) << text;
    EXPECT_NE(text.find("TV channels"), std::string::npos) << text;
  }

  testsupport::TempDir dir;
  std::string database = dir.file("lounge.bin");
  platform::MemoryProfile profile;
  platform::ScriptedPrompter prompter;
  std::ostringstream errors;
  std::unique_ptr<dabra::CDabraApp> app;
};

TEST_F(DabraPrintTest, ExportPdfWritesTheListsWhereTheUserChooses) {
  // A name typed without its extension gets it.
  prompter.queueFile(dir.file("lists"));
  command(cmd::ID_EXPORT_PDF)->trigger();
  expectLists(dir.file("lists.pdf"));
  // The dialog starts beside the database, under its name.
  ASSERT_FALSE(prompter.shown().empty());
  EXPECT_EQ(prompter.shown()[0].text, dir.file("lounge.pdf"));

  // Cancelled: nothing written, nothing said.
  prompter.queueFile(std::nullopt);
  command(cmd::ID_EXPORT_PDF)->trigger();

  // A folder that is not there: the message names the file and why.
  const std::string nowhere = dir.file("no/such.pdf");
  prompter.queueFile(nowhere);
  command(cmd::ID_EXPORT_PDF)->trigger();
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Error);
  EXPECT_NE(prompter.messages()[0].find(nowhere + ": No such file"), std::string::npos) << prompter.messages()[0];
  EXPECT_TRUE(prompter.scriptDone());
}

TEST_F(DabraPrintTest, PrintPreviewShowsThePages) {
  int pages = 0;
  frame()->setDialogRunner(guicommon::testing::PreviewCounting(&pages));
  command(cmd::ID_FILE_PRINT_PREVIEW)->trigger();
  EXPECT_EQ(pages, 1);
}

TEST_F(DabraPrintTest, PrintAndTheToolbarButtonPrintOnThePrinterChosen) {
  int calls = 0;
  const std::string printed = dir.file("printed.pdf");
  frame()->setDialogRunner(guicommon::testing::PrintingTo(printed, &calls));
  QAction* print = command(cmd::ID_FILE_PRINT);
  EXPECT_TRUE(frame()->findChild<QToolBar*>("ToolBar")->actions().contains(print));
  EXPECT_EQ(print->shortcut(), QKeySequence("Ctrl+P"));
  print->trigger();
  EXPECT_EQ(calls, 1);
  expectLists(printed);
  EXPECT_TRUE(prompter.messages().empty());
}

}  // namespace
