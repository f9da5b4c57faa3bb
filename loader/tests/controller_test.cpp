// The loader window's logic with the test itself as the receiver, byte by
// byte, and its tables: file kinds and the stored port choice.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "common/bytes.h"
#include "common/test_support/failing_writes.h"
#include "loader/test_support/loader_fixture.h"
#include "loader/loader_protocol.h"

namespace loader::test {
namespace {

using ::testing::ElementsAre;
using Mode = CLoaderController::Mode;
using loader::FileKind;
using loader::TransferEnd;

// Turns the loader_protocol header for a receiver reply into a vector, so that a test can join it
// to other replies or to data and write everything to the master side at once. The argument
// defaults to 0.
std::vector<uint8_t> reply(uint8_t code, uint8_t argument = 0) {
  const auto h = loader::replyHeader(code, argument);
  return {h.begin(), h.end()};
}

// Appends b to a copy of a. This lets one write put several headers, or a header and its data, on
// the line together, so the loader's reader takes them as one batch.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The test plays the receiver on the far side of a pseudo-terminal.
const std::vector<uint8_t> kReboot = {'\n', 'r', 'e', 'b', 'o', 'o', 't', '\n', 0};

// Each test opens the loader on COM3, which SetUp points at the slave side of a fresh
// pseudo-terminal. The test reads the loader's writes and writes the receiver's replies on the
// master side.
class ScriptedReceiverTest : public LoaderFixture {
 protected:
  void SetUp() override {
    // Without a terminal nothing else can run, so the fatal assertion ends the test before COM3 is
    // set.
    ASSERT_TRUE(platform::openPseudoTerminal(pty));
    ::setenv("COM3", pty.slavePath.c_str(), 1);
  }

  // Sends bytes to the loader and runs its thread until it has answered
  // with `answerSize` bytes; returns them.
  std::vector<uint8_t> send(const std::vector<uint8_t>& bytes, size_t answerSize) {
    // The write is checked without stopping the test; a failed write then shows up as a short
    // answer.
    EXPECT_TRUE(pty.master.write(bytes));
    return answer(answerSize);
  }
  // Runs the window's queue in 2 ms steps until size bytes wait on the master side or 3 s pass,
  // then reads them with a 1 s limit per read. On a timeout it returns what came, so callers catch
  // a missing or short answer by comparing sizes or contents.
  std::vector<uint8_t> answer(size_t size) {
    // The far side sees written bytes a moment later, so look again often.
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (pty.master.bytesAvailable() < size && std::chrono::steady_clock::now() < deadline) queue.runFor(2ms);
    std::vector<uint8_t> out(size);
    size_t got = 0;
    // A read may return fewer bytes than asked, so pieces are collected until size is reached or a
    // read reports anything other than Readable.
    while (got < size) {
      const auto r = pty.master.read(std::span(out.data() + got, size - got), 1s);
      if (r.status != platform::SerialPort::Wait::Readable) break;
      got += r.count;
    }
    // Trimmed to what actually arrived: for example 8 bytes when 520 were expected but no block
    // followed the header.
    out.resize(got);
    return out;
  }
  // Lets the loader handle whatever has arrived.
  void settle() { queue.runFor(50ms); }
  // The start of every transfer: the reboot line, then the receiver's
  // replies 32, 17 and 33, each answered.
  void handshake() {
    // The reboot line is 9 bytes. Each reply then gets an 8-byte command; 33 also gets the 44-byte
    // start block after its header, 52 bytes in all.
    ASSERT_EQ(answer(9), kReboot);
    ASSERT_EQ(send(reply(32), 8).size(), 8u);
    ASSERT_EQ(send(reply(17), 8).size(), 8u);
    ASSERT_EQ(send(reply(33), 8 + 44).size(), 52u);
  }

