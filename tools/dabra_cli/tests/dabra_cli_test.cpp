// Runs the built dabra-cli on database files and channel lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/test_support/test_support.h"
#include "db_engine/test_support/sdx_test_record.h"

namespace {

using testing::HasSubstr;

// Every database file is exactly 262144 bytes (0x40000). A shorter file is refused, and a longer
// one is read only up to this size, with a warning.
constexpr size_t kDatabaseSize = 262144;

// Each test gets a fresh temporary directory `dir`, and all its files are created there.
class DabraCliTest : public testing::Test {
 protected:
  testsupport::CommandRun cli(const std::string& args) {
    return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/dabra-cli " + args);
  }

  // Runs "new" on a file in dir. The path comes back even when the run fails; a second call with
  // the same name fails because "new" refuses an existing file unless --force is given.
  std::string newDatabase(const std::string& name = "new.bin") {
    const auto run = cli("new " + dir.file(name));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return dir.file(name);
  }

  // An image with every byte 0xFF carries no database marks, so opening it repairs it. Each call
  // rewrites the file.
  std::string erasedDatabase() {
    testsupport::writeBytes(dir.file("erased.bin"), std::vector<uint8_t>(kDatabaseSize, 0xFF));
    return dir.file("erased.bin");
  }

  // Splits on '\n'. A trailing newline adds no empty line, and an empty text gives no lines at
  // all.
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  // A database file changed in place: `change` edits the file's bytes.
  template <typename Change>
  std::string changedDatabase(const std::string& name, Change change) {
    const std::string db = newDatabase(name);
    auto bytes = testsupport::readBytes(db);
    change(bytes);
    testsupport::writeBytes(db, bytes);
    return db;
  }

