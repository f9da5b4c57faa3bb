/*
 * Exercises SerialPort against a pseudo-terminal: PtyTest attaches port_ to the slave side and
 * uses the master as the far end, so bytes written on one side are read on the other. The
 * fixture-free tests cover COMn resolution through the environment, the failure texts of open()
 * and portOpenFailure(), and parseModeText(). Tests that set a COM variable unset it again so
 * later tests see the default device.
 */
#include "platform/serial_port.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "common/test_support/test_support.h"

using namespace std::chrono_literals;
using platform::LineSettings;
using platform::SerialPort;

namespace {

class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = platform::openPseudoTerminal(pty_);
    ASSERT_TRUE(r) << r.error;
    auto opened = port_.open(pty_.slavePath);
    ASSERT_TRUE(opened) << opened.error;
  }

  // One read returns only what has arrived so far, so this loops, asking each time for at most the
  // bytes still missing; any non-Readable status stops it early and leaves a shorter vector for
  // the caller's comparison to report.
  std::vector<uint8_t> readExactly(SerialPort& port, size_t n) {
    std::vector<uint8_t> out;
    uint8_t buf[256];
    while (out.size() < n) {
      auto r = port.read(std::span(buf, std::min(sizeof buf, n - out.size())), 2000ms);
      if (r.status != SerialPort::Wait::Readable) break;
      out.insert(out.end(), buf, buf + r.count);
    }
    return out;
  }

  platform::PseudoTerminal pty_;
  SerialPort port_;
};

TEST_F(PtyTest, BytesCrossInBothDirectionsUnchanged) {
  // Every byte value, including the ones a cooked terminal would eat
  // (CR, XON/XOFF, ^C, DEL), must pass untouched.
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i);

  ASSERT_TRUE(port_.write(all));
  EXPECT_EQ(readExactly(pty_.master, all.size()), all);

  ASSERT_TRUE(pty_.master.write(all));
  EXPECT_EQ(readExactly(port_, all.size()), all);
  // Once all 256 bytes are read back nothing may remain, so no byte was doubled or added on the
  // way.
  EXPECT_EQ(port_.bytesAvailable(), 0u);
}

TEST_F(PtyTest, WriteLargerThanTheDriverQueueArrivesWhole) {
  std::vector<uint8_t> big(64 * 1024);
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  std::vector<uint8_t> received;
  // The reader needs its own thread: write() waits while the driver's output queue is full and
  // only goes on as the master side drains it.
  std::thread reader([&] { received = readExactly(pty_.master, big.size()); });
  EXPECT_TRUE(port_.write(big));
  reader.join();
  EXPECT_EQ(received, big);
}

TEST_F(PtyTest, BytesAvailableCountsWaitingInput) {
  const uint8_t data[5] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(pty_.master.write(data));
  // Waiting first makes sure the five bytes have crossed the pseudo-terminal before they are
  // counted.
  ASSERT_EQ(port_.wait(1000ms), SerialPort::Wait::Readable);
  EXPECT_EQ(port_.bytesAvailable(), 5u);
  ASSERT_TRUE(port_.purge(SerialPort::Purge::Input));
  EXPECT_EQ(port_.bytesAvailable(), 0u);
}

TEST_F(PtyTest, ReadTimesOutWhenNothingArrives) {
  uint8_t buf[8];
  const auto start = std::chrono::steady_clock::now();
  auto r = port_.read(buf, 50ms);
  EXPECT_EQ(r.status, SerialPort::Wait::Timeout);
  EXPECT_EQ(r.count, 0u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 45ms);
}

TEST_F(PtyTest, WakeInterruptsABlockedWaitAndIsKeptWhenEarly) {
  std::thread waker([&] {
    std::this_thread::sleep_for(20ms);
    port_.wake();
  });
  // A negative timeout waits without limit, so only the wake() from the other thread can end this
  // wait.
  EXPECT_EQ(port_.wait(-1ms), SerialPort::Wait::Woken);
  waker.join();

  // A wake-up given before anyone waits ends the next wait, once.
  port_.wake();
  EXPECT_EQ(port_.wait(1000ms), SerialPort::Wait::Woken);
  // The early wake() was used up by the previous wait, so this one runs its full 10 ms.
  EXPECT_EQ(port_.wait(10ms), SerialPort::Wait::Timeout);
}

TEST_F(PtyTest, ConfigureAppliesLineSettings) {
  ASSERT_TRUE(port_.configure("baud=115200 parity=E data=7 stop=2"));
  termios tio{};
  ASSERT_EQ(tcgetattr(port_.fd(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), speed_t(B115200));
  // A pseudo-terminal forces 8 data bits without parity; the rest sticks.
  EXPECT_TRUE(tio.c_cflag & CSTOPB);
  EXPECT_TRUE(tio.c_cflag & CLOCAL);
  // settings() reports what was requested, parity E and 7 data bits, although the pseudo-terminal
  // kept 8 bits without parity.
  EXPECT_EQ(port_.settings(), (LineSettings{115200, 'E', 7, 2}));

  // A speed without a termios constant still applies.
  EXPECT_TRUE(port_.configure(LineSettings{14400, 'N', 8, 1}));
  // 'X' is none of the parity letters N, O, E, M or S, so configure fails.
  EXPECT_FALSE(port_.configure(LineSettings{9600, 'X', 8, 1}));
}

TEST_F(PtyTest, SecondOpenOfAHeldPortFailsAndFreePortOpens) {
  SerialPort other;
  auto r = other.open(pty_.slavePath);
  // port_ from SetUp still holds the slave side, so this open is refused and its error names the
  // path.
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find(pty_.slavePath), std::string::npos) << r.error;
  port_.close();
  EXPECT_TRUE(other.open(pty_.slavePath));
}

