// Which device a COM number stands for: the variable, the port map file and
// the default device, and changes to the file that keep what else it holds.
#include "platform/port_map.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "common/test_support/test_support.h"
#include "platform/serial_devices.h"
#include "platform/serial_port.h"

namespace {

using platform::PortMap;
using platform::PortSource;

// Points XDG_CONFIG_HOME at a fresh folder and clears the COM variables the
// tests use; puts both back afterwards.
class PortMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = old;
    ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    for (const char* name : {"COM3", "COM4", "COM200"}) ::unsetenv(name);
  }
  void TearDown() override {
    for (const char* name : {"COM3", "COM4", "COM200"}) ::unsetenv(name);
    if (savedConfig_) ::setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
  }

  std::string mapFile() const { return dir.file("config") + "/receiver-suite/ports"; }

  testsupport::TempDir dir;

 private:
  std::optional<std::string> savedConfig_;
};

TEST_F(PortMapTest, TheFileLivesInTheUsersConfigurationFolder) {
  EXPECT_EQ(platform::portMapPath(), mapFile());
  ::setenv("XDG_CONFIG_HOME", "", 1);
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(platform::portMapPath(), std::string(home) + "/.config/receiver-suite/ports");
}

TEST_F(PortMapTest, ChangingAMappingKeepsEveryOtherLine) {
  const std::string original =
      "# my adapters\n"
      "com3 = /dev/ttyUSB0\n"
      "\n"
      "COM4=/dev/ttyACM0\n"
      "COM3=/dev/old\n"
      "not a mapping\n";
  const struct {
    int number;
    const char* device;
    const char* text;
  } cases[] = {
      // The first line of the number is replaced in place, a later one dropped.
      {3, "/dev/serial/by-id/usb-x", "# my adapters\nCOM3=/dev/serial/by-id/usb-x\n\nCOM4=/dev/ttyACM0\nnot a mapping\n"},
      {3, "", "# my adapters\n\nCOM4=/dev/ttyACM0\nnot a mapping\n"},
      {7, "/dev/ttyUSB1", "# my adapters\ncom3 = /dev/ttyUSB0\n\nCOM4=/dev/ttyACM0\nCOM3=/dev/old\nnot a mapping\nCOM7=/dev/ttyUSB1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    PortMap map = PortMap::parse(original);
    EXPECT_EQ(map.device(3), "/dev/ttyUSB0");
    EXPECT_EQ(map.text(), original);
    map.set(c.number, c.device);
    EXPECT_EQ(map.text(), c.text);
  }
  EXPECT_EQ(PortMap::parse("COM5=\nCOM0=/dev/x\nCOM256=/dev/y\n").device(5), std::nullopt);
}

TEST_F(PortMapTest, TheVariableComesFirstThenTheFileThenTheBuiltInPort) {
  EXPECT_EQ(platform::resolvePortName("COM4"), "/dev/ttyS3");
  EXPECT_EQ(platform::portDevice(4)->source, PortSource::Default);

  ASSERT_TRUE(platform::mapPort(4, "/dev/ttyUSB0"));
  const auto written = testsupport::readBytes(mapFile());
  EXPECT_EQ(std::string(written.begin(), written.end()), "COM4=/dev/ttyUSB0\n");
  EXPECT_EQ(platform::resolvePortName("COM4"), "/dev/ttyUSB0");
  EXPECT_EQ(platform::portDevice(4)->source, PortSource::PortMap);
  EXPECT_EQ(platform::portDisplayName("COM4"), "COM4 (/dev/ttyUSB0)");

  ::setenv("COM4", "", 1);  // an empty variable names nothing
  EXPECT_EQ(platform::resolvePortName("COM4"), "/dev/ttyUSB0");
  ::setenv("COM4", "/dev/pts/9", 1);
  EXPECT_EQ(platform::resolvePortName("COM4"), "/dev/pts/9");
  EXPECT_EQ(platform::portDevice(4)->source, PortSource::Environment);
  ::unsetenv("COM4");

  ASSERT_TRUE(platform::mapPort(4, ""));
  EXPECT_EQ(platform::resolvePortName("COM4"), "/dev/ttyS3");
  EXPECT_EQ(platform::portDevice(0), std::nullopt);
}

// The link library and the loader open "COMn" through the serial port, so a
// mapped pseudo-terminal is what they reach.
TEST_F(PortMapTest, AMappedComNameOpensTheMappedDevice) {
  platform::PseudoTerminal pty;
  ASSERT_TRUE(platform::openPseudoTerminal(pty));
  ASSERT_TRUE(platform::mapPort(3, pty.slavePath));
  platform::SerialPort port;
  ASSERT_TRUE(port.open("COM3"));
  EXPECT_EQ(port.path(), pty.slavePath);
  EXPECT_EQ(platform::portNumberOf(pty.slavePath), 3);
}

TEST_F(PortMapTest, ADeviceIsFoundUnderAnyOfItsNames) {
  testsupport::writeText(dir.file("ttyUSB0"), "");
  std::filesystem::create_symlink(dir.file("ttyUSB0"), dir.file("by-id-link"));
  ASSERT_TRUE(platform::mapPort(4, dir.file("by-id-link")));
  ASSERT_TRUE(platform::mapPort(9, dir.file("ttyUSB0")));
  EXPECT_EQ(platform::portNumberOf(dir.file("ttyUSB0")), 4);
  EXPECT_EQ(platform::portNumberOf(dir.file("missing")), std::nullopt);
}

TEST_F(PortMapTest, APortWithNeitherMappingNorBuiltInDeviceIsNamedAsAProblem) {
  // The built-in ports live below the /dev the listing reads.
  ::setenv(platform::kDevRootVariable, dir.file("dev").c_str(), 1);
  EXPECT_EQ(platform::resolvePortName("COM4"), dir.file("dev") + "/ttyS3");
  EXPECT_EQ(platform::portProblem(4),
            "No device is chosen for COM4 and " + dir.file("dev") + "/ttyS3 does not exist: choose one with Device...");
  std::filesystem::create_directories(dir.file("dev"));
  testsupport::writeText(dir.file("dev/ttyS3"), "");
  EXPECT_EQ(platform::portProblem(4), "");
  EXPECT_NE(platform::portProblem(3), "");
  ASSERT_TRUE(platform::mapPort(3, "/dev/anything"));  // not opened before a transfer
  EXPECT_EQ(platform::portProblem(3), "");
  ASSERT_TRUE(platform::mapPort(3, ""));
  ::setenv("COM3", "/dev/whatever", 1);
  EXPECT_EQ(platform::portProblem(3), "");
  ::unsetenv(platform::kDevRootVariable);
}

TEST_F(PortMapTest, AFileThatCannotBeWrittenOrReadIsNamedAndLeftAlone) {
  // The configuration "folder" is a file: nothing can be created below it.
  testsupport::writeText(dir.file("config"), "");
  common::Result r = platform::mapPort(3, "/dev/ttyUSB0");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.path, mapFile());
  EXPECT_NE(r.error.find(mapFile() + ": "), std::string::npos) << r.error;
  std::filesystem::remove(dir.file("config"));

  // A map that exists but cannot be read is not replaced by one line.
  std::filesystem::create_directories(mapFile());
  r = platform::mapPort(3, "/dev/ttyUSB0");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.path, mapFile());
  EXPECT_TRUE(std::filesystem::is_directory(mapFile()));
  // Such a map counts as empty when a port is resolved.
  EXPECT_EQ(platform::resolvePortName("COM3"), "/dev/ttyS2");
}

}  // namespace
