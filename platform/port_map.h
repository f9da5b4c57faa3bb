// Which device each COM number stands for.
//
// The windows and the command-line tools name ports the Windows way (COM1,
// COM2...). On this system a port is a device file, so every program of the
// suite resolves a COM number the same way, in this order:
//   1. the environment variable of that name, when it is set and not empty
//      (COM3=/dev/ttyUSB0: one run, and the tests' pseudo-terminals);
//   2. the user's port map, one small text file shared by every program
//      (portMapPath()), where the windows' "Device..." choice writes;
//   3. /dev/ttyS<n-1>, the built-in UARTs' usual names (below the folder
//      kDevRootVariable names instead of /dev, for tests).
//
// The port map holds one "COMn=device" a line; blank lines, lines starting
// with '#' and anything else the programs do not understand are kept as they
// are when a mapping is changed, so that a hand-edited file survives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace platform {

// The highest COM number the programs accept.
inline constexpr int kHighestPortNumber = 255;

// $XDG_CONFIG_HOME/receiver-suite/ports, with $HOME/.config standing in for
// an unset or empty XDG_CONFIG_HOME.
std::string portMapPath();

// The text of a port map, with its mappings.
class PortMap {
 public:
  // Reads the file at `path`; a file that does not exist is an empty map.
  static common::Result load(const std::string& path, PortMap& out);
  static PortMap parse(const std::string& text);

  // The device mapped to COM<number>, when there is one.
  std::optional<std::string> device(int number) const;
  // Maps COM<number> to `device`; an empty device removes the mapping.
  // The first line of that number is replaced in place, later ones dropped.
  void set(int number, const std::string& device);
  std::string text() const;

  // Writes the text to `path` through a temporary file, creating its folder
  // when needed. A failure names the file.
  common::Result save(const std::string& path) const;

 private:
  std::vector<std::string> lines_;
};

// Where a COM number's device came from (see the order above).
enum class PortSource { Environment, PortMap, Default };

struct PortDevice {
  std::string device;
  PortSource source = PortSource::Default;
};

// The device COM<number> stands for now; nothing for a number below 1.
// The port map is read from portMapPath() each time.
std::optional<PortDevice> portDevice(int number);

// Changes the mapping of COM<number> in the file at portMapPath() (an empty
// device removes it), keeping every other line.
common::Result mapPort(int number, const std::string& device);

// The lowest COM number that stands for `device` now (the same file, also
// through another spelling or a link), nothing when none of 1 to
// kHighestPortNumber does.
std::optional<int> portNumberOf(const std::string& device);

// What is wrong with COM<number> before anything is opened: "" when it is
// mapped (or named by its variable) or its default device exists, otherwise
// a sentence for the user saying that no device is chosen and the default
// one does not exist.
std::string portProblem(int number);

}  // namespace platform
