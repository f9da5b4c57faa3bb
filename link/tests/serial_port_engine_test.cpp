// The serial port engine over a real pseudo-terminal: the test holds the far
// end (the master side) and a fake protocol records what the engine hands it.
#include "link/link_serial_port.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/events.h"
#include "platform/serial_port.h"

using namespace std::chrono_literals;
using linkra::CSerialPort;

namespace {

constexpr auto kPatience = 5s;

// Records every byte it is given. An optional hook runs first, on the
// monitoring thread, as the protocol's own reactions would.
class FakeReceiver : public linkra::ByteReceiver {
 public:
  std::function<void(uint8_t)> onByte;  // set before monitoring starts

  int Communication(uint8_t byte) override {
    if (onByte) onByte(byte);
    {
      std::lock_guard lock(m_);
      bytes_.push_back(byte);
    }
    cv_.notify_all();
    return 1;
  }

  // The bytes received so far once there are at least n (or after the wait).
  std::vector<uint8_t> waitFor(size_t n) {
    std::unique_lock lock(m_);
    cv_.wait_for(lock, kPatience, [&] { return bytes_.size() >= n; });
    return bytes_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<uint8_t> bytes_;
};

struct Report {
  std::string text, caption;
};

class ReportLog {
 public:
  linkra::ErrorReporter reporter() {
    return [this](const std::string& text, const std::string& caption) {
      {
        std::lock_guard lock(m_);
        reports_.push_back({text, caption});
      }
      cv_.notify_all();
    };
  }
  bool waitFor(size_t n, std::chrono::milliseconds timeout = kPatience) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, timeout, [&] { return reports_.size() >= n; });
  }
  std::vector<Report> all() {
    std::lock_guard lock(m_);
    return reports_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Report> reports_;
};

class SerialEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = platform::openPseudoTerminal(pty_);
    ASSERT_TRUE(r) << r.error;
    ::setenv("COM3", pty_.slavePath.c_str(), 1);
    port_.SetErrorReporter(log_.reporter());
  }
  void TearDown() override {
    port_.StopMonitoring();
    ::unsetenv("COM3");
  }

  // Opens COM3 the way the library does.
  int open() { return port_.InitPort(&rx_, 3, 115200, 'N', 8, 1, 9, 4096, 3); }

  std::vector<uint8_t> readFromFarEnd(size_t n) {
    std::vector<uint8_t> out;
    uint8_t buf[512];
    while (out.size() < n) {
      auto r = pty_.master.read(std::span(buf, std::min(sizeof buf, n - out.size())), kPatience);
      if (r.status != platform::SerialPort::Wait::Readable) break;
      out.insert(out.end(), buf, buf + r.count);
    }
    return out;
  }

  void sendFromFarEnd(std::vector<uint8_t> bytes) { ASSERT_TRUE(pty_.master.write(bytes)); }

  // Waits until the port's input queue holds n bytes (seen through the
  // pair's own slave descriptor, which shares the queue).
  bool inputQueued(int n) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int count = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (::ioctl(pty_.slaveKeeper, FIONREAD, &count) == 0 && count >= n) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  bool eventuallyIdle() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (port_.GetBuffeindex() != 1) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Makes the monitoring thread stop inside Communication when it gets
  // `byte`, until release is set. entered tells that it got there.
  void holdThreadOn(uint8_t byte) {
    rx_.onByte = [this, byte](uint8_t b) {
      if (b != byte) return;
      entered_.set();
      release_.wait(kPatience);
    };
  }

  platform::PseudoTerminal pty_;
  FakeReceiver rx_;
  ReportLog log_;
  CSerialPort port_;
  platform::ManualResetEvent entered_, release_;
};

TEST_F(SerialEngineTest, OpensTheMappedPortWithTheLinkSettingsAndDeliversEveryByte) {
  ASSERT_EQ(open(), 1);
  EXPECT_EQ(port_.isCommValid(), 1);
  EXPECT_EQ(port_.GetDCB(), (platform::LineSettings{115200, 'N', 8, 1}));
  EXPECT_EQ(port_.GetWriteBufferSize(), 4096u);
  EXPECT_EQ(port_.GetCommEvents(), 9u);
  EXPECT_EQ(port_.GetBuffeindex(), 1);
  ASSERT_EQ(port_.StartMonitoring(), 1);

  // More than one read's worth, with every byte value, in order.
  std::vector<uint8_t> stream;
  for (int i = 0; i < 10000; ++i) stream.push_back(uint8_t(i * 31 + i / 256));
  sendFromFarEnd(stream);
  EXPECT_EQ(rx_.waitFor(stream.size()), stream);
  EXPECT_TRUE(log_.all().empty());
}