  // Owns both ends: slavePath is the device name the loader opens, and master is the side on which
  // the test plays the receiver.
  platform::PseudoTerminal pty;
};

TEST_F(ScriptedReceiverTest, DownloadAnswersEveryHeaderOfABatchAndHeadersSplitOverBatches) {
  openLoader();
  // 65536 bytes make 128 blocks of 512, the smallest size the file-kind table takes as software.
  const auto content = patternBytes(65536, 5);
  testsupport::writeBytes(dir.file("sw.bin"), content);
  prompter.queueFile(dir.file("sw.bin"));
  loader->DownloadCommand();
  ASSERT_EQ(answer(9), kReboot);

  // A header that comes in two pieces is answered once it is whole.
  const auto hello = reply(32);
  // Only the first 3 of the 8 header bytes. settle lets the loader take them as a batch of their
  // own, and the following send checks that it answers only once the other 5 arrive.
  ASSERT_TRUE(pty.master.write(std::span(hello.data(), 3)));
  settle();
  const auto speed = send(std::vector<uint8_t>(hello.begin() + 3, hello.end()), 8);
  // Byte 3 of the answer to 32 is 5 in a download and 0 in an upload; after the answer to 17 the
  // link runs at 115200.
  EXPECT_EQ(speed, (std::vector<uint8_t>{1, 0, 0x01, 5, 0, 0, 0, 0}));
  EXPECT_EQ(send(reply(17), 8), (std::vector<uint8_t>{1, 0, 0x31, 0, 0, 0, 0, 0}));
  EXPECT_EQ(loader->link().baudRate(), 115200u);

  // The start command's byte 2 is 0x30 for a download (0x40 for an upload). Its bytes 4 to 7 carry
  // the big-endian byteSum of the 44-byte start block, whose offset 32 holds the address 0, offset
  // 36 the length 65536, and byte 40 the value 96.
  const auto start = send(reply(33), 8 + 44);
  ASSERT_EQ(start.size(), 52u);
  EXPECT_EQ(start[2], 0x30);
  const std::span<const uint8_t> block(start.data() + 8, 44);
  EXPECT_EQ(common::bytes::loadBe32(start.data() + 4), loader::byteSum(block));
  EXPECT_EQ(common::bytes::loadBe32(block.data() + 32), 0u);
  EXPECT_EQ(common::bytes::loadBe32(block.data() + 36), 65536u);
  EXPECT_EQ(block[40], 96);

  std::vector<uint8_t> received;
  // The first block is asked for with 80, each later one with 35. Every answer is an 8-byte
  // header, whose byte 1 is the block index and bytes 4 to 7 the data's byteSum, followed by the
  // file's next 512 bytes.
  for (int i = 0; i < 128; ++i) {
    const auto data = send(reply(i == 0 ? 80 : 35), 8 + 512);
    ASSERT_EQ(data.size(), 520u);
    EXPECT_EQ(data[1], i);
    EXPECT_EQ(common::bytes::loadBe32(data.data() + 4), loader::byteSum(std::span(data.data() + 8, 512)));
    received.insert(received.end(), data.begin() + 8, data.end());
  }
  EXPECT_EQ(received, content);
  // finished() turns true after the 128th block; it turns false again once Done has come.
  EXPECT_TRUE(loader->finished());

  // Bytes that do not start a header are dropped without an answer.
  ASSERT_TRUE(pty.master.write(std::vector<uint8_t>{0x55, 0x0D, 0x0A, 0x80}));
  settle();
  // The flash steps and the end come together in one batch.
  ASSERT_TRUE(pty.master.write(reply(128, 1) + reply(128, 2) + reply(20)));
  EXPECT_EQ(runUntilMessage(), "Done");
  // The receiver's two flash steps, then the full bar of Done.
  EXPECT_THAT(std::vector<int>(window.progress.end() - 3, window.progress.end()), ElementsAre(95, 100, 100));
  EXPECT_EQ(window.status(), "Done");
  EXPECT_FALSE(loader->finished());
  // After Done the link is back at 9600.
  EXPECT_EQ(loader->link().baudRate(), 9600u);
}

TEST_F(ScriptedReceiverTest, UploadDataInTheSameBatchAsItsHeaderReachesTheFile) {
  openLoader(Mode::Upload);
  prompter.queueFile(dir.file("up.bin"));
  loader->UploadCommand();
  ASSERT_EQ(answer(9), kReboot);
  EXPECT_EQ(send(reply(32), 8)[3], 0) << "an upload keeps 9600";
  EXPECT_EQ(send(reply(17), 8)[2], 0x31);
  const auto start = send(reply(33), 8 + 44);
  ASSERT_EQ(start.size(), 52u);
  // The upload's start block asks for 0x40000 bytes from address 0x190000, with 80 at byte 40.
  // 0x40000 / 512 gives the 512 chunks the loop sends.
  EXPECT_EQ(start[2], 0x40);
  EXPECT_EQ(common::bytes::loadBe32(start.data() + 8 + 32), 0x190000u);
  EXPECT_EQ(common::bytes::loadBe32(start.data() + 8 + 36), 0x40000u);
  EXPECT_EQ(start[8 + 40], 80);

  const auto image = patternBytes(0x40000, 9);
  for (size_t chunk = 0; chunk < 512; ++chunk) {
    const std::vector<uint8_t> data(image.begin() + long(chunk * 512), image.begin() + long(chunk * 512 + 512));
    // Each reply 38 carries 512 image bytes in the same write, so header and data reach the loader
    // in one batch. The 8-byte acknowledgement has 0x16 at byte 2.
    const auto ack = send(reply(38) + data, 8);
    ASSERT_EQ(ack, (std::vector<uint8_t>{1, 0, 0x16, 0, 0, 0, 0, 0})) << "chunk " << chunk;
  }
  // The last acknowledgement and the end come from the same batch.
  EXPECT_THAT(prompter.messages(), ElementsAre("Done"));
  // The image in the chosen file matches what was sent, byte for byte.
  EXPECT_EQ(testsupport::readBytes(dir.file("up.bin")), image);
}

// A fetched image that cannot be written, whatever step of the write fails:
// the previous file stays, nothing is left beside it, the message gives the
// reason, and the next fetch into the same file works.
TEST_F(ScriptedReceiverTest, AnUploadThatCannotBeWrittenKeepsThePreviousFileAndTheNextOneWorks) {
  openLoader(Mode::Upload);
  const auto image = patternBytes(0x40000, 9);
  const std::vector<uint8_t> previous = {'o', 'l', 'd'};
  const std::string path = dir.file("up.bin");
  testsupport::writeBytes(path, previous);
  // One whole upload, answered chunk by chunk; the message it ends with.
  auto upload = [&] {
    const size_t before = prompter.messages().size();
    prompter.queueFile(path);
    loader->UploadCommand();
    EXPECT_EQ(answer(9), kReboot);
    EXPECT_EQ(send(reply(32), 8).size(), 8u);
    EXPECT_EQ(send(reply(17), 8).size(), 8u);
    EXPECT_EQ(send(reply(33), 8 + 44).size(), 52u);
    for (size_t chunk = 0; chunk < 512; ++chunk) {
      const std::vector<uint8_t> data(image.begin() + long(chunk * 512), image.begin() + long(chunk * 512 + 512));
      if (send(reply(38) + data, 8).size() != 8u) break;
    }
    const auto messages = prompter.messages();
    return messages.size() > before ? messages.back() : std::string("(no message)");
  };

  // FailingWrites makes the save step fault.step fail after fault.afterBytes bytes while it lives,
  // so each iteration gets one failing upload.
  for (const auto& fault : testsupport::saveFaults()) {
    SCOPED_TRACE(std::string("failing ") + fault.what);
    testsupport::FailingWrites failing(fault.step, fault.afterBytes);
    // The message is the target path, a colon and the injected reason, as failing.reason() gives
    // it.
    EXPECT_EQ(upload(), path + ": " + failing.reason());
    EXPECT_GT(failing.failures(), 0);
    EXPECT_EQ(testsupport::readBytes(path), previous);
    // folderEntries shows that no partial or extra file is left beside up.bin.
    EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"up.bin"});
  }
  // With the last fault object gone, the same target takes the full image.
  EXPECT_EQ(upload(), "Done");
  EXPECT_EQ(testsupport::readBytes(path), image);
}

TEST_F(ScriptedReceiverTest, RepliesWithoutAChosenFileAskForOne) {
  openLoader();
  EXPECT_EQ(window.fileName, "No File Selected");
  EXPECT_EQ(window.caption, "SoftWare Downloader V0.95");
  ASSERT_TRUE(pty.master.write(reply(32)));
  settle();
  // Without a chosen file, the first reply only sets the status; no command goes out.
  EXPECT_EQ(window.status(), "Select File");
  EXPECT_EQ(pty.master.bytesAvailable(), 0u);
}