TEST_F(PtyTest, ModemLinesOnAPseudoTerminalAreHarmless) {
  port_.setDtr(false);
  port_.setDtr(true);
  port_.setRts(true);
  const uint8_t byte = 0x42;
  EXPECT_TRUE(port_.write(std::span(&byte, 1)));
  EXPECT_EQ(readExactly(pty_.master, 1), std::vector<uint8_t>{0x42});
}

TEST(SerialPortTest, MissingDeviceNamesPathAndReason) {
  SerialPort port;
  auto r = port.open("/dev/no-such-serial-device");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, "/dev/no-such-serial-device: No such file or directory");
  EXPECT_FALSE(port.isOpen());

  testsupport::TempDir dir;
  testsupport::writeText(dir.file("plain"), "x");
  r = port.open(dir.file("plain"));
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, dir.file("plain") + ": Not a serial device");
  EXPECT_EQ(r.kind, common::ErrorKind::NotSerialDevice);
  EXPECT_FALSE(port.isOpen());

  // COM0 resolves to an empty path, so there is nothing to open.
  EXPECT_FALSE(port.open("COM0"));
}

TEST(SerialPortTest, ComNamesResolveThroughTheEnvironment) {
  ::unsetenv("COM7");
  // A COMn name falls back to /dev/ttyS<n-1>: COM7 gives ttyS6, COM1 gives ttyS0.
  EXPECT_EQ(platform::resolvePortName("COM7"), "/dev/ttyS6");
  EXPECT_EQ(platform::resolvePortName("COM1"), "/dev/ttyS0");
  ::setenv("COM7", "/dev/ttyUSB3", 1);
  EXPECT_EQ(platform::resolvePortName("COM7"), "/dev/ttyUSB3");
  ::unsetenv("COM7");
  EXPECT_EQ(platform::resolvePortName("COM0"), "");
  EXPECT_EQ(platform::resolvePortName("/dev/ttyACM0"), "/dev/ttyACM0");
  // COMX has no number after COM, so it is taken as a path and returned as it stands.
  EXPECT_EQ(platform::resolvePortName("COMX"), "COMX");
}

TEST(SerialPortTest, OpensAComNameMappedToAPseudoTerminal) {
  platform::PseudoTerminal pty;
  ASSERT_TRUE(platform::openPseudoTerminal(pty));
  ::setenv("COM4", pty.slavePath.c_str(), 1);
  SerialPort port;
  EXPECT_TRUE(port.open("COM4"));
  EXPECT_EQ(port.path(), pty.slavePath);
  ::unsetenv("COM4");
}

// What a program that only learns "the port did not open" tells its user.
TEST(SerialPortTest, PortOpenFailureGivesTheDisplayNameAndTheSystemsReason) {
  testsupport::TempDir dir;
  testsupport::writeText(dir.file("plain"), "x");
  platform::PseudoTerminal pty;
  ASSERT_TRUE(platform::openPseudoTerminal(pty));
  struct Case {
    std::string device;   // what COM7 names; "" leaves it unset
    std::string name;     // the port asked for
    std::string message;  // "" when the port opens
  };
  const Case cases[] = {
      {"/dev/no-such-serial-device", "COM7", "COM7 (/dev/no-such-serial-device): No such file or directory"},
      {dir.file("plain"), "COM7", "COM7 (" + dir.file("plain") + "): Not a serial device"},
      {"", dir.file("plain"), dir.file("plain") + ": Not a serial device"},
      {pty.slavePath, "COM7", ""},
  };
  for (const auto& c : cases) {
    if (c.device.empty()) {
      ::unsetenv("COM7");
    } else {
      ::setenv("COM7", c.device.c_str(), 1);
    }
    // The third case names a path rather than a COM name, so the message carries the bare path;
    // the last names the live slave side, which opens and gives ok with an empty error.
    const common::Result r = platform::portOpenFailure(c.name);
    EXPECT_EQ(r.error, c.message) << c.device;
    EXPECT_EQ(r.ok, c.message.empty()) << c.device;
  }
  ::unsetenv("COM7");
  // With COM7 unset, the display name shows the default device it resolves to; a plain path shows
  // as itself.
  EXPECT_EQ(platform::portDisplayName("COM7"), "COM7 (/dev/ttyS6)");
  EXPECT_EQ(platform::portDisplayName("/dev/ttyUSB0"), "/dev/ttyUSB0");
}

struct ModeCase {
  const char* text;
  bool valid;
  LineSettings expected;
};

TEST(SerialPortTest, ModeTextParsing) {
  const LineSettings base{9600, 'N', 8, 1};
  const ModeCase cases[] = {
      {"baud=115200 parity=N data=8 stop=1", true, {115200, 'N', 8, 1}},
      {"baud=9600 parity=e data=7 stop=2", true, {9600, 'E', 7, 2}},
      {"STOP=2 Baud=19200", true, {19200, 'N', 8, 2}},  // any order, missing keys kept
      {"", true, base},
      {"baud=14400  parity=O", true, {14400, 'O', 8, 1}},
      {"baud=abc", false, {}},
      {"baud=0", false, {}},
      {"parity=X", false, {}},
      {"parity=NO", false, {}},
      {"data=9", false, {}},
      {"stop=3", false, {}},
      {"speed=9600", false, {}},
      {"baud", false, {}},
  };
  for (const auto& c : cases) {
    const auto parsed = platform::parseModeText(c.text, base);
    EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
    // Values are compared only for valid cases, whose expected settings take base's value for each
    // missing key.
    if (parsed && c.valid) {
      EXPECT_EQ(*parsed, c.expected) << c.text;
    }
  }
}

}  // namespace