TEST_F(SerialEngineTest, RingHoldsThreePacketsInOrderAndRefusesWhatItCannotTake) {
  holdThreadOn(0xAA);
  ASSERT_EQ(open(), 1);
  ASSERT_EQ(port_.StartMonitoring(), 1);
  sendFromFarEnd({0xAA});
  ASSERT_TRUE(entered_.wait(kPatience));

  // The thread is busy, so the packets wait in the ring.
  const std::vector<uint8_t> a{1, 2, 3}, b(46, 0x7E), c{9};
  EXPECT_TRUE(port_.WriteToPort(a.data(), a.size()));
  EXPECT_TRUE(port_.WriteToPort(b.data(), b.size()));
  EXPECT_TRUE(port_.WriteToPort(c.data(), c.size()));
  EXPECT_EQ(port_.GetBuffeindex(), 0);
  // A fourth would overwrite an unsent packet.
  EXPECT_FALSE(port_.WriteToPort(a.data(), a.size()));
  const std::vector<uint8_t> tooBig(4097, 0);
  EXPECT_FALSE(port_.WriteToPort(tooBig.data(), tooBig.size()));
  EXPECT_FALSE(port_.WriteToPort(a.data(), 0));

  release_.set();
  std::vector<uint8_t> expected = a;
  expected.insert(expected.end(), b.begin(), b.end());
  expected.insert(expected.end(), c.begin(), c.end());
  EXPECT_EQ(readFromFarEnd(expected.size()), expected);
  EXPECT_TRUE(eventuallyIdle());

  // The ring wraps: slots freed by sending take new packets.
  for (int round = 0; round < 4; ++round) {
    const uint8_t packet[2] = {uint8_t(round), 0x55};
    ASSERT_TRUE(port_.WriteToPort(packet, 2));
    EXPECT_EQ(readFromFarEnd(2), std::vector<uint8_t>(packet, packet + 2));
  }
}

// Replies come while packets go out; sending must never drop input that has
// not been read yet.
TEST_F(SerialEngineTest, SendingNeverDiscardsReceivedBytes) {
  constexpr size_t kPacket = 10;
  std::atomic<int> acks = 0;
  // Like the protocol, acknowledge from the monitoring thread itself.
  rx_.onByte = [&](uint8_t byte) {
    if (byte % 16 != 0) return;
    const std::vector<uint8_t> ack(kPacket, 'A');
    if (port_.WriteToPort(ack.data(), ack.size())) ++acks;
  };
  ASSERT_EQ(open(), 1);
  ASSERT_EQ(port_.StartMonitoring(), 1);

  std::vector<uint8_t> farEndGot;
  std::atomic<bool> farEndStop = false;
  std::thread drain([&] {
    uint8_t buf[512];
    while (!farEndStop) {
      auto r = pty_.master.read(buf, 20ms);
      if (r.status == platform::SerialPort::Wait::Readable) farEndGot.insert(farEndGot.end(), buf, buf + r.count);
    }
  });
  std::atomic<int> others = 0;
  std::atomic<bool> writerStop = false;
  std::thread writer([&] {  // a transfer thread queueing its own packets
    const std::vector<uint8_t> packet(kPacket, 'B');
    while (!writerStop) {
      if (port_.WriteToPort(packet.data(), packet.size())) ++others;
      std::this_thread::sleep_for(100us);
    }
  });

  std::vector<uint8_t> stream;
  for (size_t i = 0; i < 30000; ++i) stream.push_back(uint8_t(i * 7 + i / 251));
  for (size_t at = 0, step = 1; at < stream.size(); at += step, step = step % 97 + 13) {
    const size_t n = std::min(step, stream.size() - at);
    ASSERT_TRUE(pty_.master.write(std::span(stream.data() + at, n)));
  }
  EXPECT_EQ(rx_.waitFor(stream.size()), stream);

  writerStop = true;
  writer.join();
  EXPECT_TRUE(eventuallyIdle());
  port_.StopMonitoring();
  farEndStop = true;
  drain.join();
  const size_t expected = kPacket * size_t(acks + others);
  while (farEndGot.size() < expected) {  // what was still on its way
    uint8_t buf[512];
    auto r = pty_.master.read(buf, kPatience);
    if (r.status != platform::SerialPort::Wait::Readable) break;
    farEndGot.insert(farEndGot.end(), buf, buf + r.count);
  }

  // Every packet left whole: the output is a sequence of intact packets.
  ASSERT_EQ(farEndGot.size() % kPacket, 0u);
  int gotA = 0, gotB = 0;
  for (size_t at = 0; at < farEndGot.size(); at += kPacket) {
    const uint8_t tag = farEndGot[at];
    EXPECT_TRUE(std::all_of(farEndGot.begin() + long(at), farEndGot.begin() + long(at + kPacket),
                            [&](uint8_t x) { return x == tag; }));
    (tag == 'A' ? gotA : gotB)++;
  }
  EXPECT_EQ(gotA, acks.load());
  EXPECT_EQ(gotB, others.load());
  EXPECT_GT(acks.load(), 1000);
}

