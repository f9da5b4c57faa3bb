// Runs the built sattune-cli on real files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "settings_store/satellite_store.h"
#include "common/test_support/test_support.h"

namespace {

using testsupport::TempDir;
using CliRun = testsupport::CommandRun;

class SattuneCliTest : public ::testing::Test {
 protected:
  CliRun Cli(const std::string& args) {
    // Unlike the print tests, the environment is left as it is. The arguments pass through the
    // shell, which is what makes the redirections in ConventionsOfEveryCommand work.
    return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/sattune-cli " + args);
  }

  // A small store: one satellite, two transponders, a TV and a radio channel.
  std::string WriteSample() {
    settings::TSatelliteStore store;
    // Starting from a cleared store fixes the indices the tests rely on: satellite 0, transponders
    // 0 and 1, channel 0 the TV channel and channel 1 the radio channel.
    store.Clear();
    settings::TSatelliteItem* sat = store.AddSatellite("Astra 19.2E");
    // ShowPrintsEveryKindOfItem expects LnbType 1 as "LNB Universal" and Fec 2 as "2/3". The
    // second transponder keeps its default FEC and shows as "Auto".
    sat->LnbType = 1;
    sat->Longitude = 192;
    settings::TTransponderItem* tp = store.AddTransponder(sat);
    tp->Frequency = 11778;
    tp->Fec = 2;
    tp->SymbolRate = 27500;
    store.AddTransponder(sat)->Frequency = 12188;
    settings::TChannelItem* tv = store.AddChannel("Das Erste", tp);
    tv->VideoPid = 101;
    tv->AudioPid = 102;
    tv->Locked = 1;
    settings::TChannelItem* radio = store.AddChannel("Caf\xE9", tp);
    radio->ServiceType = 1;
    // Adding each channel to the groups is what fills the TV and Radio lists.
    // JsonHoldsTheWholeStore finds the radio channel, index 1, in group 2.
    store.AddChannelToGroups(tv);
    store.AddChannelToGroups(radio);
    const std::string path = dir.file("sample.tcd");
    store.SaveToFile(path);
    return path;
  }

