/*
 * Builds the fake sysfs and dev trees under a temporary folder. The constructor makes the
 * class/tty and serial/by-id folders, and each add call then creates the tty's folder under
 * devices, the class/tty link to it, an empty device file in dev, and the "device" and "driver"
 * links. All links are relative, as the kernel and udev make them. addUsb counts its calls in
 * usbPorts_, so each USB device gets its own bus folder.
 */
#include "common/test_support/fake_serial_tree.h"

#include <filesystem>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// A relative link, as sysfs and udev make them.
void relativeLink(const fs::path& at, const fs::path& target) {
  fs::create_directories(at.parent_path());
  // The target is made relative to the folder that holds the link, so the link resolves within the
  // temporary tree.
  fs::create_symlink(fs::relative(target, at.parent_path()), at);
}

}  // namespace

FakeSerialTree::FakeSerialTree() {
  fs::create_directories(sysfs() + "/class/tty");
  fs::create_directories(dev() + "/serial/by-id");
}

void FakeSerialTree::classLink(const std::string& name, const std::string& ttyFolder) {
  fs::create_directories(ttyFolder);
  relativeLink(fs::path(sysfs()) / "class/tty" / name, ttyFolder);
  // The device node is an empty plain file; only its presence matters.
  writeText(dev() + "/" + name, "");
}

void FakeSerialTree::addUart(const std::string& name, int type, bool serialBase) {
  // The PNP name is built from the characters after the fourth, so ttyS1 gives 00:01.
  const std::string pnpName = "00:0" + name.substr(4);
  const fs::path pnp = fs::path(sysfs()) / "devices/pnp0" / pnpName;
  // With serialBase, ttyS1's tty hangs from devices/pnp0/00:01/00:01:0/00:01:0.0; without it,
  // straight from 00:01.
  const fs::path device = serialBase ? pnp / (pnpName + ":0") / (pnpName + ":0.0") : pnp;
  const fs::path tty = device / "tty" / name;
  classLink(name, tty.string());
  writeText((tty / "type").string(), std::to_string(type) + "\n");
  relativeLink(tty / "device", device);
  const fs::path sys(sysfs());
  // The serial-base driver folders are made even when serialBase is false.
  for (const char* driver : {"bus/pnp/drivers/serial", "bus/serial-base/drivers/ctrl", "bus/serial-base/drivers/port"})
    fs::create_directories(sys / driver);
  relativeLink(pnp / "driver", sys / "bus/pnp/drivers/serial");
  if (serialBase) {
    // The ctrl driver is bound to the parent of the tty's device, and the port driver to that
    // device itself.
    relativeLink(device.parent_path() / "driver", sys / "bus/serial-base/drivers/ctrl");
    relativeLink(device / "driver", sys / "bus/serial-base/drivers/port");
  }
}

void FakeSerialTree::addUsb(const Usb& usb) {
  // The first call gives bus 1-1 with interface 1-1:1.0, the second 1-2.
  const std::string bus = "1-" + std::to_string(++usbPorts_);
  const fs::path usbDevice = fs::path(sysfs()) / "devices/pci0000:00/0000:00:14.0/usb1" / bus;
  const fs::path interface = usbDevice / (bus + ":1.0");
  fs::create_directories(interface);
  writeText((usbDevice / "idVendor").string(), usb.vendorId + "\n");
  writeText((usbDevice / "idProduct").string(), usb.productId + "\n");
  if (!usb.product.empty()) writeText((usbDevice / "product").string(), usb.product + "\n");
  // ttyACM names count as modems; any other name is laid out as a usb-serial adapter.
  const bool modem = usb.name.rfind("ttyACM", 0) == 0;
  // A modem's tty hangs from the interface; an adapter's from its
  // usb-serial port below the interface.
  const fs::path device = modem ? interface : interface / usb.name;
  const fs::path tty = device / "tty" / usb.name;
  classLink(usb.name, tty.string());
  relativeLink(tty / "device", device);
  // A modem's driver folder sits under bus/usb, an adapter's under bus/usb-serial.
  const fs::path driver = fs::path(sysfs()) / (modem ? "bus/usb/drivers/" : "bus/usb-serial/drivers/") / usb.driver;
  fs::create_directories(driver);
  relativeLink(device / "driver", driver);
  // The by-id link points at the plain file in dev, as udev's links point at the device node.
  if (!usb.byId.empty()) relativeLink(fs::path(dev()) / "serial/by-id" / usb.byId, fs::path(dev()) / usb.name);
}

void FakeSerialTree::addVirtual(const std::string& name) {
  classLink(name, sysfs() + "/devices/virtual/tty/" + name);
}

}  // namespace testsupport
