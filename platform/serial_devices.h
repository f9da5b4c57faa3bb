// The serial devices this computer has, as the kernel lists them under
// /sys/class/tty: built-in UARTs that are really there (a ttyS whose port
// type is not "unknown": the kernel makes ttyS0 to ttyS3 whether or not a
// UART answers), USB serial adapters (ttyUSB) and USB modems (ttyACM).
#pragma once

#include <string>
#include <vector>

namespace platform {

// Environment variables that point the listing at another tree, for tests:
// a folder laid out as /sys (class/tty, devices) and one as /dev (the device
// files and serial/by-id; a COM number's default device lies there too).
inline constexpr const char* kSysfsRootVariable = "RECEIVER_SUITE_SYSFS";
inline constexpr const char* kDevRootVariable = "RECEIVER_SUITE_DEV";

struct SerialDevice {
  std::string device;      // "/dev/ttyUSB0"
  std::string stableName;  // "/dev/serial/by-id/usb-..." that follows the adapter, or ""
  std::string driver;      // "ftdi_sio", "cdc_acm", "serial8250", or ""
  // USB only, as the kernel gives them ("0403", "6001", "FT232R USB UART").
  std::string vendorId;
  std::string productId;
  std::string product;

  bool operator==(const SerialDevice&) const = default;
};

// The devices under the roots the variables above name (/sys and /dev when
// unset), in name order: ttyACM, ttyS, ttyUSB, each by number.
std::vector<SerialDevice> listSerialDevices();
std::vector<SerialDevice> listSerialDevices(const std::string& sysfsRoot, const std::string& devRoot);

}  // namespace platform
