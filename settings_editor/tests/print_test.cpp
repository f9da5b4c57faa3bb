// Print, Print Preview and Export PDF of the open settings file through the
// File menu, with the dialogs answered by runners and the file dialog by
// the prompter.
#include <gtest/gtest.h>

#include <QAction>

#include "common/test_support/pdf_tools.h"
#include "common/test_support/test_support.h"
#include "gui_common/test_support/print_test_support.h"
#include "gui_common/test_support/window_test_support.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/tfform.h"
#include "settings_store/channel_item.h"
#include "settings_store/group_item.h"
#include "settings_store/satellite_item.h"
#include "settings_store/settings_file.h"
#include "settings_store/transponder_item.h"

namespace {

// Each test opens, through the File menu, a small saved file with one TV channel, one radio
// channel and one user group.
class SattunePrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without PDF tools nothing can be checked, so the test is skipped before any file is written.
    if (!testsupport::havePdfTools()) GTEST_SKIP() << testsupport::kNoPdfTools;
    settings::TSatelliteStore store;
    store.Clear();
    auto* tp = store.AddTransponder(store.AddSatellite("Astra 19.2E"));
    tp->Frequency = 11836;
    tp->SymbolRate = 27500;
    auto* radio = store.AddChannel("Bayern 3", tp);
    // ServiceType 1 counts Bayern 3 as the radio channel in the printed summary line.
    radio->ServiceType = 1;
    store.AddChannel("Das Erste", tp);
    // Mine holds only Bayern 3, giving the single favourite group named in the lists.
    store.AddGroup("Mine", settings::GroupUser)->AppendChannel(radio, false);
    ASSERT_FALSE(settings::SaveSettingsFile(store, file));
    // The queued path answers MenuOpen's file dialog.
    prompter.queueFile(file);
    trigger("MenuOpen");
  }
  void trigger(const char* name) { guicommon::testing::Child<QAction>(*window, name)->trigger(); }
  // Each expected part must appear in the PDF's extracted text; a failure prints the part and the
  // whole text.
  void expectLists(const std::string& pdf) {
    const std::string text = testsupport::pdfText(pdf);
    for (const char* part :
         {"den.tcd", "1 TV channel, 1 radio channel, 1 favourite group", "Das Erste", "Bayern 3", "Group: Mine"})
      EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }

  testsupport::TempDir dir;
  // Declared after dir, whose path it uses.
  std::string file = dir.file("den.tcd");
  platform::ScriptedPrompter prompter;
  // Destroyed before the prompter, since members go in reverse order.
  std::unique_ptr<sattune::TFForm> window = std::make_unique<sattune::TFForm>(prompter);
};

TEST_F(SattunePrintTest, ExportPdfWritesTheListsAndNamesAFailedFile) {
  prompter.queueFile(dir.file("den-lists.pdf"));
  trigger("MenuExportPdf");
  expectLists(dir.file("den-lists.pdf"));
  // The last prompt shown offered den.pdf, the open file's name with .pdf in place of .tcd.
  EXPECT_EQ(prompter.shown().back().text, dir.file("den.pdf"));

  // The directory "no" does not exist, so the export fails and the message must name the path.
  const std::string nowhere = dir.file("no/such.pdf");
  prompter.queueFile(nowhere);
  trigger("MenuExportPdf");
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_NE(prompter.messages()[0].find(nowhere + ": No such file"), std::string::npos) << prompter.messages()[0];

  // Nor is the settings file itself written over, whatever it is called.
  const std::vector<uint8_t> settingsBytes = testsupport::readBytes(file);
  // The "/./" spelling names the open settings file by another path; it must still be recognised
  // and refused with that exact message, leaving the file's bytes unchanged.
  prompter.queueFile(dir.path() + "/./den.tcd");
  trigger("MenuExportPdf");
  ASSERT_EQ(prompter.messages().size(), 2u);
  EXPECT_EQ(prompter.messages()[1],
            "Cannot export to " + dir.path() + "/./den.tcd: it is the open document's own file.");
  EXPECT_EQ(testsupport::readBytes(file), settingsBytes);
}

TEST_F(SattunePrintTest, PrintPreviewAndPrintGoThroughTheDialogRunner) {
  int pages = 0;
  // PreviewCounting counts the pages in the preview; this small file makes exactly one.
  window->setDialogRunner(guicommon::testing::PreviewCounting(&pages));
  trigger("MenuPrintPreview");
  EXPECT_EQ(pages, 1);

  int calls = 0;
  const std::string printed = dir.file("printed.pdf");
  // PrintingTo prints into the given PDF file and counts how often it is used.
  window->setDialogRunner(guicommon::testing::PrintingTo(printed, &calls));
  trigger("MenuPrint");
  EXPECT_EQ(calls, 1);
  expectLists(printed);
  EXPECT_TRUE(prompter.messages().empty());

  // A printer that cannot take the pages is named, not passed over.
  const std::string nowhere = dir.file("no/such.pdf");
  // A printer file inside a missing directory cannot be written, so the failure must reach the
  // prompter as a message naming that path.
  window->setDialogRunner(guicommon::testing::PrintingTo(nowhere, &calls));
  trigger("MenuPrint");
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_NE(prompter.messages()[0].find("Cannot print to " + nowhere), std::string::npos) << prompter.messages()[0];
}

}  // namespace