TEST_F(ScriptedReceiverTest, SatCoDxFileIsSentRawInPacedBlocksOf128) {
  openLoader();
  // 300 bytes under an .sdx name are sent as they are, in blocks of 128, 128 and 44, with no
  // handshake.
  const auto list = patternBytes(300, 4);
  testsupport::writeBytes(dir.file("channels.sdx"), list);
  prompter.queueFile(dir.file("channels.sdx"));
  loader->DownloadCommand();
  EXPECT_TRUE(loader->sendingList()) << "the command returns before the first block; steps send the list";
  EXPECT_THAT(window.progress, ElementsAre(0)) << "only the bar of the last transfer emptied";

  EXPECT_EQ(answer(300), list);
  queue.runUntil([&] { return !loader->sendingList(); }, 1s);
  EXPECT_EQ(pty.master.bytesAvailable(), 0u) << "no reboot or headers with a raw list";
  // The steps' delays, in order: 100 ms first, 10 ms three times, then 1000 ms.
  EXPECT_THAT(delays, ElementsAre(100ms, 10ms, 10ms, 10ms, 1000ms));
  // A new file starts with an empty bar; Done leaves it full.
  EXPECT_THAT(window.progress, ElementsAre(0, 0, 42, 85, 100, 100));
  EXPECT_EQ(window.status(), "Done");
  EXPECT_THAT(prompter.messages(), ElementsAre("Done"));
  EXPECT_EQ(loader->link().baudRate(), 9600u);
}

TEST_F(ScriptedReceiverTest, StoredPortChoiceSelectsTheListEntry) {
  struct Case {
    const char* stored;
    int portNumber;  // 0: no entry selected
  };
  // COM1 and COM3 lead to the terminal. "COM9" and lower-case "com3" are not names the controller
  // takes, and land on port 1. COM6 and "COM 8", which nothing here makes openable, end at port 0
  // with a Port Open Error naming COM0.
  const Case cases[] = {{"COM 3", 3}, {"COM3", 3}, {"COM9", 1}, {"COM 1", 1}, {"com3", 1}, {"COM6", 0}, {"COM 8", 0}};
  ::setenv("COM1", pty.slavePath.c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    resetWindow();
    profile.writeString("Dabra", "Com Port", c.stored);
    // The post function drops every call and the scheduler is empty, so only Open's own immediate
    // work is seen.
    CLoaderController controller(window, prompter, profile, [](std::function<void()>) {}, {});
    controller.Open(Mode::Download, "");
    EXPECT_EQ(controller.portNumber(), c.portNumber);
    if (c.portNumber == 0) {
      EXPECT_THAT(window.statuses, ElementsAre(" Not Connected"));
      EXPECT_THAT(prompter.messages(), ElementsAre("Port Open Error\nCOM0: No such device"));
    } else {
      EXPECT_THAT(window.statuses, ElementsAre(" Ready"));
    }
  }
}

TEST_F(ScriptedReceiverTest, ChangingThePortStoresItAndStartsAt9600) {
  openLoader();
  ::setenv("COM4", pty.slavePath.c_str(), 1);
  // ChangePort opens the new port at 9600 and stores the choice in the spaced form "COM 4".
  loader->ChangePort(4);
  EXPECT_EQ(profile.getString("Dabra", "Com Port", ""), "COM 4");
  EXPECT_EQ(window.status(), " Ready");
  EXPECT_EQ(loader->link().portNumber(), 4);
  EXPECT_EQ(loader->link().baudRate(), 9600u);
}

TEST(FileKindTest, NameAndSizeDecideTheKind) {
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    off_t size;
    FileKind kind;
  };
  // 262144 (0x40000) bytes is a database image, and so is any multiple of 1024 from 197632
  // (0x30400) upwards; 196608 (0x30000) counts as software. A lower-case .sdx name makes a list
  // whatever its size. LIST.SDX of 262144 bytes is a database image.
  const Case cases[] = {
      {"image.bin", 262144, FileKind::Database},   {"odd.bin", 262145, FileKind::Invalid},
      {"big.bin", 1 << 20, FileKind::Software},    {"small.bin", 65535, FileKind::Invalid},
      {"least.bin", 65536, FileKind::Software},    {"short.bin", 0x30400, FileKind::Database},
      {"edge.bin", 0x30000, FileKind::Software},   {"huge.bin", 0x400000, FileKind::Invalid},
      {"LIST.SDX", 262144, FileKind::Database},    {"list.sdx", 262144, FileKind::SatCoDx},
      {"tiny.sdx", 10, FileKind::SatCoDx},         {"a.sdx.bin", 65535, FileKind::SatCoDx},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    testsupport::writeBytes(path, {});
    // truncate gives the empty file its size without writing any bytes.
    ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
    // openFailed starts true here and false below, so the test sees fileKindOf set it both ways.
    bool openFailed = true;
    EXPECT_EQ(fileKindOf(path, &openFailed), c.kind);
    EXPECT_FALSE(openFailed);
  }
  bool openFailed = false;
  EXPECT_EQ(fileKindOf(dir.file("missing.bin"), &openFailed), FileKind::Invalid);
  EXPECT_TRUE(openFailed);
}

