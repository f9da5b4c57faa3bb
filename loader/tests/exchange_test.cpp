// Whole exchanges between the loader and the simulated boot loader over a
// pseudo-terminal: downloads of software and database images, repeats,
// uploads and the receiver's error codes.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "loader/test_support/loader_fixture.h"

namespace loader::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Mode = CLoaderController::Mode;

// 128 full blocks and a short one.
constexpr size_t kSoftwareSize = 128 * 512 + 464;

// A software file whose first 16 bytes, descrambled, read `model`.
std::vector<uint8_t> softwareFile(size_t size, const std::string& model, uint32_t seed = 7) {
  auto content = patternBytes(size, seed);
  for (size_t i = 0; i < 16; ++i) {
    const uint8_t plain = i < model.size() ? uint8_t(model[i]) : 0;
    content[i] = plain ^ CLoaderLink::kModelKey[i];
  }
  return content;
}

TEST_F(LoaderFixture, SoftwareDownloadGoesOutInBlocksOf512AndAShortLastBlock) {
  startSim({"--store", dir.file("received.bin")});
  openLoader();
  const auto content = softwareFile(kSoftwareSize, "RX-4000 MODEL A");
  ASSERT_EQ(download(content, "software.bin"), "Done");

  EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), content);
  const auto start = sim->linesStartingWith("start ");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0], "start download kind 96 total 66000 offset 0x0 model RX-4000 MODEL A");
  EXPECT_EQ(sim->linesStartingWith("speed ")[0], "speed 115200");

  const auto blocks = sim->linesStartingWith("block ");
  ASSERT_EQ(blocks.size(), 129u);
  for (size_t i = 0; i < 128; ++i) EXPECT_THAT(blocks[i], HasSubstr(" size 512")) << i;
  EXPECT_EQ(blocks[128], "block 128 number 128 size 464");

  // The bar starts empty with the file chosen. 90 x 512 / 66000 rounds
  // down: the progress shown before the second block is still 0. The
  // receiver's flash steps then take it to 100.
  ASSERT_GE(window.progress.size(), 132u);
  const std::vector<int> blockSteps(window.progress.begin() + 1, window.progress.end());
  EXPECT_EQ(blockSteps[0], 0);
  EXPECT_EQ(blockSteps[1], 0);
  EXPECT_EQ(blockSteps[128], 90 * 128 * 512 / 66000);
  EXPECT_EQ(window.progress.back(), 100);

  EXPECT_THAT(window.statuses, ElementsAre(" Ready", "software.bin", "Turn on the STB", "Communicating with IRD",
                                           "Transferring Data", "Done"));
  EXPECT_EQ(loader->link().baudRate(), 9600u) << "the speed goes back after the transfer";
  EXPECT_FALSE(loader->finished());
  EXPECT_EQ(profile.getString("Dabra", "Folder", ""), dir.path());
}

TEST_F(LoaderFixture, BlockNumbersRunModulo255WithTheCounterWrappingAt256) {
  startSim({"--store", dir.file("received.bin")});
  openLoader();
  const auto content = softwareFile(300 * 512, "WRAP");
  ASSERT_EQ(download(content), "Done");
  EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), content);

  const auto blocks = sim->linesStartingWith("block ");
  ASSERT_EQ(blocks.size(), 300u);
  EXPECT_EQ(blocks[254], "block 254 number 254 size 512");
  EXPECT_EQ(blocks[255], "block 255 number 0 size 512");
  EXPECT_EQ(blocks[256], "block 256 number 0 size 512");
  EXPECT_EQ(blocks[257], "block 257 number 1 size 512");
}

TEST_F(LoaderFixture, DatabaseImageIsSentWholeAndAShortOnePaddedWithErasedFlash) {
  struct Case {
    size_t fileSize;
  };
  // A full image, and the shortest file still taken as one (0x30400 bytes).
  for (const Case c : {Case{262144}, Case{0x30400}}) {
    SCOPED_TRACE(c.fileSize);
    resetWindow();
    startSim({"--store", dir.file("received.bin")});
    openLoader();
    const auto content = patternBytes(c.fileSize, 3);
    ASSERT_EQ(download(content, "image.bin"), "Done");
    EXPECT_EQ(sim->linesStartingWith("start ")[0], "start download kind 80 total 262144 offset 0x190000 model ");

    auto expected = content;
    expected.resize(262144, 0xFF);
    EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), expected);
    EXPECT_EQ(sim->linesStartingWith("block ").size(), 512u);
    loader.reset();
  }
}

