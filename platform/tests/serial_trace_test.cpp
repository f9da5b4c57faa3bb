/*
 * Tests SerialTrace on its own and behind a SerialPort. appendLine is checked for the exact text
 * of one line. A trace made by create is checked for the file it writes after portOpened, a series
 * of record calls and a flush, and for the failures that create and flush report. The fixture then
 * routes a port's own writes and reads through the trace over a pseudo terminal. Each test reads
 * the file back with readTraceFile, which parses lines into time, direction, bytes and names and
 * lists any line it could not parse.
 */
#include "platform/serial_trace.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>
#include <vector>

#include "common/test_support/test_support.h"
#include "common/test_support/trace_file.h"
#include "platform/serial_port.h"

using namespace std::chrono_literals;
using platform::SerialPort;
using platform::SerialTrace;
using platform::TraceDirection;

namespace {

// The whole file as one string, so that a failing expectation prints what was actually written.
std::string Text(const std::string& path) {
  const auto bytes = testsupport::readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Names every byte 0xAA it is fed: enough to see which line a name lands on.
class MarkNamer : public platform::PacketNamer {
 public:
  // Pushes one "Mark" for each 0xAA byte, so a chunk holding two of them gets two names and a
  // chunk holding none gets no names.
  void take(std::span<const uint8_t> chunk, std::vector<std::string_view>& names) override {
    for (uint8_t b : chunk)
      if (b == 0xAA) names.push_back("Mark");
  }
};

// The number is milliseconds with three decimals taken from the microseconds: 12504us prints as
// 12.504, 7us as 0.007 with the fraction padded to three digits, and 90060us as 90.060 with its
// trailing zero kept. '>' marks Out and '<' marks In. Every byte prints as two upper-case hex
// digits, so 0xab prints as AB. Names follow the bytes, separated by spaces.
TEST(SerialTraceLineTest, TimesHaveThreeDecimalsAndBytesUpperCaseHex) {
  struct Case {
    std::chrono::microseconds since;
    TraceDirection direction;
    std::vector<uint8_t> bytes;
    std::vector<std::string_view> names;
    std::string line;
  };
  const Case cases[] = {
      {0us, TraceDirection::Out, {0x7E, 0xE7, 0x03}, {}, "0.000 > 7E E7 03\n"},
      {12504us, TraceDirection::Out, {0x7E, 0xE7, 0x03, 0x00, 0x04, 0x01, 0x00, 0x00, 0x7E, 0xE7}, {"Echo"},
       "12.504 > 7E E7 03 00 04 01 00 00 7E E7 Echo\n"},
      {13871us, TraceDirection::In, {0xab, 0xcd, 0xef}, {"Ack", "Data"}, "13.871 < AB CD EF Ack Data\n"},
      // Sub-millisecond times are cut, not rounded up into the next digit.
      {std::chrono::microseconds(1234567999), TraceDirection::In, {0x00}, {}, "1234567.999 < 00\n"},
      {7us, TraceDirection::In, {0x0F, 0xF0}, {}, "0.007 < 0F F0\n"},
      {90060us, TraceDirection::Out, {0x10}, {}, "90.060 > 10\n"},
  };
  for (const Case& c : cases) {
    // The text starts non-empty to show that appendLine adds after what is already there and does
    // not replace it.
    std::string out = "earlier\n";
    SerialTrace::appendLine(out, c.since, c.direction, c.bytes, c.names);
    EXPECT_EQ(out, "earlier\n" + c.line);
  }
}

TEST(SerialTraceTest, ReplacesTheFileAndKeepsEveryChunkInOrderWithItsNames) {
  testsupport::TempDir dir;
  const std::string path = dir.file("x.trace");
  // If the file were not truncated, the tail of this longer text would be left after the new lines
  // and would show up in `malformed`.
  testsupport::writeText(path, "an older, longer trace that must go entirely\n");

  common::Result failure;
  auto trace = SerialTrace::create(path, std::make_unique<MarkNamer>(), nullptr, failure);
  ASSERT_TRUE(trace) << failure.error;
  trace->portOpened();
  const std::vector<uint8_t> first = {0x01, 0xAA}, second = {0xAA, 0x02}, third = {0x03};
  trace->record(TraceDirection::Out, first);
  trace->record(TraceDirection::In, second);  // no namer this way
  trace->record(TraceDirection::Out, third);
  trace->record(TraceDirection::Out, {});     // nothing crossed: no line
  ASSERT_TRUE(trace->flush());

  // The expected file has three lines: first (Out, named Mark), second (In, no names even though
  // it holds 0xAA) and third (Out). The empty record adds no line. bytes('>') joins the Out lines
  // in order, giving 01 AA 03.
  const auto file = testsupport::readTraceFile(path);
  EXPECT_THAT(file.malformed, ::testing::IsEmpty()) << Text(path);
  ASSERT_EQ(file.lines.size(), 3u) << Text(path);
  EXPECT_EQ(file.lines[0].names, std::vector<std::string>{"Mark"});
  EXPECT_THAT(file.lines[1].names, ::testing::IsEmpty());
  EXPECT_EQ(file.bytes('>'), (std::vector<uint8_t>{0x01, 0xAA, 0x03}));
  EXPECT_EQ(file.bytes('<'), second);
}

// The same `failure` object is reused for both calls. A missing parent folder is reported as the
// path followed by the system's reason text. A path that names a folder is reported with the kind
// IsFolder.
TEST(SerialTraceTest, AFileThatCannotBeCreatedIsNamedWithTheReason) {
  testsupport::TempDir dir;
  common::Result failure;
  EXPECT_FALSE(SerialTrace::create(dir.file("no/such/folder.trace"), nullptr, nullptr, failure));
  EXPECT_EQ(failure.error, dir.file("no/such/folder.trace") + ": No such file or directory");
  EXPECT_FALSE(SerialTrace::create(dir.path(), nullptr, nullptr, failure));
  EXPECT_EQ(failure.kind, common::ErrorKind::IsFolder);
}

// The second flush has nothing new to write and still fails, so the lost write stays reported
// rather than being cleared by the first report.
TEST(SerialTraceTest, ALostWriteIsReportedByEveryLaterFlush) {
  // /dev/full takes the open and refuses every write.
  common::Result failure;
  auto trace = SerialTrace::create("/dev/full", nullptr, nullptr, failure);
  ASSERT_TRUE(trace) << failure.error;
  const std::vector<uint8_t> bytes = {1, 2, 3};
  trace->record(TraceDirection::Out, bytes);
  const common::Result first = trace->flush();
  EXPECT_FALSE(first);
  EXPECT_EQ(first.kind, common::ErrorKind::NoSpace);
  EXPECT_FALSE(trace->flush());
}

// The port sits on the slave side with the trace attached. The master side stands in for the far
// device and writes untraced.
class TracedPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::openPseudoTerminal(pty_));
    common::Result failure;
    trace_ = SerialTrace::create(dir_.file("port.trace"), nullptr, nullptr, failure);
    ASSERT_TRUE(trace_) << failure.error;
    port_.setTrace(trace_);
  }

  // Reads until n bytes have arrived or a wait returns anything other than Readable (each wait
  // lasts at most 2000ms). A short result is returned as it is, so the caller's ASSERT_EQ catches
  // a missing byte.
  std::vector<uint8_t> ReadAll(SerialPort& port, size_t n) {
    std::vector<uint8_t> out;
    uint8_t buf[64];
    while (out.size() < n) {
      const auto r = port.read(std::span(buf, sizeof buf), 2000ms);
      if (r.status != SerialPort::Wait::Readable) break;
      out.insert(out.end(), buf, buf + r.count);
    }
    return out;
  }

  // Members are destroyed in reverse order, so the trace, then the port, then the pty all go
  // before the temporary folder that holds the trace file.
  testsupport::TempDir dir_;
  platform::PseudoTerminal pty_;
  SerialPort port_;
  std::shared_ptr<SerialTrace> trace_;
};

