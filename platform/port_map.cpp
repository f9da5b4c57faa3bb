/*
 * Resolves numbered COM ports to device paths: a COMn environment variable wins, then a
 * "COMn=device" line in the user's port map, then a ttyS device under a dev root that an
 * environment variable can move. PortMap keeps the file's lines as written, so set rewrites only
 * one number's lines and save writes every other line back. mapPort loads the current map, changes
 * one port and saves it atomically; portNumberOf runs the resolution backwards, and portProblem
 * turns a missing default device into a message.
 */
#include "platform/port_map.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "common/file_io.h"
#include "platform/serial_devices.h"

namespace platform {

namespace {

// A port map is a few lines; anything far larger is not one.
constexpr size_t kLongestPortMap = 64 * 1024;

std::string trim(const std::string& text) {
  // Carriage returns count as space so files with CRLF endings still parse, since parse splits
  // only on '\n'.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

struct MappingLine {
  int number = 0;
  std::string device;
};

// "COMn=device", with any letter case in "COM" and spaces around the parts.
std::optional<MappingLine> parseLine(const std::string& line) {
  // " com12 = /dev/ttyUSB0 " parses to number 12 and device "/dev/ttyUSB0".
  const std::string text = trim(line);
  // "COM1=" is the shortest form at five characters; it parses with an empty device, which
  // device() ignores and set() still replaces.
  if (text.size() < 5) return std::nullopt;
  for (size_t i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != "COM"[i]) return std::nullopt;
  const auto eq = text.find('=');
  if (eq == std::string::npos) return std::nullopt;
  const std::string digits = trim(text.substr(3, eq - 3));
  // Three digits at most, and the number must lie in 1 to kHighestPortNumber; "COM0" or letters
  // among the digits make the line no mapping.
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > kHighestPortNumber) return std::nullopt;
  return MappingLine{number, trim(text.substr(eq + 1))};
}

// Under the /dev the listing reads, so that a test's fake tree holds the
// built-in ports too.
std::string defaultDevice(int number) {
  const char* devRoot = std::getenv(kDevRootVariable);
  // Ports count from 1 and ttyS devices from 0, so COM1 becomes /dev/ttyS0; an empty dev root
  // variable counts as unset.
  return std::string(devRoot && *devRoot ? devRoot : "/dev") + "/ttyS" + std::to_string(number - 1);
}

std::optional<std::string> environmentDevice(int number) {
  const std::string variable = "COM" + std::to_string(number);
  const char* value = std::getenv(variable.c_str());
  if (value && *value) return std::string(value);
  return std::nullopt;
}

std::optional<PortDevice> resolve(int number, const PortMap& map) {
  // Only numbers below 1 get no device; the environment is asked first, then the map, then the
  // default.
  if (number < 1) return std::nullopt;
  if (auto device = environmentDevice(number)) return PortDevice{*device, PortSource::Environment};
  if (auto device = map.device(number)) return PortDevice{*device, PortSource::PortMap};
  return PortDevice{defaultDevice(number), PortSource::Default};
}

// A map that cannot be read counts as empty: the port then falls back to
// its default device, and opening it says what is missing.
PortMap currentMap() {
  PortMap map;
  PortMap::load(portMapPath(), map);
  return map;
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Different strings can name one file through links or relative paths, so device and inode are
  // compared; a path that cannot be stat'ed matches only an identical string.
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

std::string portMapPath() {
  std::string base;
  // An empty XDG_CONFIG_HOME or HOME counts as unset; with neither, the path is relative to the
  // working folder.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    base = ".config";
  }
  return base + "/receiver-suite/ports";
}

common::Result PortMap::load(const std::string& path, PortMap& out) {
  // out is emptied first, so a failed read leaves an empty map rather than the previous one.
  out = PortMap();
  std::vector<uint8_t> bytes;
  common::Result read = common::fileio::readFile(path, bytes, kLongestPortMap);
  // A missing file is a valid empty map; any other reading error is returned.
  if (!read) return read.systemError == ENOENT ? common::Result() : read;
  out = parse(std::string(bytes.begin(), bytes.end()));
  return {};
}

PortMap PortMap::parse(const std::string& text) {
  PortMap map;
  size_t start = 0;
  // The loop stops at the end of the text, so a final newline adds no empty line: "a\nb\n" gives
  // {"a", "b"}, while "a\n\nb" keeps its empty middle line.
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    map.lines_.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return map;
}

std::optional<std::string> PortMap::device(int number) const {
  for (const auto& line : lines_)
    if (const auto mapping = parseLine(line); mapping && mapping->number == number && !mapping->device.empty())
      return mapping->device;
  return std::nullopt;
}

void PortMap::set(int number, const std::string& device) {
  const std::string replacement = "COM" + std::to_string(number) + "=" + device;
  // An empty device counts as already placed, so every line for the number is dropped and none is
  // added, which removes the mapping.
  bool placed = device.empty();
  std::vector<std::string> kept;
  for (auto& line : lines_) {
    const auto mapping = parseLine(line);
    if (!mapping || mapping->number != number) {
      // Lines that are not mappings, such as comments or blank lines, keep their place.
      kept.push_back(std::move(line));
    } else if (!placed) {
      // The first line for the number is replaced where it stands; later lines for it are dropped.
      kept.push_back(replacement);
      placed = true;
    }
  }
  if (!placed) kept.push_back(replacement);
  lines_ = std::move(kept);
}

std::string PortMap::text() const {
  std::string out;
  // Every line gets a newline, so a map parsed from a file without a final newline gains one when
  // written.
  for (const auto& line : lines_) out += line + "\n";
  return out;
}

common::Result PortMap::save(const std::string& path) const {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    // The configuration folder may not exist yet on first use.
    std::filesystem::create_directories(folder, ec);
    if (ec) return common::Result::fromErrno(path, ec.value());
  }
  return common::fileio::writeFileAtomically(path, text());
}

std::optional<PortDevice> portDevice(int number) { return resolve(number, currentMap()); }

common::Result mapPort(int number, const std::string& device) {
  const std::string path = portMapPath();
  PortMap map;
  // A map that exists but cannot be read is not replaced: its other lines
  // would be lost.
  if (common::Result read = PortMap::load(path, map); !read) return read;
  map.set(number, device);
  return map.save(path);
}

std::optional<int> portNumberOf(const std::string& device) {
  const PortMap map = currentMap();
  for (int number = 1; number <= kHighestPortNumber; ++number)
    if (const auto resolved = resolve(number, map); resolved && sameFile(resolved->device, device)) return number;
  return std::nullopt;
}

std::string portProblem(int number) {
  const auto resolved = portDevice(number);
  if (!resolved) return "COM" + std::to_string(number) + " is no port";
  // A device from the environment or the map is not checked here; only the default is, and a
  // missing default yields the message.
  if (resolved->source != PortSource::Default) return "";
  struct stat info {};
  if (::stat(resolved->device.c_str(), &info) == 0) return "";
  return "No device is chosen for COM" + std::to_string(number) + " and " + resolved->device +
         " does not exist: choose one with Device...";
}

}  // namespace platform
