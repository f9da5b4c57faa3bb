// sattune-cli print FILE --pdf OUT.pdf, run without a display: the pages'
// header, both lists and the groups read back from the PDF, every channel of
// a long file on its pages, and errors that name the file.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "common/test_support/pdf_tools.h"
#include "common/test_support/test_support.h"
#include "settings_store/channel_item.h"
#include "settings_store/group_item.h"
#include "settings_store/group_kind.h"
#include "settings_store/satellite_item.h"
#include "settings_store/satellite_store.h"
#include "settings_store/transponder_item.h"

namespace {

testsupport::CommandRun Cli(const std::string& args) {
  // Unsetting DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM makes every print run here go without a
  // display, so a print that needed one fails instead of passing on a desktop.
  return testsupport::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(SUITE_BIN_DIR) +
                                 "/sattune-cli " + args);
}

// `count` channels, every third a radio channel, the first two in a group.
void WriteStore(const std::string& path, int count) {
  settings::TSatelliteStore store;
  store.Clear();
  // The \xE9 byte puts an 8-bit letter in the satellite name; ASmallFileOnOnePage expects it back
  // in the PDF text as the letter é.
  settings::TSatelliteItem* sat = store.AddSatellite("Caf\xE9 Sat");
  settings::TTransponderItem* tp = store.AddTransponder(sat);
  tp->Frequency = 11778;
  tp->SymbolRate = 27500;
  for (int n = 0; n < count; ++n) {
    settings::TChannelItem* channel = store.AddChannel("Programme " + std::to_string(n + 1), tp);
    channel->ServiceId = n + 1;
    // With count 3, the indices 0, 1 and 2 give two TV channels and one radio channel (index 2).
    // These are the counts the summary line must report. Channel 0 alone is locked.
    channel->ServiceType = n % 3 == 2 ? 1 : 0;
    channel->Locked = n == 0;
  }
  settings::TGroupItem* group = store.AddGroup("Ev\xE9ning", settings::GroupUser);
  // The group gets channel 1 before channel 0, so its order differs from the channel list.
  group->AppendChannel(store.GetChannel(1), false);
  group->AppendChannel(store.GetChannel(0), false);
  store.SaveToFile(path);
}

class SattuneCliPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    // The PDF checks read pages, text and ink through external tools. Without them every test of
    // this fixture is skipped, not failed.
    if (!testsupport::havePdfTools()) GTEST_SKIP() << testsupport::kNoPdfTools;
  }
  testsupport::TempDir dir;
};

TEST_F(SattuneCliPrint, ASmallFileOnOnePage) {
  const std::string file = dir.file("home.tcd");
  WriteStore(file, 3);
  const std::string pdf = dir.file("home.pdf");
  const auto run = Cli("print " + file + " --pdf " + pdf);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One summary line on standard output gives the PDF path and the counts WriteStore made for 3
  // channels. Nouns are singular for counts of one.
  EXPECT_EQ(run.out, pdf + ": PDF of 2 TV channels, 1 radio channel, 1 favourite group\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(testsupport::pdfPages(pdf), 1);
  const std::string text = testsupport::pdfText(pdf, true);
  for (const char* part : {"home.tcd", "2 TV channels, 1 radio channel, 1 favourite group", "TV channels",
                           "Radio channels", "Group: Ev\u00E9ning", "Programme 3", "Caf\u00E9 Sat", "11778 V", "Lock"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  // Text can be extracted from a page that renders nearly empty. Demanding some ink on the first
  // page checks that the content is actually drawn.
  EXPECT_GT(testsupport::firstPageInk(pdf), 0.002);
}

TEST_F(SattuneCliPrint, ALongFileRunsOverPagesWithEveryChannel) {
  const std::string file = dir.file("long.tcd");
  WriteStore(file, 500);
  const std::string pdf = dir.file("long.pdf");
  const auto run = Cli("print " + file + " --pdf " + pdf);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const int pages = testsupport::pdfPages(pdf);
  EXPECT_GT(pages, 5);
  std::set<std::string> lines;
  std::istringstream text(testsupport::pdfText(pdf));
  for (std::string line; std::getline(text, line);) lines.insert(line);
  // Lookups match whole lines, so "Programme 1" is not found merely as the start of "Programme
  // 100".
  for (int n = 1; n <= 500; ++n) EXPECT_TRUE(lines.count("Programme " + std::to_string(n))) << n;
  // Some line must read "Page N of N", with N the page count the PDF tool reports.
  EXPECT_TRUE(lines.count("Page " + std::to_string(pages) + " of " + std::to_string(pages)));
}

TEST_F(SattuneCliPrint, ErrorsNameTheFile) {
  const std::string file = dir.file("home.tcd");
  WriteStore(file, 3);
  const struct {
    std::string args, error;
  } cases[] = {
      {"print " + dir.file("absent.tcd") + " --pdf " + dir.file("a.pdf"), dir.file("absent.tcd")},
      {"print " + file + " --pdf " + dir.file("no/such/folder.pdf"), dir.file("no/such/folder.pdf") + ": No such file"},
      {"print " + file + " --pdf " + file, file},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = Cli(c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
  // The missing-input case was given a.pdf as its output. It must not exist afterwards, so a
  // failed print leaves no file behind.
  EXPECT_NE(testsupport::runCommand("test -e " + dir.file("a.pdf")).exitCode, 0);
}

}  // namespace