// The message for a refused file gives its size and what the receiver takes.
TEST(FileKindTest, ARefusedSizeSaysWhatTheReceiverTakes) {
  struct Case {
    uint64_t size;
    const char* reason;
  };
  // An empty reason means the size is accepted. 0 and 65535 fall below software's minimum,
  // 0x400000 is one byte over its maximum, and 262145 is refused under the database rule.
  const Case cases[] = {
      {0, "0 bytes; receiver software has at least 65536 bytes"},
      {65535, "65535 bytes; receiver software has at least 65536 bytes"},
      {262145, "262145 bytes; a database image has 262144 bytes (or a multiple of 1024 from 197632 to 392192)"},
      {0x400000, "4194304 bytes; receiver software has at most 4194303 bytes"},
      {262144, ""},
      {65536, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(invalidSizeReason(c.size), c.reason) << c.size;
}

// A port that cannot be opened: the message names the port as chosen, the
// device it stands for and the system's reason.
TEST_F(ScriptedReceiverTest, APortThatCannotBeOpenedSaysWhichDeviceAndWhy) {
  testsupport::writeText(dir.file("plain-file"), "not a line");
  struct Case {
    std::string device;
    std::string reason;
  };
  // A missing path gives the system's reason; an ordinary file is refused as not a serial device.
  const Case cases[] = {
      {dir.file("missing-tty"), "No such file or directory"},
      {dir.file("plain-file"), "Not a serial device"},
  };
  openLoader();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    prompter = platform::ScriptedPrompter();
    ::setenv("COM2", c.device.c_str(), 1);
    loader->ChangePort(2);
    EXPECT_EQ(window.status(), " Not Connected");
    EXPECT_THAT(prompter.messages(), ElementsAre("Port Open Error\nCOM2 (" + c.device + "): " + c.reason));
    // The failed port change is recorded as an outcome of its own, PortOpenError.
    ASSERT_TRUE(loader->outcome());
    EXPECT_EQ(loader->outcome()->end, TransferEnd::PortOpenError);
  }
  ::unsetenv("COM2");
}

TEST_F(ScriptedReceiverTest, InvalidOrMissingFilesAreRefusedWithTheirMessages) {
  openLoader();
  // 1000 zero bytes under a .bin name: too small for software.
  testsupport::writeBytes(dir.file("odd.bin"), std::vector<uint8_t>(1000));
  prompter.queueFile(dir.file("odd.bin"));
  loader->DownloadCommand();
  EXPECT_EQ(window.status(), "Invalid File");
  EXPECT_EQ(window.fileName, dir.file("odd.bin")) << "the field names the file refused";
  EXPECT_THAT(prompter.messages(),
              ElementsAre("Invalid File\n" + dir.file("odd.bin") + ": 1000 bytes; receiver software has at least 65536 bytes"));

  prompter = platform::ScriptedPrompter();
  prompter.queueFile(dir.file("missing.bin"));
  loader->DownloadCommand();
  // A missing file shows two messages, the open error with the system's reason and then Invalid
  // File; the name field still shows the path.
  EXPECT_THAT(prompter.messages(),
              ElementsAre("File Open Error\n" + dir.file("missing.bin") + ": No such file or directory", "Invalid File"));
  EXPECT_EQ(window.fileName, dir.file("missing.bin"));
  EXPECT_FALSE(loader->downloadFileOpen());
  settle();
  EXPECT_EQ(pty.master.bytesAvailable(), 0u) << "no reboot without a file";
}

}  // namespace
}  // namespace loader::test

namespace loader::test {
namespace {

TEST_F(ScriptedReceiverTest, ANewTransferAfterABrokenUploadTakesRepliesAsRepliesAgain) {
  openLoader(Mode::Upload);
  prompter.queueFile(dir.file("up.bin"));
  loader->UploadCommand();
  ASSERT_EQ(answer(9), kReboot);
  send(reply(32), 8);
  send(reply(17), 8);
  send(reply(33), 8 + 44);
  // The receiver stops in the middle of the first 512 bytes.
  ASSERT_TRUE(pty.master.write(reply(38) + patternBytes(100)));
  settle();
  ASSERT_TRUE(loader->uploadDataPhase());

  testsupport::writeBytes(dir.file("sw.bin"), patternBytes(65536));
  prompter.queueFile(dir.file("sw.bin"));
  // A new download starts while the upload still waits for data. The reply 32 below must be
  // answered as a header, not taken as image bytes.
  loader->DownloadCommand();
  ASSERT_EQ(answer(9), kReboot);
  EXPECT_EQ(send(reply(32), 8), (std::vector<uint8_t>{1, 0, 0x01, 5, 0, 0, 0, 0}));
  // The interrupted upload never created up.bin.
  EXPECT_FALSE(std::filesystem::exists(dir.file("up.bin")));
}

}  // namespace
}  // namespace loader::test

namespace loader::test {
namespace {

// A software download of 65536 bytes led by the test up to its last block.
class ScriptedDownloadTest : public ScriptedReceiverTest {
 protected:
  // Leads the download through the handshake and all 128 blocks, so each test starts where only
  // flash steps and Done remain.
  void downloadAllBlocks() {
    openLoader();
    testsupport::writeBytes(dir.file("sw.bin"), patternBytes(65536, 5));
    prompter.queueFile(dir.file("sw.bin"));
    loader->DownloadCommand();
    ASSERT_EQ(answer(9), kReboot);
    ASSERT_EQ(send(reply(32), 8).size(), 8u);
    ASSERT_EQ(send(reply(17), 8).size(), 8u);
    ASSERT_EQ(send(reply(33), 8 + 44).size(), 52u);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(send(reply(i == 0 ? 80 : 35), 8 + 512).size(), 520u);
    ASSERT_TRUE(loader->finished());
  }
};

TEST_F(ScriptedDownloadTest, FlashProgressNeverPassesOneHundred) {
  struct Case {
    uint8_t argument;
    int progress;
  };
  // 65536 bytes are written in two steps of the receiver.
  const Case cases[] = {{1, 95}, {2, 100}, {3, 100}, {255, 100}};
  downloadAllBlocks();
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.argument));
    ASSERT_TRUE(pty.master.write(reply(128, c.argument)));
    const size_t before = window.progress.size();
    // Runs the window's queue until progress gets a new value, for at most 2 s.
    queue.runUntil([&] { return window.progress.size() > before; }, 2s);
    ASSERT_GT(window.progress.size(), before);
    EXPECT_EQ(window.progress.back(), c.progress);
  }
}

TEST_F(ScriptedDownloadTest, AskingForTheFirstBlockAfterTheLastOneSendsTheFileAgainFromItsStart) {
  downloadAllBlocks();
  const auto content = patternBytes(65536, 5);
  // After the last block, 80 starts a second pass at block 0, and 35 steps through all 128 blocks
  // with the same contents as the first pass.
  for (int i = 0; i < 128; ++i) {
    const auto data = send(reply(i == 0 ? 80 : 35), 8 + 512);
    ASSERT_EQ(data.size(), 520u) << "block " << i;
    EXPECT_EQ(data[1], i);
    EXPECT_TRUE(std::equal(data.begin() + 8, data.end(), content.begin() + i * 512)) << "block " << i;
  }
  EXPECT_TRUE(loader->finished());
}

