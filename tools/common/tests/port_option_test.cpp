// What both tools share about ports, run through the built programs: the
// `ports` listing against a fake /sys and /dev tree with the COM number each
// device stands for, and --port refusing what is neither a COM number nor a
// serial device before anything is sent or written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "common/test_support/failing_writes.h"
#include "common/test_support/fake_serial_tree.h"
#include "common/test_support/test_support.h"
#include "platform/port_map.h"
#include "platform/serial_devices.h"

namespace {

using nlohmann::json;

std::string tool(const std::string& name) { return std::string(SUITE_BIN_DIR) + "/" + name; }

TEST(PortsCommandTest, ListsTheDevicesWithTheComNumberEachStandsFor) {
  testsupport::FakeSerialTree tree;
  tree.addUart("ttyS0", 4);
  tree.addUsb({"ttyUSB0", "ftdi_sio", "0403", "6001", "FT232R USB UART", "usb-FTDI_FT232R_A1B2-if00-port0"});
  tree.addUsb({"ttyACM0", "cdc_acm", "2341", "0043", "", ""});
  const std::string dev = tree.dev();
  const std::string byId = dev + "/serial/by-id/usb-FTDI_FT232R_A1B2-if00-port0";
  // COM4 by its stable name in the port map (the test's own configuration
  // folder, which the tools inherit), COM2 by its variable, COM1 by default.
  ASSERT_TRUE(platform::mapPort(4, byId));
  const std::string environment = std::string(platform::kSysfsRootVariable) + "='" + tree.sysfs() + "' " +
                                  platform::kDevRootVariable + "='" + dev + "' COM2='" + dev + "/ttyACM0' ";

  const auto listed = testsupport::runCommand(environment + tool("sattune-cli") + " ports --json");
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  const json expected = json::parse(R"([
    {"device": "DEV/ttyACM0", "stableName": null, "driver": "cdc_acm", "vendorId": "2341", "productId": "0043",
     "product": null, "com": 2},
    {"device": "DEV/ttyS0", "stableName": null, "driver": "serial", "vendorId": null, "productId": null,
     "product": null, "com": 1},
    {"device": "DEV/ttyUSB0", "stableName": "BYID", "driver": "ftdi_sio", "vendorId": "0403", "productId": "6001",
     "product": "FT232R USB UART", "com": 4}
  ])");
  std::string text = expected.dump();
  for (auto [from, to] : {std::pair<std::string, std::string>{"BYID", byId}, {"DEV", dev}})
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  EXPECT_EQ(json::parse(listed.out), json::parse(text));

  const auto plain = testsupport::runCommand(environment + tool("dabra-cli") + " ports");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.out, "COM2\t" + dev + "/ttyACM0\tcdc_acm\t2341:0043\n" +
                           "COM1\t" + dev + "/ttyS0\tserial\n" +
                           "COM4\t" + dev + "/ttyUSB0\tftdi_sio\t0403:6001 FT232R USB UART\t" + byId + "\n");
  // Both tools list alike.
  EXPECT_EQ(testsupport::runCommand(environment + tool("dabra-cli") + " ports --json").out, listed.out);

  const auto help = testsupport::runCommand(tool("sattune-cli") + " ports --help");
  EXPECT_NE(help.out.find(platform::kSysfsRootVariable), std::string::npos) << help.out;
  EXPECT_NE(help.out.find(platform::portMapPath()), std::string::npos) << help.out;
}

TEST(PortsCommandTest, APortThatIsNoSerialDeviceIsRefusedBeforeAnythingIsWritten) {
  testsupport::TempDir dir;
  testsupport::writeText(dir.file("plain"), "");
  testsupport::writeBytes(dir.file("db.bin"), std::vector<uint8_t>(262144, 0xFF));
  const std::string missing = dir.file("no-such-tty");
  const std::string out = dir.file("out");
  const struct {
    std::string command;  // the tool and its command, before --port
    std::string port;
    int exitCode;
    std::string error;  // the whole of standard error, or its start for a usage error
  } cases[] = {
      {"sattune-cli upload " + out + ".tcd", missing, 1, "sattune-cli: " + missing + ": No such file or directory\n"},
      {"sattune-cli echo", dir.file("plain"), 1, "sattune-cli: " + dir.file("plain") + ": Not a serial device\n"},
      {"dabra-cli fetch " + out + ".bin", missing, 1, "dabra-cli: " + missing + ": No such file or directory\n"},
      {"dabra-cli flash " + dir.file("db.bin"), dir.file("plain"), 1,
       "dabra-cli: " + dir.file("plain") + ": Not a serial device\n"},
      {"sattune-cli echo", "0", 2, "sattune-cli: --port: \"0\" is neither a COM port number from 1 to 255"},
      {"dabra-cli fetch " + out + ".bin", "256", 2, "dabra-cli: --port: \"256\" is neither"},
      {"sattune-cli echo", "ttyUSB0", 2, "sattune-cli: --port: \"ttyUSB0\" is neither"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " --port " + c.port);
    const auto run = testsupport::runCommand(tool(c.command) + " --port '" + c.port + "' --timeout 1");
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err.substr(0, c.exitCode == 1 ? std::string::npos : c.error.size()), c.error);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>({"db.bin", "plain"}));
}

}  // namespace
