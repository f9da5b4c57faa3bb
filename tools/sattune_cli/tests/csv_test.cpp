// sattune-cli export-csv and import-csv: the table written, an unchanged
// table giving back the same file, an edit, warnings with their lines, and
// errors that write nothing.
#include <gtest/gtest.h>

#include "common/test_support/test_support.h"
#include "settings_store/channel_item.h"
#include "settings_store/satellite_item.h"
#include "settings_store/satellite_store.h"
#include "settings_store/transponder_item.h"

namespace {

testsupport::CommandRun Cli(const std::string& args) {
  return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/sattune-cli " + args);
}

// Copies the bytes as they are, so the "\r\n" line ends that the finds below rely on stay in the
// text.
std::string ReadText(const std::string& path) {
  const auto bytes = testsupport::readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Replaces only the first occurrence of from. If from is missing, the test is marked failed but
// the text comes back unchanged, so later checks still run.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string WriteStore(const std::string& path) {
  settings::TSatelliteStore store;
  store.Clear();
  settings::TSatelliteItem* sat = store.AddSatellite("Caf\xE9 Sat");
  settings::TTransponderItem* tp = store.AddTransponder(sat);
  tp->Frequency = 11778;
  tp->SymbolRate = 27500;
  int sid = 1;
  // sid++ numbers the channels in order: Erste 1, Café 2, Dritte 3.
  for (const char* name : {"Erste", "Caf\xE9", "Dritte"}) store.AddChannel(name, tp)->ServiceId = sid++;
  store.SaveToFile(path);
  return path;
}

TEST(SattuneCliCsv, ExportImportEditsAndErrors) {
  testsupport::TempDir dir;
  const std::string file = WriteStore(dir.file("list.tcd"));
  const std::string csv = dir.file("list.csv");
  const auto out = Cli("export-csv " + file + " " + csv);
  ASSERT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(out.out, csv + ": table of 3 channels\n");
  const std::string exported = ReadText(csv);
  // Each row starts after a CRLF. This is the row for position 1, No. 2: the channel Café on Café
  // Sat, with its transponder's values, then service id 2.
  EXPECT_NE(exported.find("\r\n1,2,Caf\u00E9,Caf\u00E9 Sat,11778,V,27500,Auto,2,"), std::string::npos) << exported;

  const std::string copy = dir.file("copy.tcd");
  // Importing the unchanged table with --strict into a separate output must reproduce the source
  // byte for byte (checked just below).
  const auto same = Cli("import-csv " + file + " " + csv + " -o " + copy + " --strict");
  ASSERT_EQ(same.exitCode, 0) << same.err;
  EXPECT_EQ(same.out, csv + ": 3 rows: 3 matched, 0 changed, 0 moved, 0 not in the file, 0 unmatched\n" + copy +
                          ": settings file saved with the table's names, order and flags\n");
  EXPECT_EQ(testsupport::readBytes(copy), testsupport::readBytes(file));

  // Dritte renamed and moved first, Erste left out, a row for position 7.
  const size_t second = exported.find("\r\n1,2,") + 2;
  // second and third are the offsets where the rows for positions 1 and 2 begin, just past their
  // CRLF. heading is the first line together with its CRLF.
  const size_t third = exported.find("\r\n2,3,") + 2;
  const std::string heading = exported.substr(0, exported.find("\r\n") + 2);
  // The new name contains a comma, so it has to be quoted to stay one field.
  const std::string dritte = Replaced(exported.substr(third), "Dritte", "\"Dritte, neu\"");
  const std::string edited = heading + dritte + exported.substr(second, third - second) + "7" + dritte.substr(1);
  testsupport::writeText(csv, edited);
  const std::vector<uint8_t> original = testsupport::readBytes(file);
  // There is no -o here, so the target is the source file. A strict failure must leave its bytes
  // untouched.
  const auto strict = Cli("import-csv " + file + " " + csv + " --strict");
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_NE(strict.err.find(csv + ": line 4: no channel matches this row"), std::string::npos) << strict.err;
  EXPECT_EQ(testsupport::readBytes(file), original);

  const auto lenient = Cli("import-csv " + file + " " + csv);
  ASSERT_EQ(lenient.exitCode, 0) << lenient.err;
  EXPECT_EQ(lenient.err, "sattune-cli: warning: " + csv + ": line 4: no channel matches this row; it is not added\n");
  // Erste is the one channel "not in the file". The row for 7 is the one unmatched. The rename is
  // the one change, and Dritte and Café trading places are the two moves.
  EXPECT_NE(lenient.out.find("3 rows: 2 matched, 1 changed, 2 moved, 1 not in the file, 1 unmatched"),
            std::string::npos)
      << lenient.out;
  ASSERT_EQ(Cli("export-csv " + file + " " + csv).exitCode, 0);
  // Erste, which the table left out, stays at position 0.
  EXPECT_NE(ReadText(csv).find("\r\n0,1,Erste,"), std::string::npos);
  // The two named take the places they held, in the table's order.
  EXPECT_NE(ReadText(csv).find("\r\n1,2,\"Dritte, neu\","), std::string::npos) << ReadText(csv);
  EXPECT_NE(ReadText(csv).find("\r\n2,3,Caf\u00E9,"), std::string::npos) << ReadText(csv);

  const std::vector<uint8_t> edited_file = testsupport::readBytes(file);
  const std::string current = ReadText(csv);
  const struct {
    std::string text;
    const char* error;
  } bad[] = {
      {Replaced(current, "Caf\u00E9,Caf", "\"Caf\u00E9,Caf"), "line 4: a quoted field is not closed"},
      {Replaced(current, "Caf\u00E9,Caf", "Caf\u00E9,,Caf"), "line 4: 19 fields where the heading has 18"},
      {Replaced(current, "Caf\u00E9,Caf", "Caf\u00E9 \u0141,Caf"),
       "line 4: the name \"Caf\u00E9 \u0141\" holds a character"},
  };
  for (const auto& c : bad) {
    testsupport::writeText(csv, c.text);
    const auto run = Cli("import-csv " + file + " " + csv);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("sattune-cli: " + csv + ": " + c.error), std::string::npos) << run.err;
    // Each refused import leaves the file as the lenient import saved it.
    EXPECT_EQ(testsupport::readBytes(file), edited_file);
  }

  const auto help = Cli("import-csv --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--strict"), std::string::npos);
  EXPECT_NE(help.out.find("Groups (the names"), std::string::npos) << help.out;
}

}  // namespace