TEST_F(LoaderFixture, RepeatedBlocksCarryTheCounterAndTheWholeBlock) {
  struct Case {
    const char* option;
    const char* block;
    const char* expectedRepeat;
  };
  // After block 1 the counter is 2. Block 127 is followed by a short last
  // block, and block 128 is the last one, sent after the file has closed.
  const Case cases[] = {
      {"--repeat-after", "1", "repeat of block 1 number 2 size 512"},
      {"--corrupt-block", "127", "repeat of block 127 number 128 size 512"},
      {"--corrupt-block", "128", "repeat of block 128 number 129 size 464"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.block);
    resetWindow();
    startSim({c.option, c.block, "--store", dir.file("received.bin"), "--timeout", "3"});
    openLoader();
    const auto content = softwareFile(kSoftwareSize, "REPEAT");
    ASSERT_EQ(download(content), "Done");
    EXPECT_THAT(sim->linesStartingWith("repeat of"), ElementsAre(c.expectedRepeat));
    EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), content);
    loader.reset();
  }
}

TEST_F(LoaderFixture, UploadBringsTheReceiversImageIntoTheChosenFile) {
  const auto image = patternBytes(262144, 11);
  testsupport::writeBytes(dir.file("receiver.img"), image);
  startSim({"--image", dir.file("receiver.img")});
  openLoader(Mode::Upload);
  prompter.queueFile(dir.file("fetched"));  // no extension: ".bin" is added
  loader->UploadCommand();
  ASSERT_EQ(runUntilMessage(), "Done");

  EXPECT_EQ(loader->path(), dir.file("fetched.bin"));
  EXPECT_EQ(testsupport::readBytes(dir.file("fetched.bin")), image);
  EXPECT_EQ(window.progress.back(), 100);
  EXPECT_FALSE(loader->uploadFileOpen());
  EXPECT_FALSE(loader->uploadDataPhase());
  // Nothing but the image, the simulator's files and the log is left behind.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 3u);
}

TEST_F(LoaderFixture, UploadThatEndsEarlyLeavesTheOldFileAlone) {
  testsupport::writeText(dir.file("fetched.bin"), "previous content");
  startSim({"--fail", "54", "--fail-after", "10"});
  openLoader(Mode::Upload);
  prompter.queueFile(dir.file("fetched.bin"));
  loader->UploadCommand();
  ASSERT_EQ(runUntilMessage(), "Data Communication Error");

  const auto kept = testsupport::readBytes(dir.file("fetched.bin"));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous content");
  EXPECT_FALSE(loader->uploadFileOpen());
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2u) << "no temporary file may stay behind";
}

