// Every sattune-cli command that writes a settings file, with its save made
// to fail at each step: the command fails naming the file and the system's
// reason, claims nothing was written, and the previous file stays as it was
// with no temporary file beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/test_support/failing_writes.h"
#include "common/test_support/rxsim_process.h"
#include "common/test_support/test_support.h"
#include "settings_store/satellite_store.h"

namespace {

using testing::HasSubstr;
using testsupport::TempDir;

class SattuneFailedSaveTest : public testing::Test {
 protected:
  // A previous file that differs from anything the commands write.
  std::string writePrevious() {
    settings::TSatelliteStore store;
    store.Clear();
    store.AddTransponder(store.AddSatellite("Previous"))->Frequency = 11000;
    store.SaveToFile(target);
    return target;
  }

  TempDir dir;    // the receiver's settings and the simulator's log
  TempDir saves;  // where every save fails
  const std::string target = saves.file("kept.tcd");
};

TEST_F(SattuneFailedSaveTest, AFailedSaveKeepsThePreviousFileAndSaysWhy) {
  // What the simulated receiver holds: one satellite with one channel.
  settings::TSatelliteStore sent;
  sent.Clear();
  sent.AddChannel("Sent", sent.AddTransponder(sent.AddSatellite("Receiver")));
  sent.SaveToFile(dir.file("receiver.tcd"));

  struct Command {
    const char* name;
    std::string args;
    bool needsReceiver;
    size_t bytes;  // of the file it writes: a write fault past them is never reached
  };
  const Command commands[] = {
      {"new", "new --force " + target, false, 66},
      {"upload", "upload " + target + " --port 3", true, testsupport::readBytes(dir.file("receiver.tcd")).size()},
  };

  for (const Command& command : commands) {
    for (const auto& fault : testsupport::saveFaults()) {
      if (fault.step == testsupport::FailingWrites::Step::Write && fault.afterBytes >= command.bytes) continue;
      SCOPED_TRACE(std::string(command.name) + ", failing " + fault.what);
      const auto previous = testsupport::readBytes(writePrevious());
      const auto entries = testsupport::folderEntries(saves.path());
      std::unique_ptr<testsupport::RxsimProcess> receiver;
      std::string port;
      if (command.needsReceiver) {
        receiver = std::make_unique<testsupport::RxsimProcess>(
            "link", std::vector<std::string>{"--load", dir.file("receiver.tcd")});
        ASSERT_FALSE(receiver->path().empty()) << "rxsim did not start";
        port = "COM3='" + receiver->path() + "' ";
      }
      const auto run = testsupport::runCommand(port + testsupport::failingWritesPrefix(fault, saves.path()) +
                                               SUITE_BIN_DIR + "/sattune-cli " + command.args);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.out, "") << "no line claims the file was written";
      EXPECT_THAT(run.err, HasSubstr(target));
      EXPECT_THAT(run.err, HasSubstr(testsupport::FailingWrites::reasonFor(fault.step)));
      EXPECT_EQ(testsupport::readBytes(target), previous);
      EXPECT_EQ(testsupport::folderEntries(saves.path()), entries);
    }
  }
}

}  // namespace