TEST_F(ScriptedReceiverTest, AHeaderWithoutACodeIsDroppedAndTheNextOneAnswered) {
  openLoader();
  testsupport::writeBytes(dir.file("sw.bin"), patternBytes(65536));
  prompter.queueFile(dir.file("sw.bin"));
  loader->DownloadCommand();
  ASSERT_EQ(answer(9), kReboot);
  // Eight header-shaped bytes with a zero code come in front of reply 32 in one batch; only 32
  // gets an answer.
  EXPECT_EQ(send(std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0} + reply(32), 8),
            (std::vector<uint8_t>{1, 0, 0x01, 5, 0, 0, 0, 0}));
  // Also when it comes alone, in a batch of its own.
  ASSERT_TRUE(pty.master.write(std::vector<uint8_t>{1, 7, 0, 0, 0, 0, 0, 0}));
  settle();
  EXPECT_EQ(send(reply(17), 8), (std::vector<uint8_t>{1, 0, 0x31, 0, 0, 0, 0, 0}));
}

// A receiver may print text as it starts, and the reader takes whatever
// has arrived: text and a header, or its first part, come in one batch.
TEST_F(ScriptedReceiverTest, TextBeforeAHeaderInTheSameBatchIsSkipped) {
  openLoader();
  testsupport::writeBytes(dir.file("sw.bin"), patternBytes(65536));
  prompter.queueFile(dir.file("sw.bin"));
  loader->DownloadCommand();
  ASSERT_EQ(answer(9), kReboot);
  const std::string banner = "\r\nBoot loader 1.2 ready\r\n";
  const std::vector<uint8_t> text(banner.begin(), banner.end());

  // Banner text ending in CR LF, then the header, in one write: the text is skipped and 32 is
  // answered.
  EXPECT_EQ(send(text + reply(32), 8), (std::vector<uint8_t>{1, 0, 0x01, 5, 0, 0, 0, 0}));

  const auto speed = reply(17);
  // Text plus the first 3 header bytes form one batch; the other 5 come with the next send.
  ASSERT_TRUE(pty.master.write(text + std::vector<uint8_t>(speed.begin(), speed.begin() + 3)));
  settle();
  EXPECT_EQ(send(std::vector<uint8_t>(speed.begin() + 3, speed.end()), 8),
            (std::vector<uint8_t>{1, 0, 0x31, 0, 0, 0, 0, 0}));

  // Between two headers of one batch.
  const auto start = send(reply(128, 1) + std::vector<uint8_t>{0xFF, 0x80, 0x0A} + reply(33), 8 + 44);
  ASSERT_EQ(start.size(), 52u);
  EXPECT_EQ(start[2], 0x30);
}

TEST_F(ScriptedReceiverTest, AReplyTheLoaderDoesNotKnowIsNotedAndChangesNothing) {
  openLoader();
  testsupport::writeBytes(dir.file("sw.bin"), patternBytes(65536));
  prompter.queueFile(dir.file("sw.bin"));
  loader->DownloadCommand();
  ASSERT_EQ(answer(9), kReboot);
  ASSERT_TRUE(pty.master.write(reply(5)));
  settle();
  // unknownReply keeps the code 5. There is no outcome and no message, and the file stays open.
  EXPECT_EQ(loader->unknownReply(), std::optional<uint8_t>(5));
  EXPECT_FALSE(loader->outcome());
  EXPECT_TRUE(loader->downloadFileOpen());
  EXPECT_TRUE(prompter.messages().empty());
  EXPECT_EQ(send(reply(32), 8)[2], 0x01) << "the exchange goes on";
}

TEST_F(ScriptedReceiverTest, EachEndIsAValueWithTheTextTheWindowShows) {
  struct Case {
    uint8_t code;
    TransferEnd end;
    const char* text;
  };
  // Each reply comes right after the reboot line, before any block: a Done
  // then is no success.
  const Case cases[] = {
      {20, TransferEnd::EndedEarly, "Receiver Ended Early"},
      {26, TransferEnd::ChecksumError1, "Check Sum Error 1"},
      {42, TransferEnd::ChecksumError2, "Check Sum Error 2"},
      {54, TransferEnd::DataCommunicationError, "Data Communication Error"},
      {51, TransferEnd::CommunicationError, "Communication Error"},
      {96, TransferEnd::CommunicationError, "Communication Error"},
      {65, TransferEnd::CommunicationWarning, "Communication Error"},
      {81, TransferEnd::InvalidSoftware, "Invalid S/W"},
      {112, TransferEnd::DifferentModel, "Different Model"},
  };
  openLoader();
  testsupport::writeBytes(dir.file("sw.bin"), patternBytes(65536));
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.code));
    prompter = platform::ScriptedPrompter();
    prompter.queueFile(dir.file("sw.bin"));
    loader->DownloadCommand();
    // A new DownloadCommand clears the previous outcome before the reboot line goes out.
    EXPECT_FALSE(loader->outcome()) << "a new command forgets the last end";
    ASSERT_EQ(answer(9), kReboot);
    ASSERT_TRUE(pty.master.write(reply(c.code)));
    queue.runUntil([&] { return loader->outcome().has_value(); }, 2s);
    ASSERT_TRUE(loader->outcome());
    EXPECT_EQ(loader->outcome()->end, c.end);
    EXPECT_EQ(loader->outcome()->reply, c.code);
    // shown() keeps every dialog in order: the file dialog from DownloadCommand, then the end's
    // message box.
    ASSERT_EQ(prompter.shown().size(), 2u);  // the file dialog, then the message
    EXPECT_EQ(firstLine(prompter.shown()[1].text), c.text);
    EXPECT_EQ(prompter.shown()[1].caption, "SoftWare Downloader V0.95");
    // Only Done would be shown as Information; none of these cases reaches it.
    EXPECT_EQ(prompter.shown()[1].kind,
              c.end == TransferEnd::Done ? platform::MessageKind::Information : platform::MessageKind::Error);
  }
}

TEST_F(ScriptedReceiverTest, FileErrorsAreEndsOfTheirOwn) {
  openLoader();
  prompter.queueFile(dir.file("missing.bin"));
  loader->DownloadCommand();
  ASSERT_TRUE(loader->outcome());
  EXPECT_EQ(loader->outcome()->end, TransferEnd::FileOpenError);

  testsupport::writeBytes(dir.file("odd.bin"), std::vector<uint8_t>(1000));
  prompter.queueFile(dir.file("odd.bin"));
  loader->DownloadCommand();
  ASSERT_TRUE(loader->outcome());
  EXPECT_EQ(loader->outcome()->end, TransferEnd::InvalidFile);

  // A target in a folder that does not exist fails at once with FileOpenError.
  prompter.queueFile(dir.file("no-such-folder/up.bin"));
  loader->UploadCommand();
  ASSERT_TRUE(loader->outcome());
  EXPECT_EQ(loader->outcome()->end, TransferEnd::FileOpenError);
  // scriptDone confirms that a dialog took each queued file.
  EXPECT_TRUE(prompter.scriptDone());
}

