// --trace on the transfer commands, against the simulated receiver: every
// line keeps to the format, each frame is named on the line that ends it,
// and the bytes of each direction are exactly the frames the protocol
// builds for the exchange.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support/rxsim_process.h"
#include "common/test_support/test_support.h"
#include "common/test_support/trace_file.h"
#include "link/link_frames.h"
#include "link/link_records.h"
#include "link/mapping/record_mapping.h"
#include "settings_store/satellite_store.h"

namespace {

using namespace std::chrono_literals;
using ::testing::Each;
using ::testing::HasSubstr;
using testsupport::TempDir;

std::string Text(const std::string& path) {
  const auto bytes = testsupport::readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Joined(const std::vector<linkra::Frame>& frames) {
  std::vector<uint8_t> out;
  for (const auto& frame : frames) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

class TraceTest : public ::testing::Test {
 protected:
  testsupport::CommandRun Cli(const std::string& args, const std::string& device) {
    return testsupport::runCommand("COM3='" + device + "' " + std::string(SUITE_BIN_DIR) + "/sattune-cli " + args);
  }

  // Every line well formed and in time order; the file read back.
  testsupport::TraceFile ReadChecked(const std::string& path) {
    testsupport::TraceFile trace = testsupport::readTraceFile(path);
    EXPECT_THAT(trace.malformed, ::testing::IsEmpty());
    EXPECT_THAT(trace.backwards, ::testing::IsEmpty());
    return trace;
  }

  TempDir dir_;
};

TEST_F(TraceTest, AnEchoIsTracedAsOneEchoOutAndOneAckIn) {
  testsupport::RxsimProcess rx("link", {});
  ASSERT_FALSE(rx.path().empty());
  const std::string path = dir_.file("echo.trace");
  testsupport::writeText(path, "an older trace that must go\n");

  const auto run = Cli("echo --port 3 --trace " + path, rx.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const auto trace = ReadChecked(path);
  ASSERT_EQ(trace.lines.size(), 2u) << Text(path);
  EXPECT_THAT(trace.lines[0].text, ::testing::MatchesRegex(R"([0-9]+\.[0-9]{3} > 7E E7 03 00 04 01 00 00 7E E7 Echo)"));
  EXPECT_THAT(trace.lines[1].text, ::testing::MatchesRegex(R"([0-9]+\.[0-9]{3} < 7E E7 01 00 04 01 00 00 7E E7 Ack)"));
  EXPECT_LT(trace.lines[0].milliseconds, 1000.0);  // counted from the port's opening
}

TEST_F(TraceTest, ADownloadIsTracedFrameByFrameAsTheProtocolBuildsThem) {
  settings::TSatelliteStore store;
  store.Clear();
  settings::TSatelliteItem* sat = store.AddSatellite("Astra 19.2E");
  for (int t = 0; t < 3; ++t) {
    settings::TTransponderItem* tp = store.AddTransponder(sat);
    tp->Frequency = 11000 + t;
    // Record bytes 7E E7 (little-endian) inside a frame are data, not a
    // frame's end.
    tp->SymbolRate = 0xE77E;
    store.AddChannelToGroups(store.AddChannel("Channel " + std::to_string(t), tp));
  }
  const std::string file = dir_.file("small.tcd");
  store.SaveToFile(file);

  // The frames the library sends for this store: echo, counts, every
  // record in kind order, end; each answered by one Ack.
  linkra::_CommDatas set;
  ASSERT_EQ(linkra::CopyToCommDatas(linkra::BuildLinkRecords(store), set), 1);
  std::vector<linkra::Frame> out = {linkra::EchoFrame(), linkra::DownloadStartFrame(set.Counts())};
  std::vector<std::string> outNames = {"Echo", "DownloadStart"};
  for (linkra::RecordKind kind : linkra::kRecordKinds) {
    const linkra::CommArray& records = set.Of(kind);
    for (uint16_t i = 0; i < records.Count(); ++i) {
      out.push_back(linkra::DataFrame(i, kind, {records.RecordAt(i), records.RecordSize()}));
      outNames.push_back("Data");
    }
  }
  const linkra::Frame& transponder = out[2 + set.Counts()[0]];
  const uint8_t flag[] = {0x7E, 0xE7};
  ASSERT_NE(std::search(transponder.begin() + 5, transponder.end() - 2, std::begin(flag), std::end(flag)),
            transponder.end() - 2);
  out.push_back(linkra::EndFrame());
  outNames.push_back("End");
  const std::vector<linkra::Frame> in(out.size(), linkra::AckFrame());

  testsupport::RxsimProcess rx("link", {});
  ASSERT_FALSE(rx.path().empty());
  const std::string path = dir_.file("download.trace");
  const auto run = Cli("download " + file + " --port 3 --trace " + path, rx.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(rx.nextLine(5s), "download finished");

  const auto trace = ReadChecked(path);
  EXPECT_EQ(trace.bytes('>'), Joined(out));
  EXPECT_EQ(trace.bytes('<'), Joined(in));
  // The library writes each frame whole, so each has a line of its own.
  EXPECT_EQ(trace.names('>'), outNames);
  // The receiver's Acks may come together in one read: as many names as Acks.
  size_t acks = 0;
  for (const auto& line : trace.lines) {
    if (line.direction != '<') continue;
    acks += line.names.size();
    EXPECT_THAT(line.names, Each(std::string("Ack"))) << line.text;
  }
  EXPECT_EQ(acks, in.size());
}

TEST_F(TraceTest, ATraceFileThatCannotBeCreatedStopsTheCommand) {
  testsupport::RxsimProcess rx("link", {});
  ASSERT_FALSE(rx.path().empty());
  const std::string path = dir_.file("missing-folder/x.trace");
  for (const std::string& command : {std::string("echo --port 3"), "upload " + dir_.file("up.tcd") + " --port 3"}) {
    const auto run = Cli(command + " --trace " + path, rx.path());
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_THAT(run.err, HasSubstr(path + ": No such file or directory")) << command;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.file("up.tcd")));
}

TEST_F(TraceTest, ATraceThatCouldNotBeWrittenInFullIsSaid) {
  testsupport::RxsimProcess rx("link", {});
  ASSERT_FALSE(rx.path().empty());
  // /dev/full opens and refuses every write: the echo works, its trace not.
  const auto run = Cli("echo --port 3 --trace /dev/full", rx.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("/dev/full: No space left on device"));
}

}  // namespace
