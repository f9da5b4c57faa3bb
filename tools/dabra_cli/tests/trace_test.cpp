// --trace on dabra-cli fetch and flash, against the simulated boot loader:
// every line keeps to the format, each command and reply is named where it
// ends, and the bytes of each direction are exactly the exchange's.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "common/test_support/trace_file.h"
#include "loader/loader_link.h"
#include "loader/loader_protocol.h"
#include "loader/test_support/loader_fixture.h"

namespace loader::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

void Append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

class LoaderTraceTest : public LoaderFixture {
 protected:
  testsupport::CommandRun cli(const std::string& args) {
    return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/dabra-cli " + args);
  }

  testsupport::TraceFile readChecked(const std::string& path) {
    testsupport::TraceFile trace = testsupport::readTraceFile(path);
    EXPECT_THAT(trace.malformed, IsEmpty());
    EXPECT_THAT(trace.backwards, IsEmpty());
    return trace;
  }
};

TEST_F(LoaderTraceTest, AFetchIsTracedOverTheSpeedSwitchWithEveryReplyAndBlockNamed) {
  const auto image = patternBytes(kDatabaseImageSize, 7);
  testsupport::writeBytes(dir.file("image.bin"), image);
  startSim({"--image", dir.file("image.bin"), "--settle", "0"});

  const std::string path = dir.file("fetch.trace");
  const auto run = cli("fetch " + dir.file("back.bin") + " --port 3 --timeout 10 --quiet --trace " + path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(testsupport::readBytes(dir.file("back.bin")), image);

  // What the loader sends for an upload: the reboot line, the speed
  // command (index 0), its acknowledgement, the start command with its
  // block, and one acknowledgement per 512 bytes of image.
  CLoaderLink link;
  link.SetTotal(kDatabaseImageSize);
  const auto block = link.StartBlock(FileKind::Database);
  std::vector<uint8_t> out;
  Append(out, kRebootLine);
  Append(out, commandHeader(command::kSpeed, 0, 0, 0));
  Append(out, commandHeader(command::kSpeedAck, 0, 0, 0));
  Append(out, commandHeader(command::kStartUpload, 0, 0, byteSum(block)));
  Append(out, block);
  std::vector<uint8_t> in;
  Append(in, replyHeader(reply::kHello, 0));
  Append(in, replyHeader(reply::kSpeedSwitch, 0));
  Append(in, replyHeader(reply::kReadyForStart, 0));
  const size_t chunks = kDatabaseImageSize / kDataBlockSize;
  for (size_t i = 0; i < chunks; ++i) {
    Append(out, commandHeader(command::kUploadAck, 0, 0, 0));
    Append(in, replyHeader(reply::kUploadData, 0));
    Append(in, std::span(image).subspan(i * kDataBlockSize, kDataBlockSize));
  }

  const auto trace = readChecked(path);
  EXPECT_EQ(trace.bytes('>'), out);
  EXPECT_EQ(trace.bytes('<'), in);

  std::vector<std::string> outNames = {"Reboot", "Speed", "SpeedAck", "StartUpload", "StartBlock"};
  outNames.insert(outNames.end(), chunks, "UploadAck");
  EXPECT_EQ(trace.names('>'), outNames);
  // Reads split the receiver's bytes as they come: the names, in order,
  // are the replies and blocks, however they fell on the lines.
  std::vector<std::string> inNames;
  for (const auto& line : trace.lines)
    if (line.direction == '<') inNames.insert(inNames.end(), line.names.begin(), line.names.end());
  std::vector<std::string> expected = {"Hello", "SpeedSwitch", "ReadyForStart"};
  for (size_t i = 0; i < chunks; ++i) {
    expected.push_back("UploadData");
    expected.push_back("UploadBlock");
  }
  EXPECT_EQ(inNames, expected);
}

TEST_F(LoaderTraceTest, AFlashNamesEveryDataBlockOnItsOwnLine) {
  // The smallest software the loader takes, in full blocks, and a short last one.
  const auto software = patternBytes(128 * kDataBlockSize + 100, 3);
  testsupport::writeBytes(dir.file("sw.bin"), software);
  startSim({"--settle", "0"});

  const std::string path = dir.file("flash.trace");
  const auto run = cli("flash " + dir.file("sw.bin") + " --software --port 3 --speed 57600 --timeout 10 --trace " + path);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const auto trace = readChecked(path);
  std::vector<uint8_t> data;
  size_t blocks = 0;
  for (const auto& line : trace.lines) {
    if (line.direction != '>' || line.names != std::vector<std::string>{"DataBlock"}) continue;
    ++blocks;
    ASSERT_GE(line.bytes.size(), kHeaderSize);
    EXPECT_EQ(line.bytes[2], command::kDataBlock);
    data.insert(data.end(), line.bytes.begin() + kHeaderSize, line.bytes.end());
  }
  EXPECT_EQ(blocks, 129u);
  EXPECT_EQ(data, software);
}

TEST_F(LoaderTraceTest, ATraceFileThatCannotBeCreatedStopsTheCommandBeforeTheReceiverIsCalled) {
  startSim({});
  const std::string path = dir.file("missing-folder/x.trace");
  const auto run = cli("fetch " + dir.file("back.bin") + " --port 3 --timeout 2 --trace " + path);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr(path + ": No such file or directory"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("back.bin")));
  EXPECT_THAT(sim->linesStartingWith("reboot"), IsEmpty());
}

TEST_F(LoaderTraceTest, ATraceThatCouldNotBeWrittenInFullIsSaid) {
  startSim({"--settle", "0"});
  // /dev/full opens and refuses every write: the fetch works, its trace not.
  const auto run = cli("fetch " + dir.file("back.bin") + " --port 3 --timeout 10 --quiet --trace /dev/full");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "dabra-cli: /dev/full: No space left on device\n");
}

}  // namespace
}  // namespace loader::test
