// dabra-cli print DB --pdf OUT.pdf, run as a user would, without a display:
// the pages' header and lists read back from the PDF, every channel of a
// real list and of a full database on the pages, and errors that name the
// file.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "common/test_support/pdf_tools.h"
#include "common/test_support/test_support.h"
#include "db_engine/channel_csv.h"
#include "db_engine/database_file.h"
#include "db_engine/sdx_import.h"
#include "db_engine/service_list.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"

namespace {

// Without anything that would lead Qt to a display.
testsupport::CommandRun cli(const std::string& args) {
  // A print that needed a display would fail here, which backs up the "Needs no display" line of
  // the help.
  return testsupport::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(SUITE_BIN_DIR) +
                                 "/dabra-cli " + args);
}

// An ASSERT in a helper ends only the helper; the calling test goes on with the failure recorded.
void save(const std::string& path) {
  vrx::DatabaseFile document;
  ASSERT_TRUE(document.save(path).ok);
}

// The names of the engine's TV and radio channels, as the pages show them.
std::vector<std::string> channelNames() {
  std::vector<std::string> names;
  // Only the Name column of each exported row is kept, in export order.
  for (const auto& row : vrx::channel_csv::exportRows()) names.push_back(row[vrx::channel_csv::columnIndex("Name")]);
  return names;
}

// Trims spaces only, not tabs. A blank or all-space line is dropped, and the set discards order
// and duplicates: "  Jazz  " becomes "Jazz".
std::set<std::string> trimmedLines(const std::string& text) {
  std::set<std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t first = line.find_first_not_of(' ');
    const size_t last = line.find_last_not_of(' ');
    if (first != std::string::npos) out.insert(line.substr(first, last - first + 1));
  }
  return out;
}

// Each name must match a whole trimmed line of the PDF text, so a name run together with other
// text on a line counts as missing. Names that are empty after trimming are skipped. With 12 names
// missing, the first 5 are named and the count check reports 12.
void expectEveryName(const std::string& pdf, const std::vector<std::string>& names) {
  const std::set<std::string> lines = trimmedLines(testsupport::pdfText(pdf));
  size_t missing = 0;
  for (const std::string& name : names) {
    const size_t first = name.find_first_not_of(' ');
    const std::string shown =
        first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (!shown.empty() && !lines.count(shown) && ++missing <= 5) ADD_FAILURE() << "not on the pages: " << shown;
  }
  EXPECT_EQ(missing, 0u);
}

class DabraCliPrint : public ::testing::Test {
 protected:
  // Skips when the PDF tools are absent. It resets the engine and the service list so that no test
  // sees channels left by an earlier one.
  void SetUp() override {
    if (!testsupport::havePdfTools()) GTEST_SKIP() << testsupport::kNoPdfTools;
    vrx::resetEngineState();
    vrx::resetServiceList();
  }
  testsupport::TempDir dir;
};

TEST_F(DabraCliPrint, ASmallDatabaseOnOnePage) {
  vrx::test::blankDatabase();
  // "\xE9" is one Latin-1 byte in the engine. The page text is checked for the UTF-8 é, so the PDF
  // must hold the converted name.
  vrx::VRX_AppendSatellite(192, "Caf\xE9 Sat");
  vrx::VRX_SetSatelliteLnb(0, 9750, 10600, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1);
  const int32_t tp = vrx::VRX_AddTransponder({0, 11000000, 1, 27500, 0});
  vrx::VRX_AddChannel(0, tp, "Caf\xE9 TV", 100, 101, 100, 1, 1, 0, 0, "", 1);
  vrx::VRX_AddChannel(0, tp, "Jazz", 0, 201, 201, 0, 3, 0, 0, "", 1);
  vrx::VRX_SetChannelLock(0, 1);
  const std::string db = dir.file("living room.bin");
  save(db);
  const std::string pdf = dir.file("lists.pdf");

  // The database path contains a space, so it is quoted for the command line.
  const auto run = cli("print '" + db + "' --pdf " + pdf);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, pdf + ": PDF of 1 TV channel, 1 radio channel, 0 favourite groups\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(testsupport::pdfPages(pdf), 1);
  const std::string text = testsupport::pdfText(pdf, true);
  for (const char* part : {"living room.bin", "1 TV channel, 1 radio channel, 0 favourite groups", "TV channels",
                           "Radio channels", "Caf\u00E9 TV", "Caf\u00E9 Sat", "11000 H", "Lock", "Jazz"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  // The first page must carry some ink above a small threshold, which rules out a blank page that
  // still holds text.
  EXPECT_GT(testsupport::firstPageInk(pdf), 0.002);
}

TEST_F(DabraCliPrint, AFullDatabaseRunsOverManyPagesWithEveryChannel) {
  ASSERT_TRUE(vrx::test::fullDatabase());
  const std::string db = dir.file("full.bin");
  save(db);
  const std::string pdf = dir.file("full.pdf");
  const auto run = cli("print " + db + " --pdf " + pdf);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // More than 100 pages. The headings include the last favourite group, so the listing runs to its
  // end.
  EXPECT_GT(testsupport::pdfPages(pdf), 100);
  const std::string text = testsupport::pdfText(pdf);
  for (const char* heading : {"TV channels", "Radio channels", "TV favourites 1", "Radio favourites 8"})
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  expectEveryName(pdf, channelNames());
  EXPECT_GT(testsupport::firstPageInk(pdf), 0.002);
}

TEST_F(DabraCliPrint, EveryChannelOfARealList) {
  const std::string list = vrx::test::sdxSample(vrx::test::kSdxAstra105);
  // Skips rather than fails when the sample lists are not beside the checkout.
  if (list.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout";
  vrx::test::newDatabase();
  vrx::sdx::importList(testsupport::readBytes(list), {}, {.acceptMpeg1Radio = true});
  const std::string db = dir.file("astra.bin");
  save(db);
  const std::string pdf = dir.file("astra.pdf");
  const auto run = cli("print " + db + " --pdf " + pdf);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_GT(testsupport::pdfPages(pdf), 1);
  expectEveryName(pdf, channelNames());
  EXPECT_GT(testsupport::firstPageInk(pdf), 0.002);
}

TEST_F(DabraCliPrint, ErrorsNameTheFileAndWriteNothing) {
  vrx::test::blankDatabase();
  const std::string db = dir.file("db.bin");
  save(db);
  // The three failures are a missing input, an output folder that does not exist, and an output
  // that is the input itself.
  const struct {
    std::string args, error;
  } cases[] = {
      {"print " + dir.file("absent.bin") + " --pdf " + dir.file("a.pdf"), dir.file("absent.bin")},
      {"print " + db + " --pdf " + dir.file("no/such/folder.pdf"), dir.file("no/such/folder.pdf") + ": No such file"},
      {"print " + db + " --pdf " + db, db},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = cli(c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("dabra-cli: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Nothing is created for the missing input.
  EXPECT_FALSE(testsupport::runCommand("test -e " + dir.file("a.pdf")).exitCode == 0);
  // The database keeps its 262144 bytes, so the third case did not overwrite it with a PDF.
  EXPECT_EQ(testsupport::readBytes(db).size(), 262144u);

  const auto help = cli("print --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--pdf"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("Needs no display"), std::string::npos) << help.out;
}

}  // namespace