TEST_F(SerialEngineTest, FlushPortDropsInputNotYetRead) {
  holdThreadOn(0xAA);
  ASSERT_EQ(open(), 1);
  ASSERT_EQ(port_.StartMonitoring(), 1);
  sendFromFarEnd({0xAA});
  ASSERT_TRUE(entered_.wait(kPatience));
  sendFromFarEnd({1, 2, 3, 4, 5});
  ASSERT_TRUE(inputQueued(5));
  EXPECT_EQ(port_.FlushPort(), 0);
  release_.set();
  sendFromFarEnd({0x42});
  EXPECT_EQ(rx_.waitFor(2), (std::vector<uint8_t>{0xAA, 0x42}));
}

TEST_F(SerialEngineTest, ClosedPortTakesNothing) {
  const uint8_t packet[4] = {1, 2, 3, 4};
  auto expectClosed = [&] {
    EXPECT_EQ(port_.isCommValid(), 0);
    EXPECT_FALSE(port_.WriteToPort(packet, 4));
    EXPECT_EQ(port_.FlushPort(), -4);
    EXPECT_EQ(port_.StartMonitoring(), 0);
    EXPECT_FALSE(port_.isMonitoring());
  };
  expectClosed();
  ASSERT_EQ(open(), 1);
  ASSERT_EQ(port_.StartMonitoring(), 1);
  EXPECT_EQ(port_.StopMonitoring(), 1);
  expectClosed();
}

TEST_F(SerialEngineTest, PortsThatCannotBeOpenedReturnZeroQuietly) {
  ::setenv("COM4", "/dev/no-such-serial-device", 1);
  EXPECT_EQ(port_.InitPort(&rx_, 4, 115200, 'N', 8, 1, 9, 4096, 3), 0);
  ::unsetenv("COM4");
  EXPECT_EQ(port_.InitPort(&rx_, 0, 115200, 'N', 8, 1, 9, 4096, 3), 0);
  {
    platform::SerialPort otherProgram;
    ASSERT_TRUE(otherProgram.open(pty_.slavePath));
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(port_.isCommValid(), 0);
  }
  EXPECT_TRUE(log_.all().empty());
  // Once the other program lets go, the same port opens.
  EXPECT_EQ(open(), 1);
}

TEST_F(SerialEngineTest, SettingsThatCannotBeAppliedAreReportedAndThePortStillWorks) {
  ASSERT_EQ(port_.InitPort(&rx_, 3, 0, 'N', 8, 1, 9, 4096, 3), 1);
  ASSERT_TRUE(log_.waitFor(1));
  const auto reports = log_.all();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text,
            "WARNING:  BuildCommDCB() Failed with the following error: \n"
            "bad mode text \"baud=0 parity=N data=8 stop=1\"\nPort: 3\n");
  EXPECT_EQ(reports[0].caption, "Application Error");

  ASSERT_EQ(port_.StartMonitoring(), 1);
  const uint8_t packet[2] = {0x7E, 0xE7};
  ASSERT_TRUE(port_.WriteToPort(packet, 2));
  EXPECT_EQ(readFromFarEnd(2), (std::vector<uint8_t>{0x7E, 0xE7}));
}