TEST_F(LoaderFixture, EachErrorCodeShowsItsMessageAndMostEndTheTransfer) {
  struct Case {
    int code;
    const char* message;
    bool endsTransfer;  // closes the file and goes back to 9600
  };
  const Case cases[] = {
      {26, "Check Sum Error 1", true},  {42, "Check Sum Error 2", true}, {54, "Data Communication Error", true},
      {51, "Communication Error", true}, {96, "Communication Error", true}, {65, "Communication Error", false},
      {81, "Invalid S/W", true},         {112, "Different Model", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    resetWindow();
    startSim({"--fail", std::to_string(c.code), "--fail-after", "2"});
    openLoader();
    ASSERT_EQ(download(softwareFile(65536, "ERR")), c.message);
    EXPECT_EQ(loader->lastReply(), c.code);
    // An end leaves the status line saying it; a warning leaves the
    // transfer, and what the window shows of it, going on.
    EXPECT_EQ(window.status(), c.endsTransfer ? c.message : "Transferring Data");
    EXPECT_EQ(loader->downloadFileOpen(), !c.endsTransfer);
    EXPECT_EQ(loader->link().baudRate(), c.endsTransfer ? 9600u : 115200u);
    EXPECT_TRUE(loader->link().IsConnected());
    loader.reset();
  }
}

// A receiver switched off (or a cable pulled out) in the middle: the line
// goes away, the transfer ends with a message instead of waiting for ever, an
// upload's target keeps its old content, and once the port is chosen again
// the next transfer goes through.
TEST_F(LoaderFixture, AReceiverThatHangsUpEndsTheTransferAndTheNextOneWorks) {
  struct Case {
    Mode mode;
    const char* hangupAfter;  // blocks or chunks taken before the line closes
  };
  const Case cases[] = {{Mode::Download, "0"}, {Mode::Download, "3"}, {Mode::Upload, "5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode == Mode::Upload ? "upload" : "download") + " after " + c.hangupAfter);
    resetWindow();
    testsupport::writeText(dir.file("fetched.bin"), "previous content");
    startSim({"--hangup-after", c.hangupAfter});
    openLoader(c.mode);
    if (c.mode == Mode::Upload) {
      prompter.queueFile(dir.file("fetched.bin"));
      loader->UploadCommand();
      ASSERT_EQ(runUntilHeadline(), "Receiver Hung Up");
    } else {
      ASSERT_EQ(firstLine(download(softwareFile(65536, "HANGUP"))), "Receiver Hung Up");
    }
    EXPECT_THAT(sim->linesStartingWith("hung up"), ElementsAre("hung up"));
    EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Error);
    ASSERT_TRUE(loader->outcome());
    EXPECT_EQ(loader->outcome()->end, TransferEnd::HungUp);
    EXPECT_EQ(loader->outcome()->failure.kind, common::ErrorKind::HungUp);
    EXPECT_EQ(window.status(), " Not Connected");
    EXPECT_FALSE(loader->downloadFileOpen());
    EXPECT_FALSE(loader->uploadFileOpen());
    EXPECT_FALSE(loader->finished());
    EXPECT_FALSE(loader->link().IsConnected());
    const auto kept = testsupport::readBytes(dir.file("fetched.bin"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous content");

    startSim({"--store", dir.file("received.bin")});
    loader->ChangePort(kPort);
    EXPECT_EQ(window.status(), " Ready");
    const auto content = softwareFile(65536, "AFTER", 3);
    ASSERT_EQ(download(content), "Done");
    EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), content);
    loader.reset();
  }
}

TEST_F(LoaderFixture, SlowerChosenSpeedIsAnnouncedAndSpeedZeroNeedsNoSwitch) {
  for (int index : {0, 2}) {
    SCOPED_TRACE(index);
    resetWindow();
    startSim({});
    openLoader();
    loader->SetSpeedIndex(index);
    ASSERT_EQ(download(softwareFile(65536, "SPEED")), "Done");
    EXPECT_EQ(sim->linesStartingWith("speed ")[0], "speed " + std::to_string(loader::kSpeeds[size_t(index)]));
    EXPECT_EQ(loader->link().baudRate(), 9600u);
    loader.reset();
  }
}

TEST_F(LoaderFixture, ADownloadThatStartsOverSendsTheFileFromItsFirstByteAgain) {
  struct Case {
    const char* name;
    size_t size;
    const char* restartAfter;
  };
  const Case cases[] = {
      {"software.bin", kSoftwareSize, "3"},
      {"image.bin", 262144, "5"},
      {"software.bin", kSoftwareSize, "128"},  // the short last block still to come
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " after " + c.restartAfter);
    resetWindow();
    startSim({"--restart-after", c.restartAfter, "--store", dir.file("received.bin")});
    openLoader();
    const auto content = std::string(c.name) == "image.bin" ? patternBytes(c.size, 3) : softwareFile(c.size, "AGAIN");
    ASSERT_EQ(download(content, c.name), "Done");
    EXPECT_THAT(sim->linesStartingWith("restart "), ElementsAre(std::string("restart after ") + c.restartAfter));
    EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), content);
    EXPECT_EQ(sim->linesStartingWith("start ").size(), 2u);
    EXPECT_EQ(window.progress.back(), 100);
    loader.reset();
  }
}

TEST_F(LoaderFixture, AnUploadThatStartsOverKeepsOnlyTheNewImage) {
  const auto image = patternBytes(262144, 11);
  testsupport::writeBytes(dir.file("receiver.img"), image);
  for (const char* after : {"3", "511"}) {
    SCOPED_TRACE(after);
    resetWindow();
    startSim({"--image", dir.file("receiver.img"), "--restart-after", after});
    openLoader(Mode::Upload);
    prompter.queueFile(dir.file("fetched.bin"));
    loader->UploadCommand();
    ASSERT_EQ(runUntilMessage(), "Done");
    EXPECT_THAT(sim->linesStartingWith("restart "), ElementsAre(std::string("restart after ") + after));
    EXPECT_EQ(testsupport::readBytes(dir.file("fetched.bin")), image);
    EXPECT_EQ(sim->linesStartingWith("sent ").size(), 1u) << "the whole image after the restart was taken";
    loader.reset();
    std::filesystem::remove(dir.file("fetched.bin"));
  }
}

