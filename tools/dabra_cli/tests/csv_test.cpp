// dabra-cli export-csv and import-csv on a database built through the
// engine: the table written, an unchanged table giving back the same file,
// edits applied, warnings with their lines, and errors that write nothing.
#include <gtest/gtest.h>

#include "common/test_support/test_support.h"
#include "db_engine/database_file.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"

namespace {

// Joins the dabra-cli binary under SUITE_BIN_DIR and args into one command line, with no quoting,
// and returns the run's exit code, standard output and standard error as the checks below use
// them.
testsupport::CommandRun cli(const std::string& args) {
  return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/dabra-cli " + args);
}

// Copies the file's bytes into a string unchanged, so the CSV's UTF-8 names and CRLF line ends are
// compared exactly as written.
std::string readText(const std::string& path) {
  const auto bytes = testsupport::readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Replaces only the first occurrence of from. A missing from is a non-fatal failure that names it,
// and the text then comes back unchanged so the test can go on.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Two TV channels and a radio channel on one transponder.
std::string smallDatabase(const std::string& path) {
  // The engine state is reset and blanked first so that the satellite, transponder and three
  // channels added below are what the saved file holds.
  vrx::resetEngineState();
  vrx::test::blankDatabase();
  vrx::VRX_AppendSatellite(192, "Caf\xE9 Sat");
  vrx::VRX_SetSatelliteLnb(0, 9750, 10600, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1);
  // Exported as "11000,H,27500": the frequency 11000000 appears as 11000.
  const int32_t tp = vrx::VRX_AddTransponder({0, 11000000, 1, 27500, 0});
  vrx::VRX_AddChannel(0, tp, "Caf\xE9 TV", 100, 101, 100, 1, 1, 0, 0, "", 1);
  vrx::VRX_AddChannel(0, tp, "News", 110, 111, 110, 1, 2, 0, 0, "", 1);
  // The radio channel takes slot 2 yet is exported as number 1 ("2,1,Jazz"), as radio is numbered
  // apart from TV.
  vrx::VRX_AddChannel(0, tp, "Jazz", 0, 201, 201, 0, 3, 0, 0, "", 1);
  // Saving writes the engine's current state to path; the ok flag is checked without stopping the
  // test.
  vrx::DatabaseFile document;
  EXPECT_TRUE(document.save(path).ok);
  return path;
}

TEST(DabraCliCsv, ExportAndUnchangedImportGiveBackTheFile) {
  testsupport::TempDir dir;
  const std::string db = smallDatabase(dir.file("db.bin"));
  const std::string csv = dir.file("list.csv");
  const auto out = cli("export-csv " + db + " " + csv);
  ASSERT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(out.out, csv + ": table of 3 channels\n");
  const std::string text = readText(csv);
  // The heading row comes first; the error cases below give it 19 fields.
  EXPECT_EQ(text.substr(0, 12), "Slot,No.,Nam");
  EXPECT_NE(text.find("\r\n0,1,Caf\u00E9 TV,Caf\u00E9 Sat,19.2 E,11000,H,27500,1,100,101,100,TV,"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n2,1,Jazz,"), std::string::npos);

  const std::string copy = dir.file("copy.bin");
  const auto in = cli("import-csv " + db + " " + csv + " -o " + copy + " --strict");
  ASSERT_EQ(in.exitCode, 0) << in.err;
  // A table exported from this same database matches every row and changes nothing.
  EXPECT_EQ(in.out, csv + ": 3 rows: 3 matched, 0 changed, 0 moved, 0 not in the file, 0 unmatched\n" + copy +
                        ": database saved with the table's names, order and flags\n");
  EXPECT_EQ(in.err, "");
  // Export followed by an unchanged import writes a file identical to the source, byte for byte.
  EXPECT_EQ(testsupport::readBytes(copy), testsupport::readBytes(db));
}

TEST(DabraCliCsv, EditsWarningsAndErrors) {
  testsupport::TempDir dir;
  const std::string db = smallDatabase(dir.file("db.bin"));
  const std::string csv = dir.file("list.csv");
  ASSERT_EQ(cli("export-csv " + db + " " + csv).exitCode, 0);
  const std::string exported = readText(csv);
  const std::vector<uint8_t> original = testsupport::readBytes(db);

  // News renamed and locked, moved before the first; a row for a slot that
  // does not exist; the radio channel not in the file.
  std::string edited = replaced(exported, "1,2,News,", "1,2,\"News, late\",");
  const size_t news = edited.find("1,2,\"News");
  const size_t radio = edited.find("2,1,Jazz");
  // The News row together with its trailing CRLF, because it runs up to the start of the Jazz row.
  std::string newsRow = edited.substr(news, radio - news);
  // Fills the empty field after "None" with "Yes", which locks the channel.
  newsRow = replaced(newsRow, ",TV,,None,,,,", ",TV,,None,Yes,,,");
  const size_t first = edited.find("\r\n") + 2;
  edited = edited.substr(0, first) + newsRow + edited.substr(first, news - first) + "9,9,Ghost" +
           newsRow.substr(newsRow.find(",Caf"));
  testsupport::writeText(csv, edited);

  // With --strict, the unmatched Ghost row is an error: exit 1, and the database stays byte for
  // byte as before.
  const auto strict = cli("import-csv " + db + " " + csv + " --strict");
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_NE(strict.err.find(csv + ": line 4: no channel matches this row"), std::string::npos) << strict.err;
  EXPECT_NE(strict.err.find(db + " left unchanged"), std::string::npos) << strict.err;
  EXPECT_EQ(testsupport::readBytes(db), original);

  // Without --strict and without -o, the import saves in place and only warns about the row it
  // cannot match.
  const auto lenient = cli("import-csv " + db + " " + csv);
  ASSERT_EQ(lenient.exitCode, 0) << lenient.err;
  EXPECT_EQ(lenient.err, "dabra-cli: warning: " + csv + ": line 4: no channel matches this row; it is not added\n");
  EXPECT_NE(lenient.out.find("3 rows: 2 matched, 1 changed, 2 moved, 1 not in the file, 1 unmatched"),
            std::string::npos)
      << lenient.out;
  const std::string again = dir.file("again.csv");
  ASSERT_EQ(cli("export-csv " + db + " " + again).exitCode, 0);
  // News now sits at slot 0 with number 1, and its name is quoted because it contains a comma.
  EXPECT_NE(
      readText(again).find("\r\n0,1,\"News, late\",Caf\u00E9 Sat,19.2 E,11000,H,27500,2,110,111,110,TV,,None,Yes,"),
      std::string::npos)
      << readText(again);

  // The lenient import rewrote db, so the error cases compare against these bytes.
  const std::vector<uint8_t> edited_db = testsupport::readBytes(db);
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } bad[] = {
      {"unbalanced quote", replaced(exported, "1,2,News,", "1,2,\"News,"), "line 3: a quoted field is not closed"},
      {"wrong column count", replaced(exported, "2,1,Jazz,", "2,1,Jazz,extra,"),
       "line 4: 20 fields where the heading has 19"},
      {"name outside Latin-1", replaced(exported, "2,1,Jazz,", "2,1,Jazz \u20AC,"),
       "line 4: the name \"Jazz \u20AC\" holds a character the receiver cannot store (not Latin-1)"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    testsupport::writeText(csv, c.text);
    // Each malformed file must fail with exit 1 and a message naming the CSV and the line, while
    // db keeps its bytes.
    const auto run = cli("import-csv " + db + " " + csv);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("dabra-cli: " + csv + ": " + c.error), std::string::npos) << run.err;
    EXPECT_EQ(testsupport::readBytes(db), edited_db);
  }
}

TEST(DabraCliCsv, HelpNamesTheColumnsAndTheRules) {
  const auto out = cli("export-csv --help");
  EXPECT_EQ(out.exitCode, 0);
  EXPECT_NE(out.out.find("Favourites (group names separated by \"|\")"), std::string::npos) << out.out;
  const auto in = cli("import-csv --help");
  EXPECT_EQ(in.exitCode, 0);
  EXPECT_NE(in.out.find("--strict"), std::string::npos);
  EXPECT_NE(in.out.find("the heading is line 1"), std::string::npos) << in.out;
}

}  // namespace
