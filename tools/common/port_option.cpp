/*
 * Parses --port into a COM number or a device path, checks a device path before anything is sent,
 * and lists serial devices for the `ports` command. The validator refuses a value before the
 * option function runs, so that function may dereference portNumber for any text without a '/'.
 * listPorts prints either one tab-separated line per device or a single JSON array, each entry
 * with the COM number that resolves to its device.
 */
#include "tools/common/port_option.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/port_map.h"
#include "platform/serial_devices.h"
#include "platform/serial_port.h"
#include "tools/common/cli_registry.h"

namespace clitool {

namespace {

std::optional<int> portNumber(const std::string& text) {
  // At most three digits, each 0 to 9, within 1 to kHighestPortNumber: "07" gives 7, while "0",
  // "256", "+5" and " 5" give nullopt.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > platform::kHighestPortNumber) return std::nullopt;
  return value;
}

// Empty fields become JSON null instead of "".
nlohmann::json orNull(const std::string& text) { return text.empty() ? nlohmann::json() : nlohmann::json(text); }

void listPorts(bool asJson) {
  const auto devices = platform::listSerialDevices();
  nlohmann::json list = nlohmann::json::array();
  for (const auto& d : devices) {
    // The COM number that resolves to this device, if any; none prints "-" in a line and null in
    // JSON.
    const auto com = platform::portNumberOf(d.device);
    if (asJson) {
      list.push_back({{"device", d.device},
                      {"stableName", orNull(d.stableName)},
                      {"driver", orNull(d.driver)},
                      {"vendorId", orNull(d.vendorId)},
                      {"productId", orNull(d.productId)},
                      {"product", orNull(d.product)},
                      {"com", com ? nlohmann::json(*com) : nlohmann::json()}});
      continue;
    }
    // E.g. "COM4\t/dev/ttyUSB0\tftdi_sio\t0403:6001 FT232R USB UART\t" followed by the stable
    // name.
    std::string line = (com ? "COM" + std::to_string(*com) : std::string("-")) + "\t" + d.device + "\t" +
                       (d.driver.empty() ? "-" : d.driver);
    if (!d.vendorId.empty()) line += "\t" + d.vendorId + ":" + d.productId;
    if (!d.product.empty()) line += " " + d.product;
    if (!d.stableName.empty()) line += "\t" + d.stableName;
    std::cout << line << "\n";
  }
  if (asJson) std::cout << list.dump(2) << "\n";
  // In JSON mode an empty list prints "[]" with no message; the message sets no exit code, so the
  // command still exits 0.
  if (devices.empty() && !asJson) printError("no serial devices found");
}

}  // namespace

std::string PortArgument::name() const { return isDevice() ? device : "COM" + std::to_string(number); }

std::string PortArgument::displayName() const { return platform::portDisplayName(name()); }

CLI::Option* addPortOption(CLI::App& cmd, PortArgument& port) {
  const CLI::Validator portOrPath(
      [](std::string& text) -> std::string {
        // Any '/' anywhere makes the text a path; an empty returned string tells CLI11 the value
        // passed.
        if (text.find('/') != std::string::npos || portNumber(text)) return "";
        return "\"" + text + "\" is neither a COM port number from 1 to " +
               std::to_string(platform::kHighestPortNumber) + " nor a device path";
      },
      "NUMBER|PATH");
  return cmd
      .add_option_function<std::string>(
          "--port",
          [&port](const std::string& text) {
            if (text.find('/') != std::string::npos) {
              port.device = text;
            } else {
              // Cleared so a number given after a path is not shadowed by that path.
              port.device.clear();
              port.number = *portNumber(text);
            }
          },
          "COM port number, 1 to 255 (its device is the variable COMn, else the one chosen in the windows, else "
          "/dev/ttyS<n-1>), or a serial device path such as /dev/ttyUSB0 (`ports` lists them)")
      ->required()
      ->check(portOrPath);
}

bool checkPortDevice(const PortArgument& port) {
  if (!port.isDevice()) return true;
  const common::Result opened = platform::portOpenFailure(port.device);
  // The Result converts to true when the device opens as a serial port; otherwise its path and
  // reason are printed and the exit code becomes 1.
  if (opened) return true;
  fail(opened);
  return false;
}

void addPortsCommand(CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "ports",
      "List the serial devices (built-in ports, USB adapters and modems) with the COM number that stands for each");
  cmd->footer(std::string("Each line: COM number (- for none), device, driver, USB ids and product, stable name.\n"
                          "A COM number's device is the variable COMn when set, else its line in ") +
              platform::portMapPath() + " (COMn=device, written by the windows' Device... choice), else " +
              "/dev/ttyS<n-1>.\nThe devices are read from /sys and /dev; the variables " +
              platform::kSysfsRootVariable + " and " + platform::kDevRootVariable + " name other folders.");
  // Shared so the flag outlives this function: add_flag binds to it and the callback reads it when
  // the command runs.
  auto asJson = std::make_shared<bool>(false);
  cmd->add_flag("--json", *asJson,
                "print a JSON list of objects {device, stableName, driver, vendorId, productId, product, com}, "
                "null for what is not known");
  cmd->callback([asJson] { listPorts(*asJson); });
}

}  // namespace clitool