  TempDir dir;
};

TEST_F(SattuneCliTest, NewWritesTheFileOfAnEmptyStore) {
  const std::string path = dir.file("new.tcd");
  const CliRun run = Cli("new " + path);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Header 1, no satellites, transponders or channels, then All, TV, Radio.
  const std::vector<uint8_t> expected = {
      0x01, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0x03, 0, 0, 0,
      0x03, 0, 0, 0, 'A', 'l', 'l', 0, 0, 0, 0, 0, 0, 0, 0,
      0x02, 0, 0, 0, 'T', 'V', 0x01, 0, 0, 0, 0, 0, 0, 0,
      0x05, 0, 0, 0, 'R', 'a', 'd', 'i', 'o', 0x02, 0, 0, 0, 0, 0, 0, 0,
  };
  // This checks the literal itself, so a byte added or dropped in the table fails here with its
  // size, not as a hard-to-read byte-by-byte difference.
  ASSERT_EQ(expected.size(), 66u);
  EXPECT_EQ(testsupport::readBytes(path), expected);
}

TEST_F(SattuneCliTest, ShowPrintsEveryKindOfItem) {
  const CliRun run = Cli("show " + WriteSample());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The last expectation shows the Latin-1 é of "Caf\xE9" printed as its UTF-8 bytes C3 A9.
  for (const char* text :
       {"\"Astra 19.2E\"", "LNB Universal", "longitude 192", "11778 14volt,V 2/3", "12188 14volt,V Auto",
        "\"Das Erste\"", "locked", "Radio", "\"TV\" (TV), channels: 0", "\"Radio\" (Radio), channels: 1",
        "\"Astra 19.2E\" (Satellite), channels: 0", "  1     \"Caf\xC3\xA9\"            Radio"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
}

TEST_F(SattuneCliTest, JsonHoldsTheWholeStore) {
  const CliRun run = Cli("json " + WriteSample());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // parse throws on output that is not valid JSON, and the exception fails the test.
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["header"], 1);
  EXPECT_EQ(json["satellites"][0]["name"], "Astra 19.2E");
  EXPECT_EQ(json["satellites"][0]["transponders"], nlohmann::json::parse("[0, 1]"));
  // The empty store already holds three groups (All, TV, Radio). So the satellite's own group
  // comes fourth, at index 3, which also makes the group count 4.
  EXPECT_EQ(json["satellites"][0]["satGroup"], 3);
  EXPECT_EQ(json["transponders"][1]["frequency"], 12188);
  EXPECT_EQ(json["channels"][0]["videoPid"], 101);
  EXPECT_EQ(json["channels"][1]["serviceType"], 1);
  EXPECT_EQ(json["channels"][1]["position"], 1);
  EXPECT_EQ(json["channels"][1]["name"], "Caf\u00e9") << "8-bit names are given as Latin-1";
  EXPECT_EQ(json["groups"].size(), 4u);
  EXPECT_EQ(json["groups"][2]["channels"], nlohmann::json::parse("[1]"));
  // Every key, at every depth, is camelCase.
  std::vector<const nlohmann::json*> pending = {&json};
  // This is a depth-first walk with an explicit stack. Arrays push their elements, objects have
  // each key checked and push its value, and scalars end the branch. The pointers stay valid
  // because json is not changed during the walk.
  while (!pending.empty()) {
    const nlohmann::json* node = pending.back();
    pending.pop_back();
    if (node->is_array())
      for (const auto& item : *node) pending.push_back(&item);
    if (!node->is_object()) continue;
    for (const auto& [key, value] : node->items()) {
      EXPECT_THAT(key, testing::MatchesRegex("[a-z][a-zA-Z0-9]*"));
      pending.push_back(&value);
    }
  }
}

TEST_F(SattuneCliTest, ErrorsNameTheFileAndTheReason) {
  const std::string missing = dir.file("missing.tcd");
  for (const char* command : {"show ", "json "}) {
    const CliRun run = Cli(command + missing);
    EXPECT_NE(run.exitCode, 0) << command;
    EXPECT_NE(run.err.find("Cannot open file " + missing + ": No such file or directory"), std::string::npos)
        << run.err;
  }

  const std::string damaged = dir.file("damaged.tcd");
  auto bytes = testsupport::readBytes(WriteSample());
  // Dropping the last 30 bytes cuts the file inside its records. The satellite at the start can
  // still be read, and show must print it while reporting the damage.
  bytes.resize(bytes.size() - 30);
  testsupport::writeBytes(damaged, bytes);
  const CliRun run = Cli("show " + damaged);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find(damaged + " is damaged"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("Astra 19.2E"), std::string::npos) << "what was read is still shown";

  const CliRun unwritable = Cli("new " + dir.file("no/folder/x.tcd"));
  EXPECT_NE(unwritable.exitCode, 0);
  EXPECT_NE(unwritable.err.find("Cannot create file " + dir.file("no/folder/x.tcd")), std::string::npos);
  // Without FILE, show fails, while show --help succeeds.
  EXPECT_NE(Cli("show").exitCode, 0);
  EXPECT_EQ(Cli("show --help").exitCode, 0);
}

// Files whose records were not all read are reported as incomplete, and
// download sends none of them.
TEST_F(SattuneCliTest, AFileNotReadCompletelyFailsWithWhatWasNotRead) {
  // A second satellite of the same name is refused; the rest of its record
  // then reads as empty sections.
  std::vector<uint8_t> refused = {1, 0, 0, 0, 2, 0, 0, 0};
  // The same record is appended twice, so both satellites are named "A". The second is refused,
  // and 1 of 2 satellites is reported as not read.
  for (int copy = 0; copy < 2; ++copy) {
    refused.insert(refused.end(), {1, 0, 0, 0, 'A'});
    refused.insert(refused.end(), 31, 0);
  }
  const std::string incomplete = dir.file("incomplete.tcd");
  testsupport::writeBytes(incomplete, refused);
  for (const char* command : {"show ", "json "}) {
    const CliRun run = Cli(command + incomplete);
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_NE(run.err.find(incomplete + ": a satelite name already exist"), std::string::npos) << run.err;
    // This finds the start of the last line. The search begins at size()-2 to step over the final
    // newline, and +1 moves past the newline it finds. With no earlier newline, rfind gives npos,
    // +1 wraps to 0, and the whole text is taken.
    const std::string lastLine = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
    EXPECT_EQ(lastLine, "sattune-cli: " + incomplete + " was read incompletely; not read: 1 of 2 satellites\n")
        << command;
  }
  // No receiver is started for port 1. The command must fail with "nothing was sent" because the
  // file was read incompletely.
  const CliRun download = Cli("download " + incomplete + " --port 1");
  EXPECT_EQ(download.exitCode, 1);
  EXPECT_NE(download.err.find("nothing was sent"), std::string::npos) << download.err;
}

TEST_F(SattuneCliTest, ADatabaseImageIsNoSettingsFile) {
  const std::string image = dir.file("image.bin");
  // 262144 bytes, all 0xFF, must be taken as a damaged settings file by every command, download
  // included.
  testsupport::writeBytes(image, std::vector<uint8_t>(262144, 0xFF));
  for (const char* command : {"show ", "json ", "download "}) {
    // Only download takes --port, so it alone, picked by its first letter, gets " --port 1".
    const CliRun run = Cli(command + image + (command[0] == 'd' ? " --port 1" : ""));
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_NE(run.err.find(image + " is damaged"), std::string::npos) << command << run.err;
  }
}

TEST_F(SattuneCliTest, ConventionsOfEveryCommand) {
  const std::string sample = WriteSample();
  const auto original = testsupport::readBytes(sample);
  // A name that would clear the screen, and a Latin-1 letter.
  settings::TSatelliteStore hostile;
  hostile.Clear();
  // The show case expects the escape and the \x85 byte printed as the visible text \x1B and \x85,
  // and the é as UTF-8.
  hostile.AddSatellite("Sat\x1B[2J\x85\xE9");
  const std::string hostileFile = dir.file("hostile.tcd");
  hostile.SaveToFile(hostileFile);
  struct Case {
    std::string args;
    int exitCode;
    std::string out;  // a regular expression the whole output matches
    std::string err;  // a part of standard error
  };
  // Usage errors exit with 2, failures at run time with 1 and success with 0. The shell
  // redirections send output to /dev/full, which refuses writes, or read standard input from the
  // sample or /dev/null.
  const Case cases[] = {
      {"lst", 2, "", "sattune-cli: unknown command 'lst'"},
      {"show", 2, "", "FILE is required"},
      {"download " + sample + " --port 0", 2, "", "--port"},
      {"--version", 0, "sattune-cli [0-9]+\\.[0-9]+\\.[0-9]+\n", ""},
      {"show " + sample + " > /dev/full", 1, "", "sattune-cli: standard output: No space left on device"},
      {"json " + sample + " > /dev/full", 1, "", "sattune-cli: standard output: No space left on device"},
      {"new " + sample, 1, "", "sattune-cli: " + sample + ": File exists (--force replaces it)"},
      {"new " + dir.file("empty.tcd"), 0, ".*empty.tcd: settings file of an empty store\n", ""},
      {"new -q " + dir.file("quiet.tcd"), 0, "", ""},
      {"upload --help", 0, ".*--quiet.*", ""},
      {"new -", 2, "", "OUT: a settings file is written to a file, not to standard output"},
      {"upload - --port 1", 2, "", "OUT: a settings file is written to a file, not to standard output"},
      {"show - < " + sample, 0, "Settings file standard input .*\"Astra 19.2E\".*", ""},
      {"json - < " + sample, 0, "\\{\n  \"header\": 1,.*\"Astra 19.2E\".*", ""},
      {"json - < /dev/null", 1, ".*", "sattune-cli: File standard input is damaged"},
      {"download - --port 1 < /dev/null", 1, "", "nothing was sent: standard input was not read completely"},
      {"show " + hostileFile, 0, ".*  0: \"Sat\\\\x1B\\[2J\\\\x85\xC3\xA9\"\n.*", ""},
  };
  for (const auto& c : cases) {
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.err;
    // MatchesRegex must match the whole output, hence the leading and trailing .* in the patterns.
    // An empty pattern requires empty standard output.
    EXPECT_THAT(run.out, testing::MatchesRegex(c.out)) << c.args;
    // An empty err matches any standard error, so those cases do not check it.
    EXPECT_THAT(run.err, testing::HasSubstr(c.err)) << c.args;
    // No case may change the sample file, not even "new" on the sample's own path without --force.
    EXPECT_EQ(testsupport::readBytes(sample), original) << c.args;
  }
  const CliRun forced = Cli("new --force " + sample);
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  // 66 bytes is the size of the empty store checked in NewWritesTheFileOfAnEmptyStore.
  EXPECT_EQ(testsupport::readBytes(sample).size(), 66u) << "replaced by the empty store";
}

}  // namespace