// After every end the window says what happened: the status line, the file
// name field and the bar, whatever the transfer before it left there.
TEST_F(LoaderFixture, EachEndLeavesTheWindowSayingHowItEnded) {
  const auto content = softwareFile(65536, "ENDS");
  startSim({});
  openLoader();
  ASSERT_EQ(download(content, "software.bin"), "Done");
  EXPECT_EQ(window.status(), "Done");
  EXPECT_EQ(window.progress.back(), 100);
  EXPECT_EQ(window.fileName, dir.file("software.bin"));

  testsupport::writeBytes(dir.file("odd.bin"), patternBytes(262145));
  prompter.queueFile(dir.file("odd.bin"));
  loader->DownloadCommand();
  EXPECT_EQ(prompter.messages().back(), "Invalid File\n" + dir.file("odd.bin") +
                                            ": 262145 bytes; a database image has 262144 bytes (or a multiple of "
                                            "1024 from 197632 to 392192)");
  EXPECT_EQ(window.status(), "Invalid File");
  EXPECT_EQ(window.fileName, dir.file("odd.bin"));
  EXPECT_EQ(window.progress.back(), 0);

  // The receiver refuses the file after a good part of it went out.
  startSim({"--fail", "112", "--fail-after", "100"});
  loader->ChangePort(kPort);
  ASSERT_EQ(download(content, "other.bin"), "Different Model");
  EXPECT_EQ(window.status(), "Different Model");
  EXPECT_EQ(window.fileName, dir.file("other.bin"));
  EXPECT_EQ(window.progress.back(), 0);
  EXPECT_GT(*std::max_element(window.progress.begin(), window.progress.end() - 1), 60);
}

