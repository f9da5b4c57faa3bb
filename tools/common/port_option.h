// The --port option of the transfer commands and the `ports` command, shared
// by sattune-cli and dabra-cli.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace clitool {

// What --port names: a COM number (resolved through the variable COMn, the
// user's port map or /dev/ttyS<n-1>) or, for anything that contains a "/",
// a device path taken as it is.
struct PortArgument {
  int number = 1;      // used when device is empty
  std::string device;  // a path given on the command line

  bool isDevice() const { return !device.empty(); }
  // What the serial port opens: "COM3" or the path.
  std::string name() const;
  // For messages: "COM3 (/dev/ttyUSB0)" or the path.
  std::string displayName() const;
};

// Adds the required --port option: a number from 1 to 255 or a path; any
// other value is a usage error.
CLI::Option* addPortOption(CLI::App& cmd, PortArgument& port);

// A device path must be there and be a serial device before anything is
// sent or written: otherwise prints "<tool>: <path>: <reason>", sets exit
// code 1 and returns false. A COM number passes; opening it says what is
// wrong with it.
bool checkPortDevice(const PortArgument& port);

// Adds `ports [--json]`: the serial devices this computer has, each with the
// COM number that stands for it.
void addPortsCommand(CLI::App& app);

}  // namespace clitool