TEST_F(ScriptedReceiverTest, ANewCommandDuringAListSendStopsItsRemainingSteps) {
  openLoader();
  testsupport::writeBytes(dir.file("channels.sdx"), patternBytes(1000, 4));
  prompter.queueFile(dir.file("channels.sdx"));
  loader->DownloadCommand();
  ASSERT_TRUE(loader->sendingList());
  // ExitCommand during the paced send ends it with Closed. After settle, no block has reached the
  // line and progress holds only its first 0.
  loader->ExitCommand();
  EXPECT_FALSE(loader->sendingList());
  ASSERT_TRUE(loader->outcome());
  EXPECT_EQ(loader->outcome()->end, TransferEnd::Closed);
  settle();
  EXPECT_EQ(pty.master.bytesAvailable(), 0u) << "no block after the window was closed";
  EXPECT_THAT(window.progress, ElementsAre(0)) << "no step after the window was closed";
}

}  // namespace
}  // namespace loader::test

namespace loader::test {
namespace {

// The test is the receiver and the clock: the silence watch's checks wait
// in a list until the test moves the clock past them.
class SilenceWatchTest : public ScriptedReceiverTest {
 protected:
  // A pending scheduled call: when it falls due on the test's clock, the delay it was scheduled
  // with, and the call.
  struct Timer {
    std::chrono::steady_clock::time_point due;
    std::chrono::milliseconds delay;
    std::function<void()> call;
  };

  void openWatchedLoader(Mode mode) {
    openLoaderWith(mode, [this](std::chrono::milliseconds delay, std::function<void()> call) {
      // The scheduler never runs anything itself; checks wait in timers until advance reaches
      // them.
      timers.push_back({now + delay, delay, std::move(call)});
    });
    // The loader reads time from now too, so the silence it measures and the timers' due times
    // agree.
    loader->SetClock([this] { return now; });
  }

  // Moves the clock on and runs the checks that fall due.
  void advance(std::chrono::milliseconds by) {
    now += by;
    while (true) {
      // Runs one due timer at a time, then searches from the start again, because a call may
      // schedule a new check that is already due.
      const auto due = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.due <= now; });
      if (due == timers.end()) return;
      auto call = std::move(due->call);
      // Erased before the call: the call may push a new Timer, which would invalidate an iterator
      // kept across it.
      timers.erase(due);
      call();
    }
  }

  // Only differences between now and the due times are used, so any start point works.
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  std::vector<Timer> timers;
};

TEST_F(SilenceWatchTest, ADownloadEndsFiveSecondsAfterTheLastByteButNeverBeforeTheFirstReply) {
  openWatchedLoader(Mode::Download);
  testsupport::writeBytes(dir.file("sw.bin"), patternBytes(65536));
  prompter.queueFile(dir.file("sw.bin"));
  loader->DownloadCommand();
  ASSERT_EQ(answer(9), kReboot);

  // The user is switching the receiver on: the window waits as long as it takes.
  advance(std::chrono::hours(2));
  // No check is scheduled before the first reply, so even two hours pass without an end.
  EXPECT_TRUE(timers.empty());
  EXPECT_EQ(window.status(), "Turn on the STB");
  EXPECT_TRUE(loader->downloadFileOpen());

  ASSERT_EQ(send(reply(32), 8).size(), 8u);
  // The first reply arms one check 5000 ms later.
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].delay, 5000ms);
  advance(4s);
  ASSERT_EQ(send(reply(17), 8).size(), 8u);
  EXPECT_EQ(loader->link().baudRate(), 115200u);
  // Five seconds after the first reply, but one after the last: it looks again.
  advance(1s);
  EXPECT_TRUE(prompter.messages().empty());
  ASSERT_EQ(timers.size(), 1u);
  // Reply 17 came at 4 s, so the check at 5 s finds 1 s of silence and re-arms for the remaining
  // 4000 ms. It falls due at 9 s, 5 s after the last byte.
  EXPECT_EQ(timers[0].delay, 4000ms);
  advance(3999ms);
  EXPECT_TRUE(prompter.messages().empty());

  // At 9 s the silence reaches 5 s. The download ends with StoppedAnswering and a TimedOut failure
  // naming the port, the file closed, the link at 9600, Ready, and an empty bar.
  advance(1ms);
  EXPECT_THAT(prompter.messages(), ElementsAre("The receiver stopped answering\nCOM3 (" + pty.slavePath +
                                               "): nothing came from the receiver for 5 s"));
  ASSERT_TRUE(loader->outcome());
  EXPECT_EQ(loader->outcome()->end, TransferEnd::StoppedAnswering);
  EXPECT_EQ(loader->outcome()->failure.kind, common::ErrorKind::TimedOut);
  EXPECT_FALSE(loader->downloadFileOpen());
  EXPECT_EQ(loader->link().baudRate(), 9600u) << "the receiver starts over at 9600";
  EXPECT_EQ(window.status(), " Ready");
  EXPECT_EQ(window.progress.back(), 0);
  EXPECT_TRUE(timers.empty());

  // A late reply changes nothing; the next file starts a new wait.
  ASSERT_TRUE(pty.master.write(reply(35)));
  settle();
  // A late reply finds no transfer; without a file it only sets Select File, and nothing is
  // written.
  EXPECT_EQ(pty.master.bytesAvailable(), 0u);
  EXPECT_EQ(window.status(), "Select File");
}

