// sattune-cli duplicates: the groups of a settings file as text and as JSON,
// what it says when there are none, and a file it cannot read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/test_support/test_support.h"
#include "settings_store/satellite_store.h"

namespace {

// The command passes through a shell, which is what lets a case below feed a file on standard
// input with "<".
testsupport::CommandRun Cli(const std::string& args) {
  return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/sattune-cli " + args);
}

// "Caf\xE9 Sat" with two transponders. Positions 0 and 2 are one service;
// 1 and 3 have one name; 4 has 0's service id on the other transponder.
std::string WriteDuplicates(const std::string& path) {
  settings::TSatelliteStore store;
  store.Clear();
  settings::TSatelliteItem* sat = store.AddSatellite("Caf\xE9 Sat");
  settings::TTransponderItem* first = store.AddTransponder(sat);
  first->Frequency = 11778;
  settings::TTransponderItem* second = store.AddTransponder(sat);
  second->Frequency = 12188;
  const struct {
    const char* name;
    settings::TTransponderItem* transponder;
    int32_t serviceId;
  } channels[] = {{"Erste", first, 1},
                  {"Caf\xE9", first, 2},
                  {"Erste HD", first, 1},
                  {"Caf\xE9", second, 3},
                  {"Dritte", second, 1}};
  // Positions follow the array order, 0 to 4. Dritte shares service id 1 with Erste, but on the
  // other transponder, so the expected output does not group it with them.
  for (const auto& c : channels) store.AddChannel(c.name, c.transponder)->ServiceId = c.serviceId;
  store.SaveToFile(path);
  return path;
}

TEST(SattuneCliDuplicates, GroupsAsTextAndAsJson) {
  testsupport::TempDir dir;
  const std::string file = WriteDuplicates(dir.file("dup.tcd"));
  const std::string none = dir.file("none.tcd");
  // A freshly made file gives the cases with no duplicate groups.
  ASSERT_EQ(Cli("new " + none).exitCode, 0);
  const struct {
    std::string args;
    std::string out;
  } cases[] = {
      {"duplicates " + file,
       "Group 1: same transponder and service id\n"
       "  position 0, No. 1: \"Erste\" on \"Caf\u00E9 Sat\"\n"
       "  position 2, No. 3: \"Erste HD\" on \"Caf\u00E9 Sat\"\n"
       "Group 2: same name on one satellite\n"
       "  position 1, No. 2: \"Caf\u00E9\" on \"Caf\u00E9 Sat\"\n"
       "  position 3, No. 4: \"Caf\u00E9\" on \"Caf\u00E9 Sat\"\n"},
      {"duplicates " + none, "No duplicate channels.\n"},
      {"duplicates --json " + none, "[]\n"},
      {"duplicates --json - < " + none, "[]\n"},
  };
  // Every case must exit 0 with exactly the expected output and nothing on standard error. "No."
  // is position + 1. With "-", the file is read from standard input.
  for (const auto& c : cases) {
    const auto run = Cli(c.args);
    EXPECT_EQ(run.exitCode, 0) << c.args << "\n" << run.err;
    EXPECT_EQ(run.out, c.out) << c.args;
    EXPECT_EQ(run.err, "") << c.args;
  }

  // The JSON lists the same two groups as the text, in the same order.
  const auto json = Cli("duplicates --json " + file);
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // Builds one expected channel object. For example, position 2 gives number 3.
  const auto channel = [](int position, const char* name) {
    return nlohmann::json{
        {"position", position}, {"number", position + 1}, {"name", name}, {"satellite", "Caf\u00E9 Sat"}};
  };
  // Comparing parsed JSON values means whitespace and key order in the output do not matter.
  EXPECT_EQ(
      nlohmann::json::parse(json.out),
      (nlohmann::json{
          {{"reason", "same transponder and service id"}, {"channels", {channel(0, "Erste"), channel(2, "Erste HD")}}},
          {{"reason", "same name on one satellite"}, {"channels", {channel(1, "Caf\u00E9"), channel(3, "Caf\u00E9")}}},
      }));
}

TEST(SattuneCliDuplicates, AFileThatCannotBeReadFailsAsShowDoes) {
  testsupport::TempDir dir;
  const std::string missing = dir.file("missing.tcd");
  // A missing file gives exit 1, nothing on standard output, and the system's reason in the
  // message.
  const auto run = Cli("duplicates " + missing);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Cannot open file " + missing + ": No such file or directory"), std::string::npos) << run.err;
  // A damaged file: what was read is searched, and the exit code says it was
  // not all.
  auto bytes = testsupport::readBytes(WriteDuplicates(dir.file("dup.tcd")));
  // Cutting the last 30 bytes off the saved file leaves it damaged.
  bytes.resize(bytes.size() - 30);
  testsupport::writeBytes(dir.file("damaged.tcd"), bytes);
  const auto damaged = Cli("duplicates --json " + dir.file("damaged.tcd"));
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_NE(damaged.err.find(dir.file("damaged.tcd") + " is damaged"), std::string::npos) << damaged.err;
  // Even with exit code 1, standard output is still a JSON array.
  EXPECT_TRUE(nlohmann::json::parse(damaged.out).is_array()) << damaged.out;
  EXPECT_EQ(Cli("duplicates --help").exitCode, 0);
}

}  // namespace