// A receiver that goes quiet in the middle (its software hung, the cable
// half out): the transfer ends with a message, an upload's target keeps its
// old content, the port stays open, and the next transfer goes through.
TEST_F(LoaderFixture, AReceiverThatStopsAnsweringEndsTheTransferAndTheNextOneWorks) {
  struct Case {
    Mode mode;
    const char* silentAfter;  // blocks or chunks taken before it goes quiet
  };
  const Case cases[] = {{Mode::Download, "20"}, {Mode::Upload, "5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode == Mode::Upload ? "upload" : "download") + " after " + c.silentAfter);
    resetWindow();
    testsupport::writeText(dir.file("fetched.bin"), "previous content");
    startSim({"--silent-after", c.silentAfter});
    openLoader(c.mode);
    loader->SetSilenceLimit(1s);
    std::string message;
    if (c.mode == Mode::Upload) {
      prompter.queueFile(dir.file("fetched.bin"));
      loader->UploadCommand();
      message = runUntilMessage();
    } else {
      message = download(softwareFile(65536, "SILENT"));
    }
    EXPECT_EQ(message, "The receiver stopped answering\nCOM3 (" + sim->terminalPath() +
                           "): nothing came from the receiver for 1 s");
    EXPECT_THAT(sim->linesStartingWith("silent"), ElementsAre("silent"));
    ASSERT_TRUE(loader->outcome());
    EXPECT_EQ(loader->outcome()->end, TransferEnd::StoppedAnswering);
    EXPECT_EQ(window.status(), " Ready");
    EXPECT_EQ(window.progress.back(), 0);
    EXPECT_FALSE(loader->downloadFileOpen());
    EXPECT_FALSE(loader->uploadFileOpen());
    EXPECT_FALSE(loader->finished());
    EXPECT_TRUE(loader->link().IsConnected());
    EXPECT_EQ(loader->link().baudRate(), 9600u);
    const auto kept = testsupport::readBytes(dir.file("fetched.bin"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous content");

    startSim({"--store", dir.file("received.bin")});
    loader->ChangePort(kPort);
    const auto content = softwareFile(65536, "AFTER", 3);
    ASSERT_EQ(download(content), "Done");
    EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), content);
    loader.reset();
  }
}

// A boot loader that says Done (reply 20) before the transfer is complete:
// right after the reboot line or after a few blocks or chunks. Nothing is
// reported as sent or received, and an upload's target keeps its content.
TEST_F(LoaderFixture, ADoneBeforeTheTransferIsCompleteIsAFailureThatSaysHowFarItGot) {
  struct Case {
    Mode mode;
    const char* after;
    const char* reason;
  };
  // 66000 bytes of software are 129 blocks.
  const Case cases[] = {
      {Mode::Download, "0", "0 of 129 blocks sent"},
      {Mode::Download, "3", "3 of 129 blocks sent"},
      {Mode::Upload, "0", "only 0 of 262144 bytes arrived; the file was left as it was"},
      {Mode::Upload, "3", "only 1536 of 262144 bytes arrived; the file was left as it was"},
  };
  for (const auto& c : cases) {
    const bool upload = c.mode == Mode::Upload;
    SCOPED_TRACE(std::string(upload ? "upload" : "download") + " after " + c.after);
    resetWindow();
    std::filesystem::remove(dir.file("received.bin"));
    testsupport::writeText(dir.file("fetched.bin"), "previous content");
    startSim({"--done-early", c.after, "--store", dir.file("received.bin")});
    openLoader(c.mode);
    std::string message;
    if (upload) {
      prompter.queueFile(dir.file("fetched.bin"));
      loader->UploadCommand();
      message = runUntilMessage();
    } else {
      message = download(softwareFile(kSoftwareSize, "EARLY"), "software.bin");
    }
    const std::string file = dir.file(upload ? "fetched.bin" : "software.bin");
    EXPECT_EQ(message, "Receiver Ended Early\n" + file + ": " + c.reason);
    EXPECT_THAT(sim->linesStartingWith("done early"), ElementsAre(std::string("done early after ") + c.after));
    ASSERT_TRUE(loader->outcome());
    EXPECT_EQ(loader->outcome()->end, TransferEnd::EndedEarly);
    EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Error);
    EXPECT_EQ(window.status(), "Receiver Ended Early");
    EXPECT_EQ(window.progress.back(), 0);
    EXPECT_FALSE(loader->downloadFileOpen());
    EXPECT_FALSE(loader->uploadFileOpen());
    EXPECT_EQ(loader->link().baudRate(), 9600u);
    const auto kept = testsupport::readBytes(dir.file("fetched.bin"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous content");
    EXPECT_FALSE(std::filesystem::exists(dir.file("received.bin"))) << "the receiver kept nothing either";
    loader.reset();
  }
}

}  // namespace
}  // namespace loader::test

namespace loader::test {
namespace {

// The simulated receiver keeps what it was sent, as its flash would, and
// hands it back: a block stored with one byte changed is caught by the
// verify, also in the erased padding behind a short image.
TEST_F(LoaderFixture, AVerifyCatchesABlockTheReceiverStoredWrongly) {
  struct Case {
    size_t fileSize;
    const char* corruptBlock;  // "" for none
    const char* message;
  };
  const Case cases[] = {
      {262144, "", "Done\nverified: the image read back from the receiver matches the file"},
      {262144, "8", "verify failed at offset 0x1100 (file offset)"},
      // 0x30400 bytes of file, then erased flash from block 386 on.
      {0x30400, "400", "verify failed at offset 0x32100 (file offset)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("block ") + c.corruptBlock);
    resetWindow();
    std::vector<std::string> args = {"--store", dir.file("received.bin")};
    if (*c.corruptBlock) args.insert(args.end(), {"--corrupt-stored-block", c.corruptBlock});
    startSim(args, /*once=*/false);
    openLoader();
    loader->SetVerify(true);
    ASSERT_EQ(download(patternBytes(c.fileSize, 21), "image.bin"), c.message);
    EXPECT_EQ(sim->linesStartingWith("start "),
              (std::vector<std::string>{"start download kind 80 total 262144 offset 0x190000 model ",
                                        "start upload kind 80 total 262144 offset 0x190000 model "}));
    EXPECT_EQ(sim->linesStartingWith("stored block ").size(), *c.corruptBlock ? 1u : 0u);
    EXPECT_EQ(window.statuses.back(), *c.corruptBlock ? "Verify Failed" : "Done");
    EXPECT_EQ(loader->link().baudRate(), 9600u);
    loader.reset();
  }
}

}  // namespace
}  // namespace loader::test
