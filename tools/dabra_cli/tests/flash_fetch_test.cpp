// dabra-cli flash and fetch against the simulated boot loader.
#include <gmock/gmock.h>

#include <filesystem>

#include "loader/tests/loader_fixture.h"

namespace loader::test {
namespace {

using ::testing::HasSubstr;

class LoaderCliTest : public LoaderFixture {
 protected:
  // Runs dabra-cli with COM3 pointing at the simulator.
  testsupport::CommandRun cli(const std::string& args) {
    return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/dabra-cli " + args);
  }
};

TEST_F(LoaderCliTest, DatabaseImageGoesToTheReceiverAndComesBackIntact) {
  const auto made = cli("new " + dir.file("db.bin"));
  ASSERT_EQ(made.exitCode, 0) << made.err;

  startSim({"--store", dir.file("stored.bin")});
  const auto flash = cli("flash " + dir.file("db.bin") + " --port 3 --speed 57600 --timeout 10");
  ASSERT_EQ(flash.exitCode, 0) << flash.err;
  EXPECT_THAT(flash.err, HasSubstr("Communicating with IRD\nTransferring Data\n"));
  EXPECT_EQ(sim->linesStartingWith("speed ")[0], "speed 57600");

  startSim({"--image", dir.file("stored.bin")});
  const auto fetch = cli("fetch " + dir.file("back.bin") + " --port 3 --timeout 10");
  ASSERT_EQ(fetch.exitCode, 0) << fetch.err;
  EXPECT_THAT(fetch.out, HasSubstr("back.bin: database image of 262144 bytes"));
  EXPECT_EQ(testsupport::readBytes(dir.file("back.bin")), testsupport::readBytes(dir.file("db.bin")));
}

TEST_F(LoaderCliTest, ReceiverErrorsAndSilenceEndTheCommandWithAnError) {
  testsupport::writeBytes(dir.file("sw.bin"), patternBytes(70000));

  startSim({"--fail", "26", "--fail-after", "3"});
  const auto failed = cli("flash " + dir.file("sw.bin") + " --software --port 3 --timeout 10");
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_THAT(failed.err, HasSubstr("Check Sum Error 1 (receiver reply 26)"));

  startSim({"--silent-after", "2"});
  const auto silent = cli("fetch " + dir.file("never.bin") + " --port 3 --timeout 1");
  EXPECT_EQ(silent.exitCode, 1);
  EXPECT_THAT(silent.err, HasSubstr("no answer from the receiver on COM3"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr("never"))) << "no partial file";
}

}  // namespace
}  // namespace loader::test