TEST_F(SilenceWatchTest, UploadDataKeepsTheTransferAliveAndASilentEndKeepsTheTarget) {
  const std::string target = dir.file("up.bin");
  testsupport::writeText(target, "previous content");
  openWatchedLoader(Mode::Upload);
  prompter.queueFile(target);
  loader->UploadCommand();
  ASSERT_NO_FATAL_FAILURE(handshake());
  ASSERT_TRUE(pty.master.write(reply(38) + patternBytes(100)));
  settle();
  ASSERT_TRUE(loader->uploadDataPhase());

  // Image data is a sign of life like a reply header.
  advance(4s);
  ASSERT_TRUE(pty.master.write(patternBytes(100, 2)));
  settle();
  advance(1s);
  EXPECT_TRUE(prompter.messages().empty());
  EXPECT_TRUE(loader->uploadFileOpen());

  advance(4s);
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(firstLine(prompter.messages()[0]), "The receiver stopped answering");
  EXPECT_FALSE(loader->uploadFileOpen());
  EXPECT_FALSE(loader->uploadDataPhase());
  EXPECT_EQ(window.status(), " Ready");
  const auto kept = testsupport::readBytes(target);
  // A silent end leaves the target's previous content and no other file beside it.
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous content");
  EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"up.bin"});
}

// Done is the receiver's word that it has the whole file; before the last
// block, or from an upload, it only ends the transfer.
TEST_F(ScriptedReceiverTest, ADoneBeforeTheLastBlockEndsTheDownloadWithTheBlocksSent) {
  openLoader();
  // 65536 + 100 bytes make 129 blocks, the last holding 100 bytes.
  testsupport::writeBytes(dir.file("sw.bin"), patternBytes(65536 + 100));
  prompter.queueFile(dir.file("sw.bin"));
  loader->DownloadCommand();
  ASSERT_NO_FATAL_FAILURE(handshake());
  for (int i = 0; i < 3; ++i) ASSERT_EQ(send(reply(i == 0 ? 80 : 35), 8 + 512).size(), 520u);
  // A repeat is no new block.
  ASSERT_EQ(send(reply(23), 8 + 512).size(), 520u);
  ASSERT_TRUE(pty.master.write(reply(20)));
  EXPECT_EQ(runUntilMessage(), "Receiver Ended Early\n" + dir.file("sw.bin") + ": 3 of 129 blocks sent");
  ASSERT_TRUE(loader->outcome());
  EXPECT_EQ(loader->outcome()->end, TransferEnd::EndedEarly);
  EXPECT_EQ(loader->outcome()->reply, 20);
  EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Error);
  EXPECT_FALSE(loader->downloadFileOpen());
  EXPECT_FALSE(loader->finished());
  EXPECT_EQ(loader->link().baudRate(), 9600u);
  EXPECT_EQ(window.status(), "Receiver Ended Early");
  EXPECT_EQ(window.progress.back(), 0);
}

TEST_F(ScriptedReceiverTest, ADoneInTheMiddleOfAnUploadKeepsTheTargetAndSaysHowMuchCame) {
  const std::string target = dir.file("up.bin");
  testsupport::writeText(target, "previous content");
  openLoader(Mode::Upload);
  prompter.queueFile(target);
  loader->UploadCommand();
  ASSERT_NO_FATAL_FAILURE(handshake());
  // Two chunks, 1024 of the 262144 bytes, arrive before Done.
  for (int chunk = 0; chunk < 2; ++chunk) ASSERT_EQ(send(reply(38) + patternBytes(512, chunk), 8).size(), 8u);
  ASSERT_TRUE(pty.master.write(reply(20)));
  EXPECT_EQ(runUntilMessage(), "Receiver Ended Early\n" + target +
                                   ": only 1024 of 262144 bytes arrived; the file was left as it was");
  EXPECT_FALSE(loader->uploadFileOpen());
  const auto kept = testsupport::readBytes(target);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous content");
  EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"up.bin"});
}

}  // namespace
}  // namespace loader::test

namespace loader::test {
namespace {

// A database image flashed with Verify chosen, the test being the receiver
// and the clock: 100 ms pass before each of its replies.
class ScriptedVerifyTest : public ScriptedReceiverTest {
 protected:
  void SetUp() override {
    ScriptedReceiverTest::SetUp();
    // Chosen in an earlier session of the window.
    profile.writeInt("Dabra", "Verify", 1);
    openLoader();
    // The test answers at its own pace.
    loader->SetSilenceLimit(0ms);
    loader->SetClock([this] { return now; });
    ASSERT_TRUE(loader->verify());
  }

  // Moves the test's clock on by 100 ms per reply, so the time-left estimate sees time pass. This
  // overload hides the free reply(): its argument byte stays 0, and it appends data instead.
  std::vector<uint8_t> reply(uint8_t code, const std::vector<uint8_t>& data = {}) {
    now += 100ms;
    // Qualified, so the call reaches the free function rather than this member.
    return ::loader::test::reply(code) + data;
  }

  // Flashes `image` and ends the download with the receiver's Done.
  void flash(const std::vector<uint8_t>& image) {
    testsupport::writeBytes(dir.file("db.bin"), image);
    // DownloadFile takes the path directly, without a file dialog.
    loader->DownloadFile(dir.file("db.bin"));
    ASSERT_EQ(answer(9), kReboot);
    // 5 at byte 3: a database image goes at the higher speed, like software.
    ASSERT_EQ(send(reply(32), 8)[3], 5);
    ASSERT_EQ(send(reply(17), 8).size(), 8u);
    ASSERT_EQ(send(reply(33), 52).size(), 52u);
    // 0x40000 bytes are 512 blocks of 512.
    for (int i = 0; i < 512; ++i) ASSERT_EQ(send(reply(i == 0 ? 80 : 35), 520).size(), 520u) << "block " << i;
    // reply(128, {}) is this class's overload: a flash step with argument 0 and no data, sent in
    // one write with Done.
    ASSERT_TRUE(pty.master.write(reply(128, {}) + reply(20)));
  }