TEST_F(SerialEngineTest, DefaultReporterWritesToStandardError) {
  CSerialPort port;
  testing::internal::CaptureStderr();
  ASSERT_EQ(port.InitPort(&rx_, 3, 115200, 'Q', 8, 1, 9, 4096, 3), 1);
  port.StopMonitoring();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Application Error: WARNING:  BuildCommDCB() Failed with the following error: \n"
            "bad mode text \"baud=115200 parity=Q data=8 stop=1\"\nPort: 3\n");
}

TEST_F(SerialEngineTest, ReopeningAMonitoredPortStartsAFreshSession) {
  holdThreadOn(0xAA);
  ASSERT_EQ(open(), 1);
  ASSERT_EQ(port_.StartMonitoring(), 1);
  sendFromFarEnd({0xAA});
  ASSERT_TRUE(entered_.wait(kPatience));
  const uint8_t stale[3] = {5, 5, 5};
  ASSERT_TRUE(port_.WriteToPort(stale, 3));
  release_.set();
  // Whatever the old session had queued may or may not have gone out; the
  // new one starts with an empty ring.
  ASSERT_EQ(open(), 1);
  EXPECT_FALSE(port_.isMonitoring());
  EXPECT_EQ(port_.GetBuffeindex(), 1);
  pty_.master.purge(platform::SerialPort::Purge::Input);

  ASSERT_EQ(port_.StartMonitoring(), 1);
  sendFromFarEnd({0x11, 0x22});
  EXPECT_EQ(rx_.waitFor(3), (std::vector<uint8_t>{0xAA, 0x11, 0x22}));
  const uint8_t fresh[2] = {0x33, 0x44};
  ASSERT_TRUE(port_.WriteToPort(fresh, 2));
  EXPECT_EQ(readFromFarEnd(2), (std::vector<uint8_t>{0x33, 0x44}));
}

TEST_F(SerialEngineTest, StoppingWhileAnotherThreadWritesIsSafe) {
  ASSERT_EQ(open(), 1);
  ASSERT_EQ(port_.StartMonitoring(), 1);
  // The writer keeps writing from before the stop until well after it; the
  // test moves on only when it has seen each of those moments happen.
  std::mutex m;
  std::condition_variable cv;
  int acceptedBeforeStop = 0;
  int attemptsAfterStop = 0;
  int acceptedAfterStop = 0;
  bool stopped = false;
  constexpr int kAttemptsAfterStop = 2000;
  std::thread writer([&] {
    const uint8_t packet[46] = {};
    for (;;) {
      std::unique_lock lock(m);
      const bool wasStopped = stopped;
      if (wasStopped && attemptsAfterStop == kAttemptsAfterStop) return;
      lock.unlock();
      const bool accepted = port_.WriteToPort(packet, sizeof packet);
      lock.lock();
      if (!wasStopped) {
        acceptedBeforeStop += accepted;
      } else {
        ++attemptsAfterStop;
        acceptedAfterStop += accepted;
      }
      cv.notify_all();
    }
  });
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, kPatience, [&] { return acceptedBeforeStop > 0; }));
  }
  EXPECT_EQ(port_.StopMonitoring(), 1);
  {
    std::lock_guard lock(m);
    stopped = true;
  }
  writer.join();
  EXPECT_EQ(attemptsAfterStop, kAttemptsAfterStop);
  EXPECT_EQ(acceptedAfterStop, 0);
  EXPECT_FALSE(port_.isMonitoring());
}

TEST_F(SerialEngineTest, FarEndHangUpIsReportedOnceAndStoppingStillWorks) {
  ASSERT_EQ(open(), 1);
  ASSERT_EQ(port_.StartMonitoring(), 1);
  pty_.master.close();
  ASSERT_TRUE(log_.waitFor(1));
  // A dead port is not reported again on every retry.
  EXPECT_FALSE(log_.waitFor(2, 700ms));
  const auto reports = log_.all();
  const std::string& text = reports[0].text;
  EXPECT_EQ(text.rfind("WARNING:  ", 0), 0u) << text;
  EXPECT_NE(text.find(" Failed with the following error: \n" + pty_.slavePath + ": the far end hung up\nPort: 3\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(port_.StopMonitoring(), 1);
  EXPECT_FALSE(port_.isMonitoring());
}

}  // namespace
