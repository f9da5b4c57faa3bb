// The loader's serial port: device names, failed opens and the batch
// hand-over between the reader thread and the owner.
#include "loader/serial_comm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/events.h"

namespace loader {

using namespace std::chrono_literals;

namespace {

TEST(SerialCommTest, PortNumbersAboveTenOpenTheFixedDevice) {
  EXPECT_EQ(CSerialComm::deviceName(3), "COM3");
  EXPECT_EQ(CSerialComm::deviceName(10), "COM10");
  EXPECT_EQ(CSerialComm::deviceName(11), "\\\\.\\TELNET");
}

TEST(SerialCommTest, APortThatCannotBeOpenedIsReportedAndLeftClosed) {
  ::setenv("COM4", "/nonexistent/tty", 1);
  CSerialComm port;
  EXPECT_FALSE(port.Open(4, 9600));
  EXPECT_FALSE(port.IsConnected());
  // Named as the user chose it, with the device it stands for.
  EXPECT_EQ(port.openFailure().error, "COM4 (/nonexistent/tty): No such file or directory");
  EXPECT_EQ(port.openFailure().kind, common::ErrorKind::NotFound);
  EXPECT_FALSE(port.Open(0, 9600)) << "no port selected";
  EXPECT_EQ(port.openFailure().error, "COM0: No such device");
  ::unsetenv("COM4");
}

class SerialCommPtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::openPseudoTerminal(pty));
    ::setenv("COM5", pty.slavePath.c_str(), 1);
    port.SetOwner([this](size_t count) {
      {
        std::lock_guard lock(mutex);
        batches.emplace_back(port.batch().begin(), port.batch().begin() + long(count));
      }
      arrived.set();
    });
    ASSERT_TRUE(port.Open(5, 115200));
  }

  // The reader calls back into the members below, so it ends first.
  void TearDown() override { port.Close(); }

  size_t batchCount() {
    std::lock_guard lock(mutex);
    return batches.size();
  }

  platform::PseudoTerminal pty;
  CSerialComm port;
  std::mutex mutex;
  std::vector<std::vector<uint8_t>> batches;
  platform::AutoResetEvent arrived;
};

TEST_F(SerialCommPtyTest, BytesArrivingDuringHandlingWaitAndComeAsTheNextBatch) {
  const std::vector<uint8_t> first = {1, 2, 3, 4, 5};
  const std::vector<uint8_t> second = {9, 8, 7};
  ASSERT_TRUE(pty.master.write(first));
  ASSERT_TRUE(arrived.wait(5s));
  EXPECT_EQ(port.pending(), first.size());

  // The owner is still busy with the first batch: nothing more is read.
  ASSERT_TRUE(pty.master.write(second));
  EXPECT_FALSE(arrived.wait(100ms));
  EXPECT_EQ(batchCount(), 1u);
  EXPECT_EQ(port.batch().size(), first.size()) << "the first batch must stay intact";

  port.batchHandled();
  ASSERT_TRUE(arrived.wait(5s));
  std::lock_guard lock(mutex);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0], first);
  EXPECT_EQ(batches[1], second);
}

TEST_F(SerialCommPtyTest, DisconnectEndsAWaitingReaderAndOneHoldingABatch) {
  // Waiting for input.
  port.Disconnect();
  EXPECT_FALSE(port.IsConnected());

  // Holding a batch that its owner never takes (a window closed meanwhile).
  ASSERT_TRUE(port.Open(5, 9600));
  ASSERT_TRUE(pty.master.write(std::vector<uint8_t>{1, 0, 32, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(arrived.wait(5s));
  port.Close();
  EXPECT_FALSE(port.IsConnected());
}

TEST_F(SerialCommPtyTest, AReopenedPortWaitsUntilTheOwnerHasHandledTheOldBatch) {
  ASSERT_TRUE(pty.master.write(std::vector<uint8_t>{1, 2}));
  ASSERT_TRUE(arrived.wait(5s));
  // While handling it, the owner reopens the port at another speed, and the
  // far side answers at once.
  ASSERT_TRUE(port.Open(5, 9600));
  ASSERT_TRUE(pty.master.write(std::vector<uint8_t>{3}));
  EXPECT_FALSE(arrived.wait(100ms));
  EXPECT_EQ(port.batch().size(), 2u);
  port.batchHandled();
  ASSERT_TRUE(arrived.wait(5s));
  std::lock_guard lock(mutex);
  EXPECT_EQ(batches.back(), std::vector<uint8_t>{3});
}

// The far side closes the line (a receiver switched off, a pseudo-terminal
// whose other end went away): the owner learns of it instead of the reader
// looking at a dead line for ever.
TEST_F(SerialCommPtyTest, AFarSideThatClosesTheLineIsReportedToTheOwner) {
  platform::AutoResetEvent hungUp;
  port.Close();  // the handler is set while no reader runs
  port.SetHangUpHandler([&] { hungUp.set(); });
  ASSERT_TRUE(port.Open(5, 115200));
  EXPECT_FALSE(port.HungUp());
  pty.master.close();
  ASSERT_TRUE(hungUp.wait(5s));
  EXPECT_TRUE(port.HungUp());
  EXPECT_EQ(batchCount(), 0u);
  port.Close();
  EXPECT_FALSE(port.IsConnected());
}

}  // namespace

}  // namespace loader