  testsupport::TempDir dir;
};

// Satellite records in the file: 32 bytes each from 0x8000, the name first,
// the orbit big-endian at 12.
constexpr size_t kSatellitesAt = 0x8000;
constexpr size_t kSatelliteBytes = 32;
// The transponder table runs from offset 0 up to 0x8000, where the satellite records begin.
constexpr size_t kTranspondersAt = 0, kTransponderTableBytes = 0x8000;

TEST_F(DabraCliTest, NewWritesTheBuiltInDatabase) {
  const std::string db = newDatabase();
  EXPECT_EQ(testsupport::readBytes(db).size(), kDatabaseSize);
  const auto info = cli("info " + db);
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_THAT(info.out, HasSubstr("satellites: 81\n"));
  // The built-in database has 81 satellites, 985 transponders and no channels.
  EXPECT_THAT(info.out, HasSubstr("transponders: 985\n"));
  EXPECT_THAT(info.out, HasSubstr("channels: 0 used (0 TV, 0 radio)"));
  EXPECT_THAT(info.out, HasSubstr("networks: 1\n"));
  EXPECT_THAT(info.out, HasSubstr("satellite order: 0"));
}

TEST_F(DabraCliTest, ErasedImageIsRepairedOnOpen) {
  const std::string db = erasedDatabase();
  const auto info = cli("info " + db);
  ASSERT_EQ(info.exitCode, 0) << info.err;
  // A repaired image holds more than "new" writes: 84 satellites, 990 transponders and 33 channels
  // instead of 81 and 985.
  EXPECT_THAT(info.out, HasSubstr("satellites: 84\n"));
  EXPECT_THAT(info.out, HasSubstr("transponders: 990\n"));
  EXPECT_THAT(info.out, HasSubstr("channels: 33 used (11 TV, 22 radio)"));
  // Only commands that save change the file.
  EXPECT_EQ(testsupport::readBytes(db), std::vector<uint8_t>(kDatabaseSize, 0xFF));

  // list prints one line per channel, so 11 TV lines plus 22 radio lines match the 33 channels.
  const auto tv = lines(cli("list " + db + " tv").out);
  const auto radio = lines(cli("list " + db + " radio").out);
  EXPECT_EQ(tv.size(), 11u);
  EXPECT_EQ(radio.size(), 22u);
}

TEST_F(DabraCliTest, ListsShowTheViewsRowsWithTheirSlots) {
  const std::string db = newDatabase();
  const auto satellites = lines(cli("list " + db + " satellites").out);
  ASSERT_EQ(satellites.size(), 81u);
  // Each line is the slot, a tab, then the view's text; the satellite's orbit is shown in brackets
  // with E or W.
  EXPECT_EQ(satellites[0], "0\tA.Bird1 [12.5 W]");
  EXPECT_EQ(satellites[13], "13\tAstra1 [19.2 E]");
  EXPECT_EQ(satellites[33], "33\tIntel701 [180.0 E]");

  const auto transponders = lines(cli("list " + db + " transponders").out);
  ASSERT_EQ(transponders.size(), 985u);
  EXPECT_EQ(transponders[0], "0\t11042 V  5000 [A.Bird1]");

  EXPECT_EQ(lines(cli("list " + db + " networks").out), std::vector<std::string>{"0\tNone"});
  const auto cas = lines(cli("list " + db + " cas").out);
  ASSERT_EQ(cas.size(), 11u);
  EXPECT_EQ(cas[0], "0\tViaccess");
  EXPECT_EQ(cas[10], "10\tDreamcrypt");
  EXPECT_EQ(lines(cli("list " + db + " tv-favourites").out).size(), 8u);
  EXPECT_EQ(lines(cli("list " + db + " radio-favourites").out).size(), 8u);
  // The new database has no channels, so the tv view prints nothing.
  EXPECT_TRUE(cli("list " + db + " tv").out.empty());
}

TEST_F(DabraCliTest, ResetWritesTheNewDatabaseAndKeepsTheInput) {
  const std::string fresh = newDatabase();
  const std::string erased = erasedDatabase();
  // With -o, reset writes the defaults to another file and leaves the erased input alone; in
  // place, it needs --force because the input had no marks.
  const auto run = cli("reset " + erased + " -o " + dir.file("reset.bin"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(testsupport::readBytes(dir.file("reset.bin")), testsupport::readBytes(fresh));
  EXPECT_EQ(testsupport::readBytes(erased), std::vector<uint8_t>(kDatabaseSize, 0xFF));

  ASSERT_EQ(cli("reset --force " + erased).exitCode, 0);
  EXPECT_EQ(testsupport::readBytes(erased), testsupport::readBytes(fresh));
}

// A file repaired on opening (no database marks) or cut (longer than a
// database) holds something else than the database a command would write
// back: writing it in place takes --force; -o writes elsewhere.
TEST_F(DabraCliTest, ARepairedOrCutFileIsWrittenOverOnlyWithForce) {
  // A valid database with 100 zero bytes appended.
  auto longer = testsupport::readBytes(newDatabase("good.bin"));
  longer.resize(kDatabaseSize + 100, 0x00);
  testsupport::writeText(dir.file("one.sdx"), sdxtest::kRealRecord);
  const struct {
    std::string file;
    std::vector<uint8_t> bytes;
    const char* why;
  } files[] = {
      {dir.file("erased.bin"), std::vector<uint8_t>(kDatabaseSize, 0xFF), "no database marks"},
      {dir.file("long.bin"), longer, "the 100 bytes after 262144 were ignored"},
  };
  for (const auto& f : files) {
    for (const std::string command : {"reset", "import-sdx"}) {
      SCOPED_TRACE(command + " " + f.file);
      // Only import-sdx takes a channel list argument.
      const std::string list = command == "import-sdx" ? " " + dir.file("one.sdx") : "";
      // Rewritten on every pass, because the forced run of the previous pass replaced the file.
      testsupport::writeBytes(f.file, f.bytes);
      const auto refused = cli(command + " " + f.file + list);
      EXPECT_EQ(refused.exitCode, 1);
      EXPECT_THAT(refused.err, HasSubstr(f.file + ": not written over"));
      EXPECT_THAT(refused.err, HasSubstr(f.why));
      EXPECT_THAT(refused.err, HasSubstr("--force"));
      EXPECT_EQ(testsupport::readBytes(f.file), f.bytes);

      const auto elsewhere = cli(command + " " + f.file + list + " -o " + dir.file("out.bin"));
      EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
      EXPECT_EQ(testsupport::readBytes(f.file), f.bytes);

      const auto forced = cli(command + " --force " + f.file + list);
      EXPECT_EQ(forced.exitCode, 0) << forced.err;
      EXPECT_EQ(testsupport::readBytes(f.file).size(), kDatabaseSize);
      // The forced write cuts the file to exactly 262144 bytes and changes its contents.
      EXPECT_NE(testsupport::readBytes(f.file), f.bytes);
    }
  }
}

TEST_F(DabraCliTest, JsonHoldsTheWholeDatabase) {
  const auto run = cli("json " + erasedDatabase());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto db = nlohmann::json::parse(run.out);
  EXPECT_EQ(db["counts"]["satellites"], 84);
  // The satellite array has one more entry than the count: 84 counted plus the SMATV slot at the
  // end.
  EXPECT_EQ(db["satellites"].size(), 85u);  // with the SMATV slot
  EXPECT_EQ(db["satellites"].back()["name"], "SMATV");
  EXPECT_EQ(db["transponders"].size(), 990u);
  EXPECT_EQ(db["channels"].size(), 33u);
  EXPECT_EQ(db["networks"][0]["name"], "None");
  EXPECT_EQ(db["favourites"]["tv"].size(), 8u);
}

TEST_F(DabraCliTest, ErrorsNameTheFileAndTheReason) {
  const auto missing = cli("info " + dir.file("absent.bin"));
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_THAT(missing.err, HasSubstr(dir.file("absent.bin")));
  // The message carries the system's reason along with the path.
  EXPECT_THAT(missing.err, HasSubstr("No such file"));

  testsupport::writeBytes(dir.file("short.bin"), std::vector<uint8_t>(1000, 0xFF));
  const auto shortFile = cli("reset " + dir.file("short.bin"));
  EXPECT_NE(shortFile.exitCode, 0);
  EXPECT_THAT(shortFile.err, HasSubstr(dir.file("short.bin")));
  // A 1000-byte file is reported with its size, and reset neither rewrites it nor extends it.
  EXPECT_THAT(shortFile.err, HasSubstr("1000 bytes"));
  EXPECT_EQ(testsupport::readBytes(dir.file("short.bin")).size(), 1000u);

  // The parent directory does not exist, so the write fails and the message names the path.
  const auto unwritable = cli("new " + dir.file("missing/new.bin"));
  EXPECT_NE(unwritable.exitCode, 0);
  EXPECT_THAT(unwritable.err, HasSubstr(dir.file("missing/new.bin")));

  EXPECT_NE(cli("list " + newDatabase() + " planets").exitCode, 0);
  EXPECT_NE(cli("").exitCode, 0);
  const auto help = cli("list --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, HasSubstr("KIND"));
}

TEST_F(DabraCliTest, ImportSdxSavesOnlyWhenSomethingWasImported) {
  const std::string list = testsupport::sharedDataFile("sdx/astra-19.2e-silva-schneider-satcodx103.sdx");
  // sharedDataFile returns an empty path when the list is absent, and the test is then skipped
  // rather than failed.
  if (list.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout";
  const std::string db = newDatabase();
  const auto before = testsupport::readBytes(db);

  const auto run = cli("import-sdx " + db + " " + list + " -o " + dir.file("imported.bin"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // 948 used plus 160 rejected make up the 1108 records.
  EXPECT_THAT(run.out, HasSubstr("1108 records, 948 used, 160 rejected"));
  EXPECT_THAT(run.out, HasSubstr("rejected, services this receiver cannot decode: 160"));
  // With -o, the input database keeps its bytes; the imported channels go to imported.bin only.
  EXPECT_EQ(testsupport::readBytes(db), before);
  EXPECT_THAT(cli("info " + dir.file("imported.bin")).out, HasSubstr("channels: 948 used (948 TV, 0 radio)"));

  testsupport::writeText(dir.file("junk.sdx"), std::string(300, 'x'));
  // A list of 300 'x' characters holds no usable record: the command fails, names the list and
  // does not touch db.
  const auto junk = cli("import-sdx " + db + " " + dir.file("junk.sdx"));
  EXPECT_NE(junk.exitCode, 0);
  EXPECT_THAT(junk.err, HasSubstr(dir.file("junk.sdx")));
  EXPECT_EQ(testsupport::readBytes(db), before);
}

TEST_F(DabraCliTest, ExportsWriteHeaderText) {
  const std::string db = newDatabase();
  ASSERT_EQ(cli("export-pid " + db + " " + dir.file("pid.h")).exitCode, 0);
  // With no channels in use, export-pid writes only the closing "};" and CRLF.
  EXPECT_EQ(testsupport::readBytes(dir.file("pid.h")), (std::vector<uint8_t>{'}', ';', '\r', '\n'}));
  ASSERT_EQ(cli("export-tp " + db + " " + dir.file("tp.h")).exitCode, 0);
  const auto tp = testsupport::readBytes(dir.file("tp.h"));
  const std::string text(tp.begin(), tp.end());
  // export-tp writes one CRLF-ended line per transponder, so 985 transponders give 985 newlines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 985);
  // The first transponder, listed as 11042 V 5000, is written with its frequency multiplied by
  // 1000 (11042000).
  EXPECT_THAT(text, testing::StartsWith("\t{11042000,  5000,  A_BIRD1    ,\tVRX_polar_V, VRX_tuner_satellite, 0, },\r\n"));

  const auto failed = cli("export-tp " + db + " " + dir.file("missing/tp.h"));
  EXPECT_NE(failed.exitCode, 0);
  EXPECT_THAT(failed.err, HasSubstr(dir.file("missing/tp.h")));
}

// Opening repairs an image without database marks and reads only the first
// 262144 bytes of a longer file; both are loaded, with a warning.
TEST_F(DabraCliTest, OpenWarnsOfARepairedOrOversizedFile) {
  auto longer = testsupport::readBytes(newDatabase("good.bin"));
  longer.resize(kDatabaseSize + 100, 0x00);
  testsupport::writeBytes(dir.file("long.bin"), longer);
  testsupport::writeBytes(dir.file("zeros.bin"), std::vector<uint8_t>(kDatabaseSize, 0x00));
  const struct {
    const char* file;
    const char* warning;  // "" for none
  } cases[] = {
      {"good.bin", ""},
      {"zeros.bin", "had no database marks and was replaced by the factory database with default services"},
      {"erased.bin", "had no database marks"},
      {"long.bin", "the 100 bytes after 262144 were ignored"},
  };
  // Creates erased.bin for the "erased.bin" case; the returned path is not needed.
  erasedDatabase();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto run = cli("info " + dir.file(c.file));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // An empty warning means standard error must stay empty.
    if (*c.warning == '\0') {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_THAT(run.err, HasSubstr(c.warning));
      EXPECT_THAT(run.err, HasSubstr(dir.file(c.file)));
    }
  }
}

// An export without rows writes what the firmware expects, but says why the
// file is (nearly) empty.
TEST_F(DabraCliTest, ExportWithoutRowsWarns) {
  const std::string noTransponder = changedDatabase("notp.bin", [](std::vector<uint8_t>& bytes) {
    // Zeroes the whole transponder table (0x8000 bytes from offset 0), so no transponder is valid.
    std::fill_n(bytes.begin() + kTranspondersAt, kTransponderTableBytes, 0x00);
  });
  const struct {
    std::string command;
    std::string database;
    std::vector<uint8_t> content;
    const char* warning;  // "" when the file holds rows
  } cases[] = {
      {"export-pid",
       newDatabase(),
       {'}', ';', '\r', '\n'},
       "no channel is in use; the file holds only the closing line"},
      {"export-tp", noTransponder, {}, "no valid transponder; the file is empty"},
      {"export-pid", erasedDatabase(), {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " " + c.database);
    const auto run = cli(c.command + " " + c.database + " " + dir.file("out.h"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (*c.warning == '\0') {
      EXPECT_THAT(run.err, testing::Not(HasSubstr("no channel")));
    } else {
      EXPECT_THAT(run.err, HasSubstr(c.warning));
      EXPECT_EQ(testsupport::readBytes(dir.file("out.h")), c.content);
    }
  }
}

// JSON, list and info tell the same story: the special slot once and marked,
// null for "none", a damaged orbit as it stands, one line per row.
TEST_F(DabraCliTest, ViewsAgreeOnSpecialSlotsDamagedOrbitsAndOddNames) {
  const std::string full = changedDatabase("full.bin", [](std::vector<uint8_t>& bytes) {
    // Slots 81..98 as copies of slot 0: the count reaches the special slot.
    for (size_t slot = 81; slot < 99; ++slot) {
      // Slot 81, for example, starts at 0x8000 + 81 * 32 = 0x8A20.
      std::copy_n(bytes.begin() + kSatellitesAt, kSatelliteBytes,
                  bytes.begin() + kSatellitesAt + slot * kSatelliteBytes);
    }
  });
  const auto fullJson = nlohmann::json::parse(cli("json " + full).out);
  EXPECT_EQ(fullJson["counts"]["satellites"], 100);
  ASSERT_EQ(fullJson["satellites"].size(), 100u);
  int specials = 0;
  for (const auto& sat : fullJson["satellites"]) {
    // Only the entry at slot 99 may carry special = true, and the count below proves exactly one
    // does.
    EXPECT_EQ(sat["special"], sat["slot"] == 99);
    specials += sat["slot"] == 99;
  }
  EXPECT_EQ(specials, 1);

  const auto fresh = nlohmann::json::parse(cli("json " + newDatabase()).out);
  // A database without channels has no current channel, so JSON gives null, while the current
  // satellite is slot 13.
  EXPECT_TRUE(fresh["currentChannel"].is_null());
  EXPECT_EQ(fresh["currentSatellite"], 13);

  // Slot 13 (the current satellite) gets orbit 9999 and a Latin-1 name with
  // a newline, a tab, an e acute and the terminal's control sequence
  // introducer 0x9B.
  const std::string odd = changedDatabase("odd.bin", [](std::vector<uint8_t>& bytes) {
    // 0x8000 + 13 * 32 = 0x81A0.
    const size_t sat = kSatellitesAt + 13 * kSatelliteBytes;
    // Nine name bytes plus zeros fill the 12-byte name field that ends where the orbit starts at
    // byte 12.
    const char name[12] = "Ast\nr\xE9\t1\x9B";
    std::copy_n(name, sizeof name, bytes.begin() + sat);
    // Big-endian 0x27 0x0F gives 0x270F = 9999, an orbit out of range.
    bytes[sat + 12] = 0x27;
    bytes[sat + 13] = 0x0F;
  });
  const auto oddJson = nlohmann::json::parse(cli("json " + odd).out);
  // JSON keeps the raw orbit value and marks it orbitValid false; the neighbouring slot 12 stays
  // valid.
  EXPECT_EQ(oddJson["satellites"][13]["orbit"], 9999);
  EXPECT_EQ(oddJson["satellites"][13]["orbitValid"], false);
  EXPECT_EQ(oddJson["satellites"][12]["orbitValid"], true);
  const auto satellites = lines(cli("list " + odd + " satellites").out);
  ASSERT_EQ(satellites.size(), 81u);
  EXPECT_EQ(satellites[13], "13\tAst\\x0Ar\u00E9\\x091\\x9B [invalid orbit 9999]");
  const auto info = cli("info " + odd);
  EXPECT_THAT(info.out, HasSubstr("current satellite: 13 Ast\\x0Ar\u00E9\\x091\\x9B [invalid orbit 9999]\n"));
  // Thanks to the same escaping, info keeps its 8 lines.
  EXPECT_EQ(lines(info.out).size(), 8u);
}

TEST_F(DabraCliTest, ImportSummaryCountsNamesConvertedFromTheirCharacterTable) {
  const std::string list = testsupport::sharedDataFile("sdx/turksat-42e-vestel-satcodx103.sdx");
  if (list.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout";
  const auto run = cli("import-sdx " + newDatabase() + " " + list);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The summary counts names converted to Latin-1 from another character table; 18 for this list.
  EXPECT_THAT(run.out, HasSubstr("\n  18 names in another character table converted to Latin-1\n"));
}

TEST_F(DabraCliTest, ImportSummaryCountsAddedAndUpdatedChannels) {
  const std::string list = testsupport::sharedDataFile("sdx/astra-19.2e-silva-schneider-satcodx103.sdx");
  if (list.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout";
  const std::string db = newDatabase();
  const auto first = cli("import-sdx " + db + " " + list);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_THAT(first.out, HasSubstr("948 added a channel, 0 updated an existing channel"));
  EXPECT_THAT(first.out, HasSubstr("rejected, services this receiver cannot decode: 160 (stream kinds taken: \"MPG2\", \"____\")"));
  const auto again = cli("import-sdx " + db + " " + list);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // Importing the same list again into the same database updates all 948 channels and adds none.
  EXPECT_THAT(again.out, HasSubstr("0 added a channel, 948 updated an existing channel"));

  for (const char* command : {"reset", "import-sdx"}) {
    EXPECT_THAT(cli(std::string(command) + " --help").out, HasSubstr("in place unless -o is given")) << command;
  }
}

// The conventions every command follows: exit codes 0/1/2, messages naming
// the file and the reason, output checked, no file replaced by accident.
TEST_F(DabraCliTest, ConventionsOfEveryCommand) {
  const std::string db = newDatabase();
  const auto original = testsupport::readBytes(db);
  testsupport::writeText(dir.file("list.sdx"), std::string(300, 'x'));
  testsupport::writeText(dir.file("one.sdx"), sdxtest::kRealRecord);
  // link.bin points at db, so an output given through the link counts as the same file as the
  // input, not just the same path string.
  std::filesystem::create_symlink(db, dir.file("link.bin"));
  const std::string written = dir.file("written");
  // out must match the whole standard output as a regular expression; err only has to occur in
  // standard error, and "" matches any.
  struct Case {
    std::string args;
    int exitCode;
    std::string out;  // a regular expression the whole output matches
    std::string err;  // a part of standard error
  };
  // Exit code 2 is for usage errors (unknown command, option or kind) and 1 for failures while
  // running.
  const Case cases[] = {
      {"lst", 2, "", "dabra-cli: unknown command 'lst'"},
      {"", 2, "", "dabra-cli: A subcommand is required"},
      {"info --bogus " + db, 2, "", "--bogus"},
      {"list " + db + " planets", 2, "", "planets"},
      {"--version", 0, "dabra-cli [0-9]+\\.[0-9]+\\.[0-9]+\n", ""},
      {"json " + db + " > /dev/full", 1, "", "dabra-cli: standard output: No space left on device"},
      {"info " + db + " > /dev/full", 1, "", "dabra-cli: standard output: No space left on device"},
      {"ports --json > /dev/full", 1, "", "dabra-cli: standard output: No space left on device"},
      {"info - < " + db, 0, "(.|\n)*satellites: 81\n(.|\n)*", ""},
      {"list - satellites < /dev/null", 1, "", "dabra-cli: cannot open standard input: file is 0 bytes long"},
      {"list " + db + " satellites > /dev/full", 1, "", "dabra-cli: standard output: No space left on device"},
      {"new " + db, 1, "", "dabra-cli: " + db + ": File exists (--force replaces it)"},
      {"new --quiet --force " + db, 0, "", ""},
      {"new " + dir.file("other.bin"), 0, ".*other.bin: new database with 81 satellites and 985 transponders\n", ""},
      {"export-tp " + db + " " + db, 1, "", db + ": the output is the same file as the input " + db},
      {"export-pid " + db + " " + dir.file("link.bin"), 1, "", "the output is the same file as the input"},
      {"reset " + db + " -o " + dir.file("link.bin"), 1, "", "the output is the same file as the input"},
      {"import-sdx " + db + " " + dir.file("list.sdx") + " -o " + dir.file("list.sdx"), 1, "",
       "the output is the same file as the input " + dir.file("list.sdx")},
      {"import-sdx " + db + " " + db, 1, "", "the output is the same file as the input"},
      // One line naming the file written, none with --quiet or for "-".
      {"reset " + db + " -o " + written, 0, ".*/written: database reset to the built-in defaults\n", ""},
      {"reset --quiet " + db + " -o " + written, 0, "", ""},
      {"export-tp " + db + " " + written, 0, ".*/written: transponder table of 985 transponders\n", ""},
      {"export-pid -q " + db + " " + written, 0, "", "no channel is in use"},
      {"export-pid " + db + " -", 0, "[}];\r\n", "standard output: no channel is in use"},
      {"export-tp " + db + " - > /dev/full", 1, "", "dabra-cli: standard output: No space left on device"},
      {"import-sdx " + db + " - -o " + written + " < " + dir.file("one.sdx"), 0,
       "standard input: 1 records, 1 used, 0 rejected\n.*\n.*/written: database saved with the imported channels\n",
       ""},
      {"import-sdx -q " + db + " - -o " + written + " < " + dir.file("one.sdx"), 0, "", ""},
      // A database is no text for standard output: no file named "-" either.
      {"new -", 1, "", "dabra-cli: -: a database is written to a file only"},
      {"reset " + db + " -o -", 1, "", "dabra-cli: -: a database is written to a file only"},
      // A failed import says why even with --quiet.
      {"import-sdx -q " + db + " - -o " + written + " < " + dir.file("list.sdx"), 1,
       "standard input: 2 records, 0 used, 2 rejected\n(.*\n)*", "standard input: no record could be imported"},
  };
  for (const auto& c : cases) {
    const auto run = cli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.err;
    EXPECT_THAT(run.out, testing::MatchesRegex(c.out)) << c.args;
    EXPECT_THAT(run.err, HasSubstr(c.err)) << c.args;
    // db must keep its bytes after every case; "new --quiet --force" rewrites it with the same
    // built-in database, so the check still holds.
    EXPECT_EQ(testsupport::readBytes(db), original) << c.args;
  }
  // Writing to the list itself was refused, so the list keeps its 300 'x' bytes.
  EXPECT_EQ(testsupport::readBytes(dir.file("list.sdx")), std::vector<uint8_t>(300, 'x'));

  // An export to "-" is byte for byte the file's text.
  for (const std::string command : {"export-tp ", "export-pid "}) {
    // written holds the database left by the cases above; its export to a file is the reference
    // for the export to "-".
    ASSERT_EQ(cli(command + dir.file("written") + " " + dir.file("table.h")).exitCode, 0) << command;
    const auto text = testsupport::readBytes(dir.file("table.h"));
    EXPECT_EQ(cli(command + dir.file("written") + " -").out, std::string(text.begin(), text.end())) << command;
  }
}

}  // namespace
