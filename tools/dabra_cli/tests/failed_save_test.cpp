// Every dabra-cli command that writes a file, with its save made to fail at
// each step: the command fails naming the file and the system's reason,
// claims nothing was written, and the previous file stays as it was with no
// temporary file beside it.
#include <gmock/gmock.h>

#include "common/test_support/failing_writes.h"
#include "db_engine/test_support/sdx_test_record.h"
#include "loader/test_support/loader_fixture.h"

namespace loader::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class DabraFailedSaveTest : public LoaderFixture {
 protected:
  testsupport::CommandRun cli(const std::string& args, const std::string& prefix = "") {
    return testsupport::runCommand(prefix + SUITE_BIN_DIR + "/dabra-cli " + args);
  }

  // A database file holding the channels of `list`.
  std::string databaseWith(const std::string& name, const std::string& list) {
    const std::string path = dir.file(name);
    const auto made = cli("new " + path);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    const auto imported = cli("import-sdx " + path + " " + list);
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    return path;
  }

  testsupport::TempDir saves;  // where every save fails
};

TEST_F(DabraFailedSaveTest, AFailedSaveKeepsThePreviousFileAndSaysWhy) {
  // Two channels apart in their name and service id; the second is new to
  // the previous file, so an import into it saves.
  const std::string first = sdxtest::kRealRecord;
  std::string second = first;
  second.replace(43, 4, "ORF2").replace(87, 5, "04912");
  testsupport::writeText(dir.file("one.sdx"), first);
  testsupport::writeText(dir.file("two.sdx"), first + second);
  const std::string source = databaseWith("source.bin", dir.file("two.sdx"));
  const auto previous = testsupport::readBytes(databaseWith("previous.bin", dir.file("one.sdx")));
  const std::string target = saves.file("kept.bin");

  struct Command {
    const char* name;
    std::string args;
    bool needsReceiver;
  };
  const Command commands[] = {
      {"new", "new --force " + target, false},
      {"reset in place", "reset " + target, false},
      {"import-sdx in place", "import-sdx " + target + " " + dir.file("two.sdx"), false},
      {"export-tp", "export-tp " + source + " " + target, false},
      {"export-pid", "export-pid " + source + " " + target, false},
      {"fetch", "fetch " + target + " --port 3 --timeout 10", true},
  };
  for (const Command& command : commands) {
    for (const auto& fault : testsupport::saveFaults()) {
      SCOPED_TRACE(std::string(command.name) + ", failing " + fault.what);
      testsupport::writeBytes(target, previous);
      const auto entries = testsupport::folderEntries(saves.path());
      if (command.needsReceiver) {
        ASSERT_NO_FATAL_FAILURE(startSim({"--image", source}));
      }
      const auto run = cli(command.args, testsupport::failingWritesPrefix(fault, saves.path()));
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_THAT(run.out, Not(HasSubstr(target))) << "no line claims the file was written";
      EXPECT_THAT(run.err, HasSubstr(target));
      EXPECT_THAT(run.err, HasSubstr(testsupport::FailingWrites::reasonFor(fault.step)));
      EXPECT_EQ(testsupport::readBytes(target), previous);
      EXPECT_EQ(testsupport::folderEntries(saves.path()), entries);
    }
  }
}

}  // namespace
}  // namespace loader::test