TEST_F(TracedPortTest, WhatThePortWritesAndReadsIsTracedEachWayAndCloseWritesItOut) {
  ASSERT_TRUE(port_.open(pty_.slavePath));
  const std::vector<uint8_t> out = {0x7E, 0xE7, 0x03}, in = {0x01, 0x02, 0x03, 0x04};
  ASSERT_TRUE(port_.write(out));
  ASSERT_EQ(ReadAll(pty_.master, out.size()), out);
  ASSERT_TRUE(pty_.master.write(in));  // the far side is not traced
  ASSERT_EQ(ReadAll(port_, in.size()), in);
  // No flush is called: the file is read right after close, so the close alone must have written
  // the lines.
  port_.close();

  // Written out by the close, while the trace itself lives on.
  const auto file = testsupport::readTraceFile(dir_.file("port.trace"));
  EXPECT_THAT(file.malformed, ::testing::IsEmpty());
  EXPECT_EQ(file.bytes('>'), out);
  EXPECT_EQ(file.bytes('<'), in);
}

TEST_F(TracedPortTest, TimesRunFromTheFirstOpeningOverAReopening) {
  ASSERT_TRUE(port_.open(pty_.slavePath));
  std::this_thread::sleep_for(50ms);  // the time to be measured, not a wait for anything
  // The port is opened a second time while it is already open. The one line's time must still
  // count from the first open, so it is at least the 50ms slept.
  ASSERT_TRUE(port_.open(pty_.slavePath));
  const std::vector<uint8_t> byte = {0x55};
  ASSERT_TRUE(port_.write(byte));
  port_.close();

  const auto file = testsupport::readTraceFile(dir_.file("port.trace"));
  ASSERT_EQ(file.lines.size(), 1u);
  EXPECT_GE(file.lines[0].milliseconds, 50.0);
}

}  // namespace
