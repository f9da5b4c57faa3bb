// dabra-cli duplicates on a database built through the engine: the groups as
// text and as JSON, and what it says when there are none.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/test_support/test_support.h"
#include "db_engine/database_file.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"

namespace {

// Joins the dabra-cli binary under SUITE_BIN_DIR and args into one command line, with no quoting.
testsupport::CommandRun cli(const std::string& args) {
  return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/dabra-cli " + args);
}

// Satellite "Caf\xE9 Sat" with one transponder: TV slots 0..2, radio slot 3.
// Slots 0 and 2 are one service; slot 3 has slot 0's name in the radio list.
std::string duplicatesDatabase(const std::string& path) {
  // The state is reset and blanked so that only the satellite, transponder and four channels below
  // are saved.
  vrx::resetEngineState();
  vrx::test::blankDatabase();
  vrx::VRX_AppendSatellite(192, "Caf\xE9 Sat");
  vrx::VRX_SetSatelliteLnb(0, 9750, 10600, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1);
  const int32_t tp = vrx::VRX_AddTransponder({0, 11000000, 1, 27500, 0});
  vrx::VRX_AddChannel(0, tp, "Caf\xE9 TV", 100, 101, 100, 1, 1, 0, 0, "", 1);
  vrx::VRX_AddChannel(0, tp, "News", 110, 111, 110, 1, 2, 0, 0, "", 1);
  vrx::VRX_AddChannel(0, tp, "News 2", 120, 121, 120, 1, 3, 0, 0, "", 1);
  // The radio channel repeats slot 0's name on the same satellite, which forms group 2.
  vrx::VRX_AddChannel(0, tp, "Caf\xE9 TV", 0, 201, 201, 0, 4, 0, 0, "", 1);
  // Added with another service id, since an add merges one it knows.
  vrx::setField(vrx::state().channel(2), vrx::ch_rec::serviceId, 1);
  vrx::DatabaseFile document;
  EXPECT_TRUE(document.save(path).ok);
  return path;
}

TEST(DabraCliDuplicates, GroupsAsTextAndAsJson) {
  testsupport::TempDir dir;
  const std::string db = duplicatesDatabase(dir.file("dup.bin"));
  const std::string none = dir.file("none.bin");
  // A new database has no channels, so it gives no duplicate groups.
  ASSERT_EQ(cli("new " + none).exitCode, 0);
  const struct {
    std::string args;
    std::string out;
  } cases[] = {
      {"duplicates " + db,
       "Group 1: same transponder and service id\n"
       "  slot 0, TV 1: \"Caf\u00E9 TV\" on \"Caf\u00E9 Sat\"\n"
       "  slot 2, TV 3: \"News 2\" on \"Caf\u00E9 Sat\"\n"
       "Group 2: same name on one satellite\n"
       "  slot 0, TV 1: \"Caf\u00E9 TV\" on \"Caf\u00E9 Sat\"\n"
       "  slot 3, Radio 1: \"Caf\u00E9 TV\" on \"Caf\u00E9 Sat\"\n"},
      {"duplicates " + none, "No duplicate channels.\n"},
      {"duplicates --json " + none, "[]\n"},
      {"duplicates --json - < " + none, "[]\n"},
  };
  for (const auto& c : cases) {
    const auto run = cli(c.args);
    EXPECT_EQ(run.exitCode, 0) << c.args << "\n" << run.err;
    EXPECT_EQ(run.out, c.out) << c.args;
    EXPECT_EQ(run.err, "") << c.args;
  }

  const auto json = cli("duplicates --json " + db);
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // Builds the expected object for one channel; every channel here is on the same satellite.
  const auto channel = [](int slot, int number, const char* name) {
    return nlohmann::json{{"slot", slot}, {"number", number}, {"name", name}, {"satellite", "Caf\u00E9 Sat"}};
  };
  // Comparing parsed JSON ignores key order, so the find checks that follow test the order of the
  // keys in the text.
  EXPECT_EQ(nlohmann::json::parse(json.out),
            (nlohmann::json{
                {{"reason", "same transponder and service id"},
                 {"channels", {channel(0, 1, "Caf\u00E9 TV"), channel(2, 3, "News 2")}}},
                {{"reason", "same name on one satellite"},
                 {"channels", {channel(0, 1, "Caf\u00E9 TV"), channel(3, 1, "Caf\u00E9 TV")}}},
            }));
  // Keys in the order the groups are described in.
  EXPECT_LT(json.out.find("\"reason\""), json.out.find("\"channels\""));
  EXPECT_LT(json.out.find("\"slot\""), json.out.find("\"satellite\""));
}

TEST(DabraCliDuplicates, AFileThatCannotBeReadFailsAsElsewhere) {
  testsupport::TempDir dir;
  // The plain and the JSON form fail the same way: exit 1, nothing on standard output, one line
  // naming the file and the system's reason.
  for (const char* options : {"", "--json "}) {
    const auto run = cli(std::string("duplicates ") + options + dir.file("absent.bin"));
    EXPECT_EQ(run.exitCode, 1) << options;
    EXPECT_EQ(run.out, "") << options;
    EXPECT_EQ(run.err, "dabra-cli: cannot open " + dir.file("absent.bin") + ": No such file or directory\n") << options;
  }
  const auto help = cli("duplicates --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--json"), std::string::npos);
}

}  // namespace
