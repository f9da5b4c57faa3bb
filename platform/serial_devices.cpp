#include "platform/serial_devices.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKinds[] = {"ttyACM", "ttyS", "ttyUSB"};

// How far up from a tty's device the USB device with its ids may sit: the
// usb-serial port and the interface lie between them for a ttyUSB, the
// interface alone for a ttyACM.
constexpr int kUsbLevels = 4;

std::string rootFrom(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  return value && *value ? value : fallback;
}

// The kind and number of a name the listing takes ("ttyUSB3": 2, 3).
std::optional<std::pair<size_t, int>> kindOf(const std::string& name) {
  for (size_t k = 0; k < std::size(kKinds); ++k) {
    const std::string prefix = kKinds[k];
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    return std::pair{k, std::stoi(digits)};
  }
  return std::nullopt;
}

// The first line of a small sysfs attribute, "" when it cannot be read.
std::string attribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return "";
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// A UART the kernel merely reserved a name for has the type 0 (unknown).
bool uartPresent(const fs::path& ttyFolder) {
  const std::string type = attribute(ttyFolder / "type");
  return !type.empty() && type != "0";
}

// Newer kernels hang a UART's tty from the serial core's own "port" and
// "ctrl" devices, below the device of the driver that found the UART; that
// driver is the one worth naming.
constexpr int kSerialBaseLevels = 3;

std::string driverOf(const fs::path& device) {
  std::error_code ec;
  fs::path folder = fs::canonical(device, ec);
  if (ec) return "";
  for (int level = 0; level <= kSerialBaseLevels; ++level) {
    std::error_code linkError;
    const fs::path target = fs::read_symlink(folder / "driver", linkError);
    if (linkError) return "";
    if (target.string().find("/bus/serial-base/") == std::string::npos || !folder.has_parent_path())
      return target.filename().string();
    folder = folder.parent_path();
  }
  return "";
}

void readUsbIds(const fs::path& device, const fs::path& sysfsRoot, SerialDevice& out) {
  std::error_code ec;
  fs::path folder = fs::canonical(device, ec);
  const fs::path root = fs::canonical(sysfsRoot, ec);
  if (ec) return;
  for (int level = 0; level < kUsbLevels && folder != root && folder.has_parent_path(); ++level) {
    if (fs::exists(folder / "idVendor", ec)) {
      out.vendorId = attribute(folder / "idVendor");
      out.productId = attribute(folder / "idProduct");
      out.product = attribute(folder / "product");
      return;
    }
    folder = folder.parent_path();
  }
}

// The by-id link that leads to `name`: its target ends in the device's name
// ("../../ttyUSB0"), however the folders above it are spelled.
std::string stableNameOf(const std::string& name, const fs::path& devRoot) {
  std::error_code ec;
  std::vector<std::string> links;
  for (fs::directory_iterator it(devRoot / "serial" / "by-id", ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code linkError;
    const fs::path target = fs::read_symlink(it->path(), linkError);
    if (!linkError && target.filename() == name) links.push_back(it->path().string());
  }
  // Several names for one device (one per interface of some adapters): the
  // same one every time.
  std::sort(links.begin(), links.end());
  return links.empty() ? "" : links.front();
}

}  // namespace

std::vector<SerialDevice> listSerialDevices() {
  return listSerialDevices(rootFrom(kSysfsRootVariable, "/sys"), rootFrom(kDevRootVariable, "/dev"));
}

std::vector<SerialDevice> listSerialDevices(const std::string& sysfsRoot, const std::string& devRoot) {
  struct Found {
    size_t kind;
    int number;
    SerialDevice device;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(sysfsRoot) / "class" / "tty", ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto kind = kindOf(name);
    if (!kind) continue;
    const fs::path tty = it->path();
    const fs::path device = tty / "device";
    std::error_code missing;
    // A tty without a device behind it is a virtual one.
    if (!fs::exists(device, missing)) continue;
    if (std::string(kKinds[kind->first]) == "ttyS" && !uartPresent(tty)) continue;
    SerialDevice entry;
    entry.device = (fs::path(devRoot) / name).string();
    entry.driver = driverOf(device);
    if (std::string(kKinds[kind->first]) != "ttyS") readUsbIds(device, sysfsRoot, entry);
    entry.stableName = stableNameOf(name, devRoot);
    found.push_back({kind->first, kind->second, std::move(entry)});
  }
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return std::tie(a.kind, a.number) < std::tie(b.kind, b.number); });
  std::vector<SerialDevice> devices;
  for (auto& f : found) devices.push_back(std::move(f.device));
  return devices;
}

}  // namespace platform
