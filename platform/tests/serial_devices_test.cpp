// The serial device listing read from a fake /sys and /dev tree.
#include "platform/serial_devices.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/test_support/fake_serial_tree.h"

namespace platform {

void PrintTo(const SerialDevice& d, std::ostream* os) {
  *os << "{" << d.device << ", " << d.stableName << ", " << d.driver << ", " << d.vendorId << ":" << d.productId
      << ", " << d.product << "}";
}

}  // namespace platform

namespace {

using platform::SerialDevice;

TEST(SerialDevicesTest, ListsPresentUartsAndUsbDevicesWithTheirDetailsInNameOrder) {
  testsupport::FakeSerialTree tree;
  tree.addUart("ttyS0", 4);
  tree.addUart("ttyS1", 0);  // a name the kernel keeps for a UART that is not there
  tree.addUart("ttyS2", 4, true);
  tree.addUsb({"ttyUSB10", "pl2303", "067b", "2303", "", ""});
  tree.addUsb({"ttyUSB2", "ftdi_sio", "0403", "6001", "FT232R USB UART",
               "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"});
  tree.addUsb({"ttyACM0", "cdc_acm", "2341", "0043", "Uno", "usb-Maker_Uno_123-if00"});
  tree.addVirtual("tty1");
  tree.addVirtual("ttyUSB7");  // a name without a device behind it

  const std::string dev = tree.dev();
  const std::vector<SerialDevice> expected = {
      {dev + "/ttyACM0", dev + "/serial/by-id/usb-Maker_Uno_123-if00", "cdc_acm", "2341", "0043", "Uno"},
      {dev + "/ttyS0", "", "serial", "", "", ""},
      {dev + "/ttyS2", "", "serial", "", "", ""},
      {dev + "/ttyUSB2", dev + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "ftdi_sio", "0403",
       "6001", "FT232R USB UART"},
      {dev + "/ttyUSB10", "", "pl2303", "067b", "2303", ""},
  };
  EXPECT_EQ(platform::listSerialDevices(tree.sysfs(), dev), expected);

  // The variables point the plain listing at the same tree.
  ::setenv(platform::kSysfsRootVariable, tree.sysfs().c_str(), 1);
  ::setenv(platform::kDevRootVariable, dev.c_str(), 1);
  EXPECT_EQ(platform::listSerialDevices(), expected);
  ::unsetenv(platform::kSysfsRootVariable);
  ::unsetenv(platform::kDevRootVariable);
}

TEST(SerialDevicesTest, ATreeWithoutTtysListsNothing) {
  testsupport::TempDir dir;
  EXPECT_TRUE(platform::listSerialDevices(dir.file("no-sys"), dir.file("no-dev")).empty());
}

}  // namespace
