// A /sys and a /dev tree in a temporary folder, laid out as the kernel and
// udev lay out serial devices, for the serial device listing: class/tty
// entries that are links into devices/, "device" and "driver" links, a UART's
// port type, a USB device's ids two or three folders above its tty, and
// /dev/serial/by-id links. The device files in dev/ are plain files.
#pragma once

#include <string>

#include "common/test_support/test_support.h"

namespace testsupport {

class FakeSerialTree {
 public:
  FakeSerialTree();

  // The folders standing for /sys and /dev.
  std::string sysfs() const { return dir_.file("sys"); }
  std::string dev() const { return dir_.file("dev"); }

  // A built-in UART: ttyS<n> under a PNP device, bound to "serial", with
  // the port type `type` (0: the kernel found no UART there). With
  // `serialBase`, as newer kernels lay it out: the tty hangs from the
  // serial core's "port" device below its "ctrl" device below the PNP one.
  void addUart(const std::string& name, int type, bool serialBase = false);
  // A USB serial adapter (ttyUSB<n>, a usb-serial port below the interface)
  // or a USB modem (ttyACM<n>, right below the interface, driver cdc_acm).
  // `byId` names its /dev/serial/by-id link ("" for none).
  struct Usb {
    std::string name;
    std::string driver;
    std::string vendorId, productId, product;
    std::string byId;
  };
  void addUsb(const Usb& usb);
  // A tty with no device behind it (a virtual console).
  void addVirtual(const std::string& name);

 private:
  void classLink(const std::string& name, const std::string& ttyFolder);
  TempDir dir_;
  int usbPorts_ = 0;
};

}  // namespace testsupport