  // The second exchange, byte for byte what an upload puts on the line;
  // the receiver hands back `held`.
  void readBack(const std::vector<uint8_t>& held) {
    // After the flash's Done the loader starts the read-back by itself; its reboot line is the
    // first sign.
    ASSERT_EQ(answer(9), kReboot) << "the read-back starts with the reboot line";
    EXPECT_EQ(window.status(), "Verifying");
    EXPECT_FALSE(loader->outcome()) << "the flash is not over before its verify";
    // Byte 3 is 0: the read-back stays at 9600, like an upload.
    EXPECT_EQ(send(reply(32), 8), (std::vector<uint8_t>{1, 0, 0x01, 0, 0, 0, 0, 0})) << "read back at 9600";
    EXPECT_EQ(send(reply(17), 8), (std::vector<uint8_t>{1, 0, 0x31, 0, 0, 0, 0, 0}));
    EXPECT_EQ(loader->link().baudRate(), 9600u);
    const auto start = send(reply(33), 52);
    ASSERT_EQ(start.size(), 52u);
    EXPECT_EQ(start[2], 0x40);
    EXPECT_EQ(start[8 + 40], 80);
    EXPECT_EQ(common::bytes::loadBe32(start.data() + 8 + 32), 0x190000u);
    EXPECT_EQ(window.status(), "Verifying");
    for (size_t chunk = 0; chunk < 512; ++chunk) {
      const std::vector<uint8_t> data(held.begin() + long(chunk * 512), held.begin() + long(chunk * 512 + 512));
      // The chunks come from held, so a changed byte reaches the comparison.
      ASSERT_EQ(send(reply(38, data), 8), (std::vector<uint8_t>{1, 0, 0x16, 0, 0, 0, 0, 0})) << "chunk " << chunk;
    }
    // The outcome appears only after the comparison, which follows the last acknowledgement.
    queue.runUntil([&] { return loader->outcome().has_value(); }, 2s);
  }

  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

TEST_F(ScriptedVerifyTest, TheImageSentIsReadBackThroughASecondExchangeWithTheTimeLeftShown) {
  const auto image = patternBytes(0x40000, 12);
  flash(image);
  readBack(image);
  ASSERT_TRUE(loader->outcome());
  EXPECT_EQ(loader->outcome()->end, TransferEnd::Done);
  EXPECT_THAT(prompter.messages(),
              ElementsAre("Done\nverified: the image read back from the receiver matches the file"));
  EXPECT_EQ(window.status(), "Done");
  EXPECT_FALSE(loader->verifying());
  EXPECT_EQ(pty.master.bytesAvailable(), 0u) << "nothing after the last acknowledgement";

  // The first estimate of each pass: a second and a fiftieth in, from the
  // rate so far (the download: 11 blocks in 1 s, 501 to go; the read-back:
  // 11 chunks, the first one where the measuring starts, in 1 s).
  const auto first = std::find_if(window.timeLeft.begin(), window.timeLeft.end(), [](auto& t) { return !t.empty(); });
  ASSERT_NE(first, window.timeLeft.end());
  EXPECT_EQ(*first, "0:51 left");
  // An empty string between the two estimates shows the estimate cleared while the receiver writes
  // its flash.
  const auto cleared = std::find(first, window.timeLeft.end(), "");
  ASSERT_NE(cleared, window.timeLeft.end()) << "nothing is estimated while the receiver writes its flash";
  const auto second = std::find_if(cleared, window.timeLeft.end(), [](auto& t) { return !t.empty(); });
  ASSERT_NE(second, window.timeLeft.end());
  EXPECT_EQ(*second, "0:46 left");
  EXPECT_EQ(window.timeLeft.back(), "") << "nothing left once it is over";
}

TEST_F(ScriptedVerifyTest, ADifferenceFailsTheTransferWithItsFileOffset) {
  struct Case {
    uint32_t offset;
    const char* text;
  };
  // Offsets are written as 0x with at least four upper-case hex digits: 0x0007, 0x1234, 0x3FFFF.
  const Case cases[] = {
      {0x1234, "verify failed at offset 0x1234 (file offset)"},
      {0x0007, "verify failed at offset 0x0007 (file offset)"},
      {0x3FFFF, "verify failed at offset 0x3FFFF (file offset)"},
  };
  const auto image = patternBytes(0x40000, 13);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    prompter = platform::ScriptedPrompter();
    flash(image);
    auto held = image;
    held[c.offset] ^= 0x10;
    // At 0x1234 the bytes at 0x1234 and 0x1235 differ, and 0x1234 is reported. At 0x3FFFF, the
    // last byte, both flips hit the same byte, which then differs by 0x11.
    held[c.offset + (c.offset < 0x3FFFF ? 1 : 0)] ^= 0x01;  // the first difference is the one reported
    readBack(held);
    ASSERT_TRUE(loader->outcome());
    EXPECT_EQ(loader->outcome()->end, TransferEnd::VerifyFailed);
    // The message is the offset line alone, with no headline above it.
    EXPECT_THAT(prompter.messages(), ElementsAre(c.text));
    EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Error);
    EXPECT_EQ(window.status(), "Verify Failed");
    // A failed verify empties the bar.
    EXPECT_EQ(window.progress.back(), 0);
  }
}

TEST_F(ScriptedVerifyTest, SoftwareIsNotReadBackAndTheMessageSaysSo) {
  testsupport::writeBytes(dir.file("sw.bin"), patternBytes(65536, 5));
  loader->DownloadFile(dir.file("sw.bin"));
  ASSERT_EQ(answer(9), kReboot);
  ASSERT_EQ(send(reply(32), 8).size(), 8u);
  ASSERT_EQ(send(reply(17), 8).size(), 8u);
  ASSERT_EQ(send(reply(33), 52).size(), 52u);
  for (int i = 0; i < 128; ++i) ASSERT_EQ(send(reply(i == 0 ? 80 : 35), 520).size(), 520u);
  ASSERT_TRUE(pty.master.write(reply(20)));
  // Done still comes, but the message says the software was not verified.
  EXPECT_EQ(runUntilMessage(), "Done\nnot verified: receiver software cannot be read back from the receiver");
  EXPECT_EQ(loader->outcome()->end, TransferEnd::Done);
  settle();
  // No reboot line follows, so no read-back starts for software.
  EXPECT_EQ(pty.master.bytesAvailable(), 0u) << "no second exchange";
}

TEST_F(ScriptedReceiverTest, VerifyIsOffUntilChosenAndTheChoiceIsKept) {
  openLoader();
  EXPECT_FALSE(loader->verify());
  loader->SetVerify(true);
  // SetVerify stores the choice at once. getInt's defaults are the opposite of the expected
  // values, so a missing key fails the check.
  EXPECT_EQ(profile.getInt("Dabra", "Verify", 0), 1);
  // Destroying the controller and opening a new one shows the choice is read back from the
  // profile.
  loader.reset();
  openLoader();
  EXPECT_TRUE(loader->verify());
  loader->SetVerify(false);
  EXPECT_EQ(profile.getInt("Dabra", "Verify", 1), 0);
}

}  // namespace
}  // namespace loader::test
