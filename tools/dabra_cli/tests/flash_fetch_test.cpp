// dabra-cli flash and fetch against the simulated boot loader.
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/serial_port.h"

#include "loader/test_support/loader_fixture.h"

namespace loader::test {
namespace {

using ::testing::HasSubstr;

// Each test runs dabra-cli as its own process through cli, against a simulator started by the
// fixture's startSim with rxsim bootloader options; sim exposes that simulator's log lines and
// terminal path.
class LoaderCliTest : public LoaderFixture {
 protected:
  // Runs dabra-cli with COM3 pointing at the simulator.
  testsupport::CommandRun cli(const std::string& args) {
    // The arguments are joined onto one command string, so each path from dir.file is passed
    // unquoted.
    return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/dabra-cli " + args);
  }
};

// A round trip through two simulators: the first stores what flash sends into stored.bin, the
// second serves stored.bin back. Comparing back.bin with db.bin byte for byte shows that nothing
// changed in either direction.
TEST_F(LoaderCliTest, DatabaseImageGoesToTheReceiverAndComesBackIntact) {
  const auto made = cli("new " + dir.file("db.bin"));
  ASSERT_EQ(made.exitCode, 0) << made.err;

  startSim({"--store", dir.file("stored.bin")});
  const auto flash = cli("flash " + dir.file("db.bin") + " --port 3 --speed 57600 --timeout 10");
  ASSERT_EQ(flash.exitCode, 0) << flash.err;
  EXPECT_THAT(flash.err, HasSubstr("Communicating with IRD\nTransferring Data\n"));
  EXPECT_THAT(flash.err, HasSubstr("db.bin: sending as database image\n"));
  // The simulator logs each speed it switches to, so the first such line shows that --speed 57600
  // reached the loader rather than its own 9600.
  EXPECT_EQ(sim->linesStartingWith("speed ")[0], "speed 57600");

  // A fresh simulator serves the file that the flash left behind, so the fetch reads back exactly
  // what was stored.
  startSim({"--image", dir.file("stored.bin")});
  const auto fetch = cli("fetch " + dir.file("back.bin") + " --port 3 --timeout 10");
  ASSERT_EQ(fetch.exitCode, 0) << fetch.err;
  EXPECT_THAT(fetch.out, HasSubstr("back.bin: database image of 262144 bytes"));
  EXPECT_EQ(testsupport::readBytes(dir.file("back.bin")), testsupport::readBytes(dir.file("db.bin")));

  // --quiet: the file, and not a word on either stream.
  startSim({"--image", dir.file("stored.bin")});
  const auto quiet = cli("fetch " + dir.file("quiet") + " --quiet --port 3 --timeout 10");
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(testsupport::readBytes(dir.file("quiet.bin")), testsupport::readBytes(dir.file("db.bin")));
}

// With COM3 unset, a command that fell back to the COM3 mapping could not reach the simulator, so
// success shows that the device path given to --port was used.
TEST_F(LoaderCliTest, ADevicePathTakesThePlaceOfAComNumber) {
  const auto made = cli("new " + dir.file("db.bin"));
  ASSERT_EQ(made.exitCode, 0) << made.err;
  startSim({"--image", dir.file("db.bin")});
  ::unsetenv("COM3");
  const auto fetch = cli("fetch " + dir.file("back.bin") + " --port " + sim->terminalPath() + " --timeout 10");
  ASSERT_EQ(fetch.exitCode, 0) << fetch.err;
  EXPECT_EQ(testsupport::readBytes(dir.file("back.bin")), testsupport::readBytes(dir.file("db.bin")));
}

// --verify reads the image back through a second exchange with the same
// receiver: a block it stored wrongly fails the command with the offset.
TEST_F(LoaderCliTest, VerifyReadsADatabaseImageBackAndFailsOnADifference) {
  const auto made = cli("new " + dir.file("db.bin"));
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // The same command runs against a simulator that stores correctly and then against one that
  // stores a block wrongly.
  const std::string flash = "flash " + dir.file("db.bin") + " --verify --port 3 --speed 57600 --timeout 10";

  // once=false keeps the simulator serving after the first exchange, because --verify connects a
  // second time to read the image back.
  startSim({}, /*once=*/false);
  const auto clean = cli(flash);
  ASSERT_EQ(clean.exitCode, 0) << clean.err;
  EXPECT_THAT(clean.out, HasSubstr("db.bin: sent to the receiver; verified: the image read back from the receiver "
                                   "matches the file\n"));
  // The order shows the read-back: the transfer, then Verifying, then a new connection
  // ("Communicating with IRD"), then the comparison.
  EXPECT_THAT(clean.err, HasSubstr("Transferring Data\nVerifying\nCommunicating with IRD\nVerifying\n"));
  // Exactly one upload means one read-back per verify.
  EXPECT_EQ(sim->linesStartingWith("upload finished").size(), 1u);

  // With 512-byte blocks, block 9 spans file offsets 0x1200 to 0x13FF, so the reported 0x1300 lies
  // inside the block that was stored with a changed byte.
  startSim({"--corrupt-stored-block", "9"}, /*once=*/false);
  const auto damaged = cli(flash);
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_THAT(damaged.err, HasSubstr("db.bin: verify failed at offset 0x1300 (file offset)\n"));
  // A failed verify replaces the success line instead of following it.
  EXPECT_THAT(damaged.out, ::testing::Not(HasSubstr("sent to the receiver")));

  // Software cannot be read back: said, and the flash alone decides.
  testsupport::writeBytes(dir.file("sw.img"), patternBytes(70000));
  startSim({}, /*once=*/false);
  const auto software = cli("flash " + dir.file("sw.img") + " --software --verify --port 3 --timeout 10");
  ASSERT_EQ(software.exitCode, 0) << software.err;
  EXPECT_THAT(software.err,
              HasSubstr("sw.img: not verified: receiver software cannot be read back from the receiver\n"));
  EXPECT_THAT(software.out, HasSubstr("sw.img: sent to the receiver\n"));
  // No "start upload" in the simulator's log shows that --verify asked for no read-back of
  // software.
  EXPECT_TRUE(sim->linesStartingWith("start upload").empty());
}

TEST_F(LoaderCliTest, ReceiverErrorsAndSilenceEndTheCommandWithAnError) {
  testsupport::writeBytes(dir.file("sw.bin"), patternBytes(70000));

  // The simulator takes 3 blocks and then answers 26, which the command words as "Check Sum Error
  // 1" and still quotes as a number.
  startSim({"--fail", "26", "--fail-after", "3"});
  const auto failed = cli("flash " + dir.file("sw.bin") + " --software --port 3 --timeout 10");
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_THAT(failed.err, HasSubstr("Check Sum Error 1 (receiver reply 26)"));

  // The simulator goes quiet after 2 chunks, and --timeout 1 keeps the wait short.
  startSim({"--silent-after", "2"});
  const auto silent = cli("fetch " + dir.file("never.bin") + " --port 3 --timeout 1");
  EXPECT_EQ(silent.exitCode, 1);
  EXPECT_THAT(silent.err, HasSubstr("no answer from the receiver on COM3"));
  // No name containing "never" may remain in the folder, not even a temporary file, so an
  // incomplete fetch leaves nothing behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr("never"))) << "no partial file";
}

// A boot loader that says Done before the transfer is complete: the
// command fails, says how far it got, and writes nothing.
TEST_F(LoaderCliTest, ADoneBeforeTheEndIsNeverReportedAsSuccess) {
  // With 0, Done answers the reboot line itself, so no byte of the image has arrived.
  startSim({"--done-early", "0"});
  const auto fresh = cli("fetch " + dir.file("old.bin") + " --port 3 --timeout 10");
  EXPECT_EQ(fresh.exitCode, 1);
  EXPECT_THAT(fresh.err, HasSubstr("old.bin: Receiver Ended Early: only 0 of 262144 bytes arrived; the file "
                                   "was left as it was (receiver reply 20)"));
  EXPECT_THAT(fresh.out, ::testing::Not(HasSubstr("received")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("old.bin"))) << "a new name gets no file";

  testsupport::writeText(dir.file("kept.bin"), "previous content");
  // Done after 3 upload chunks of 512 bytes is 1536 bytes, the number in the message. The older
  // kept.bin must keep its content.
  startSim({"--done-early", "3"});
  const auto kept = cli("fetch " + dir.file("kept.bin") + " --port 3 --timeout 10");
  EXPECT_EQ(kept.exitCode, 1);
  EXPECT_THAT(kept.err, HasSubstr("only 1536 of 262144 bytes arrived"));
  const auto content = testsupport::readBytes(dir.file("kept.bin"));
  EXPECT_EQ(std::string(content.begin(), content.end()), "previous content");

  testsupport::writeBytes(dir.file("sw.img"), patternBytes(66000));
  // 66000 bytes are 128 full 512-byte blocks and one of 464, which gives 129 blocks. Done after 3
  // of them fails the flash.
  startSim({"--done-early", "3"});
  const auto flash = cli("flash " + dir.file("sw.img") + " --software --port 3 --timeout 10");
  EXPECT_EQ(flash.exitCode, 1);
  EXPECT_THAT(flash.err, HasSubstr("sw.img: Receiver Ended Early: 3 of 129 blocks sent (receiver reply 20)"));
  EXPECT_THAT(flash.out, ::testing::Not(HasSubstr("sent to the receiver")));
}

// Each file is refused from its size, name or options alone, before anything is sent.
TEST_F(LoaderCliTest, FlashSendsOnlyFilesOfAKindItCanTell) {
  struct Case {
    const char* name;
    size_t size;
    const char* options;
    const char* error;
  };
  // The sizes sit around the 262144-byte image size: half of it, one byte over it, and exactly
  // that size offered as software. A .tcd file is refused with or without --software.
  const Case cases[] = {
      {"t.bin", 131072, "", "t.bin: a database image is 262144 bytes; "},
      {"db.BIN", 262145, "", "has 262145"},
      {"settings.tcd", 70000, "", "settings file (.tcd)"},
      {"settings.tcd", 70000, "--software", "settings file (.tcd)"},
      {"random.img", 70000, "", "give --software"},
      {"image.img", 262144, "--software", "does not take a file of 262144 bytes as receiver software"},
      {"tiny.img", 100, "--software", "does not take a file of 100 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.options);
    testsupport::writeBytes(dir.file(c.name), patternBytes(c.size));
    // Nothing listens on COM3: a refused file never reaches the port.
    ::setenv("COM3", dir.file("no-port").c_str(), 1);
    const auto run = cli("flash " + dir.file(c.name) + " " + c.options + " --port 3 --timeout 1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr(c.error));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("sending as")));
  }
}

TEST_F(LoaderCliTest, AReplyTheLoaderDoesNotKnowEndsTheTransferAtOnce) {
  testsupport::writeBytes(dir.file("sw.img"), patternBytes(70000));
  // 5 is not among the codes that rxsim's --fail help lists as known to the loader, and it comes
  // after 2 blocks.
  startSim({"--fail", "5", "--fail-after", "2"});
  // Waiting out the timeout would end with "no answer" instead.
  const auto run = cli("flash " + dir.file("sw.img") + " --software --port 3 --timeout 20");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("sw.img: sending as receiver software\n"));
  // Matching this message rather than "no answer" shows that the unknown reply, not the 20-second
  // timeout, ended the run.
  EXPECT_THAT(run.err, HasSubstr("sw.img: unexpected reply 5 from the receiver"));
}

// Only a bare pseudo-terminal is used, with no simulator. Port 200 is mapped through the COM200
// variable, and the test reads the far side itself.
TEST_F(LoaderCliTest, ARawListIsWrittenToAnyCOMnAndSaidToBeUnacknowledged) {
  platform::PseudoTerminal pty;
  ASSERT_TRUE(platform::openPseudoTerminal(pty));
  ::setenv("COM200", pty.slavePath.c_str(), 1);
  const auto list = patternBytes(300, 4);
  testsupport::writeBytes(dir.file("channels.sdx"), list);
  const auto run = cli("flash " + dir.file("channels.sdx") + " --port 200 --timeout 5");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("channels.sdx: sending as SatCoDx list"));
  EXPECT_THAT(run.out,
              HasSubstr("channels.sdx: written to the port (the receiver does not acknowledge SatCoDx lists)"));
  std::vector<uint8_t> got(list.size());
  size_t have = 0;
  // Reads with no wait until nothing more is pending. The command has already ended, so every byte
  // it wrote should already be buffered.
  while (have < got.size()) {
    const auto r = pty.master.read(std::span(got.data() + have, got.size() - have), 0ms);
    if (r.status != platform::SerialPort::Wait::Readable) break;
    have += r.count;
  }
  // Shrinking to the count actually read makes a short delivery show up as a mismatch rather than
  // as trailing zeros.
  got.resize(have);
  EXPECT_EQ(got, list);
}

// 1 MiB is written to a pseudo-terminal that nobody drains, so the writes stall. --timeout 1 must
// end them with an error that names COM3 and its device.
TEST_F(LoaderCliTest, APortNobodyReadsEndsARawListWithinTheTimeout) {
  platform::PseudoTerminal pty;  // its far side never reads
  ASSERT_TRUE(platform::openPseudoTerminal(pty));
  ::setenv("COM3", pty.slavePath.c_str(), 1);
  testsupport::writeBytes(dir.file("big.sdx"), patternBytes(1 << 20));
  const auto run = cli("flash " + dir.file("big.sdx") + " --port 3 --timeout 1");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("dabra-cli: COM3 (" + pty.slavePath + "): "));
  EXPECT_THAT(run.out, ::testing::Not(HasSubstr("written to the port")));
}

// The simulator starts over after 3 chunks. Equality with the image shows that the chunks from the
// first attempt were dropped rather than kept in front of the new ones.
TEST_F(LoaderCliTest, AFetchThatStartsOverStoresOnlyTheNewImage) {
  const auto image = patternBytes(262144, 11);
  testsupport::writeBytes(dir.file("receiver.img"), image);
  startSim({"--image", dir.file("receiver.img"), "--restart-after", "3"});
  const auto fetch = cli("fetch " + dir.file("back.bin") + " --port 3 --timeout 10");
  ASSERT_EQ(fetch.exitCode, 0) << fetch.err;
  EXPECT_EQ(testsupport::readBytes(dir.file("back.bin")), image);
}

}  // namespace
}  // namespace loader::test
