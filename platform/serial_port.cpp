/*
 * SerialPort opens a COM name or a device path, takes an exclusive lock on it and puts it in raw
 * mode; configure then sets the data bits, parity, stop bits and speed. Reads go through wait,
 * which polls the port together with an eventfd, so a wake() from another thread ends a wait
 * early. Writes loop until every byte is taken, polling for room in between. Traffic and closes
 * are reported to an optional trace. openPseudoTerminal builds a master/slave pair whose master is
 * adopted into a SerialPort, while slavePath can be opened as the port under test.
 */
#include "platform/serial_port.h"

#include "platform/port_map.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

namespace detail {
// Defined in serial_custom_baud.cpp, apart from this file's <termios.h>. It returns 0, or -1 with
// errno set.
int setCustomBaud(int fd, int baud);
}

namespace {

// The system's text for ENOTTY ("Inappropriate ioctl for device") says
// nothing to someone who named a plain file as a port.
constexpr const char* kNotSerialDevice = "Not a serial device";

struct BaudCode {
  int baud;
  speed_t code;
};

// Speeds that have a Bxxx constant. configure looks a baud up here and sends any other speed,
// 14400 for example, through setCustomBaud.
constexpr BaudCode kBaudCodes[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

std::optional<speed_t> standardBaud(int baud) {
  for (const auto& entry : kBaudCodes)
    if (entry.baud == baud) return entry.code;
  return std::nullopt;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Digits only, and at most nine of them, so value*10 cannot overflow int. "", "+5", "-1" and "1e3"
// give nothing, and leading zeros are accepted ("007" is 7).
std::optional<int> parseNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Parity must be one of N, O, E, M or S in upper case. applyLineBits indexes kSizes by dataBits-5
// and relies on this check having passed.
bool validSettings(const LineSettings& s) {
  const bool parityOk = s.parity == 'N' || s.parity == 'O' || s.parity == 'E' || s.parity == 'M' || s.parity == 'S';
  return s.baud > 0 && parityOk && s.dataBits >= 5 && s.dataBits <= 8 && (s.stopBits == 1 || s.stopBits == 2);
}

void applyLineBits(termios& tio, const LineSettings& s) {
  // Size, parity and stop bits are all cleared first, so a change from 7E2 to 8N1 leaves no stale
  // PARODD or CSTOPB.
  tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  tio.c_cflag |= kSizes[s.dataBits - 5];
  switch (s.parity) {
    case 'O': tio.c_cflag |= PARENB | PARODD; break;
    case 'E': tio.c_cflag |= PARENB; break;
    // With CMSPAR the parity bit is fixed: set to 1 (mark) with PARODD, and 0 (space) without it.
    case 'M': tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 'S': tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (s.stopBits == 2) tio.c_cflag |= CSTOPB;
}

// CLOCAL ignores the modem status lines and CREAD turns the receiver on. Hardware flow control is
// off. VMIN=VTIME=0 makes read return at once with whatever is there, which leaves all waiting to
// poll.
void makeRaw(termios& tio) {
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag &= ~tcflag_t(CRTSCTS);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
}

// A negative timeout means wait forever, which poll spells -1. Longer waits are clamped to INT_MAX
// milliseconds.
int toPollTimeout(std::chrono::milliseconds timeout) {
  if (timeout.count() < 0) return -1;
  return timeout.count() > INT_MAX ? INT_MAX : int(timeout.count());
}

// Pseudo-terminal slaves live under /dev/pts.
bool isPseudoTerminalSlave(const std::string& path) {
  // realpath follows links, so a link that leads into /dev/pts still counts as a pseudo-terminal.
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return false;
  const bool pts = std::strncmp(real, "/dev/pts/", 9) == 0;
  std::free(real);
  return pts;
}

}  // namespace

// Tokens are key=value pairs split by spaces or tabs, with keys in any case; a later token
// overrides an earlier one, and fields left unnamed keep base's values. On a base of 9600 8N1,
// "BAUD=4800 parity=e" gives 4800 8E1. An unknown key, a token without '=', or a result that fails
// validSettings gives nothing, so no partial result is ever returned.
std::optional<LineSettings> parseModeText(std::string_view text, const LineSettings& base) {
  LineSettings out = base;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ' || text[pos] == '\t') {
      ++pos;
      continue;
    }
    const size_t end = std::min(text.find_first_of(" \t", pos), text.size());
    const std::string_view token = text.substr(pos, end - pos);
    pos = end;
    const size_t eq = token.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string key = lower(token.substr(0, eq));
    const std::string_view value = token.substr(eq + 1);
    if (key == "baud") {
      auto n = parseNumber(value);
      if (!n || *n == 0) return std::nullopt;
      out.baud = *n;
    } else if (key == "parity") {
      if (value.size() != 1) return std::nullopt;
      out.parity = char(std::toupper(static_cast<unsigned char>(value[0])));
    } else if (key == "data") {
      auto n = parseNumber(value);
      if (!n) return std::nullopt;
      out.dataBits = *n;
    } else if (key == "stop") {
      auto n = parseNumber(value);
      if (!n) return std::nullopt;
      out.stopBits = *n;
    } else {
      return std::nullopt;
    }
  }
  if (!validSettings(out)) return std::nullopt;
  return out;
}

std::string resolvePortName(const std::string& name) {
  // Only "COM" in any case followed by digits is looked up; "/dev/ttyUSB0", "COMx" or a bare "COM"
  // pass through unchanged. A number portDevice does not resolve, COM0 for example, gives "",
  // which open turns into ENODEV.
  if (name.size() < 3 || lower(name.substr(0, 3)) != "com") return name;
  const auto number = parseNumber(std::string_view(name).substr(3));
  if (!number) return name;
  const auto device = portDevice(*number);
  return device ? device->device : "";
}

std::string portDisplayName(const std::string& name) {
  const std::string device = resolvePortName(name);
  // For example, "COM3" resolving to /dev/ttyUSB0 shows as "COM3 (/dev/ttyUSB0)", while a plain
  // path or an unresolved name shows as given.
  return device.empty() || device == name ? name : name + " (" + device + ")";
}

// Opens the port only to learn why it fails; on success the temporary port closes again when it
// goes out of scope. The result names the port by its display name and replaces ENOTTY's system
// text.
common::Result portOpenFailure(const std::string& name) {
  SerialPort port;
  const common::Result opened = port.open(name);
  if (opened) return opened;
  const bool notSerial = opened.kind == common::ErrorKind::NotSerialDevice;
  common::Result shown = common::Result::failure(opened.kind, portDisplayName(name),
                                                 notSerial ? kNotSerialDevice : std::strerror(opened.systemError));
  shown.systemError = opened.systemError;
  return shown;
}

SerialPort::SerialPort() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

SerialPort::~SerialPort() {
  close();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

// A non-empty what goes in front of the reason, and the error text is rebuilt as "path_: what:
// reason".
common::Result SerialPort::failure(const std::string& what, int err) const {
  common::Result r = common::Result::fromErrno(path_, err);
  if (!what.empty()) {
    r.reason = what + ": " + r.reason;
    r.error = path_ + ": " + r.reason;
  }
  return r;
}

common::Result SerialPort::open(const std::string& nameOrPath) {
  close();
  // path_ is set before any failure so that failure() names the device tried. An unresolved COM
  // name keeps the name itself.
  path_ = resolvePortName(nameOrPath);
  if (path_.empty()) {
    path_ = nameOrPath;
    return failure("", ENODEV);
  }
  if (wakeFd_ < 0) return failure("cannot create wake-up event", EMFILE);
  // O_NONBLOCK lets writeAll see EAGAIN instead of blocking, and O_NOCTTY keeps the port from
  // becoming the controlling terminal.
  const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failure("", errno);
  // Only one user per port, as with a COM port under Windows.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // A lock held through another open file description is reported as EBUSY.
    const int err = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    return failure("", err);
  }
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) {
    const int err = errno;
    ::close(fd);
    // ENOTTY means the path opened but is not a terminal, a plain file for example; it gets its
    // own kind so callers can word it for the user.
    if (err != ENOTTY) return failure("", err);
    common::Result r = common::Result::failure(common::ErrorKind::NotSerialDevice, path_, kNotSerialDevice);
    r.systemError = err;
    return r;
  }
  makeRaw(tio);
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
    const int err = errno;
    ::close(fd);
    return failure("cannot set raw mode", err);
  }
  fd_ = fd;
  pseudoTerminal_ = isPseudoTerminalSlave(path_);
  // A wake-up meant for an earlier session must not end the first wait.
  uint64_t stale = 0;
  // wakeFd_ is non-blocking, so this reads until the counter is empty and read fails.
  while (::read(wakeFd_, &stale, sizeof stale) > 0) {
  }
  if (const auto trace = trace_.load()) trace->portOpened();
  return {};
}

// Takes over fd with no lock, no raw mode and no trace call, and only adds O_NONBLOCK; close() or
// the destructor closes it later.
void SerialPort::adopt(int fd, const std::string& name) {
  close();
  fd_ = fd;
  path_ = name;
  pseudoTerminal_ = false;
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

common::Result SerialPort::configure(const LineSettings& s) {
  if (fd_ < 0) return failure("port not open", EBADF);
  if (!validSettings(s)) return failure("bad line settings", EINVAL);
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return failure("cannot read line settings", errno);
  applyLineBits(tio, s);
  // A standard speed goes into termios. Any other speed is set by setCustomBaud after tcsetattr,
  // because a tcsetattr that ran later would write the old speed back.
  const auto code = standardBaud(s.baud);
  if (code) {
    ::cfsetispeed(&tio, *code);
    ::cfsetospeed(&tio, *code);
  }
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return failure("cannot set line settings", errno);
  if (!code && detail::setCustomBaud(fd_, s.baud) != 0)
    return failure("cannot set speed " + std::to_string(s.baud), errno);
  // settings_ changes only after every step has succeeded, so the next mode text builds on the
  // last settings that worked.
  settings_ = s;
  return {};
}

common::Result SerialPort::configure(std::string_view modeText) {
  // Mode text is applied on top of the last successful settings, so "baud=19200" keeps the parity,
  // data and stop bits.
  const auto parsed = parseModeText(modeText, settings_);
  if (!parsed) return failure("bad mode text \"" + std::string(modeText) + "\"", EINVAL);
  return configure(*parsed);
}

SerialPort::Wait SerialPort::wait(std::chrono::milliseconds timeout) {
  if (fd_ < 0) return Wait::Error;
  // wakeFd_ is listed first and checked first, so a wake() wins over pending data. Reading the
  // eventfd resets its counter, so several wake() calls made before a wait end only that one wait.
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
  int n;
  do {
    n = ::poll(fds, 2, toPollTimeout(timeout));
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Wait::Error;
  if (n == 0) return Wait::Timeout;
  if (fds[0].revents & POLLIN) {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t r = ::read(wakeFd_, &count, sizeof count);
    return Wait::Woken;
  }
  if (fds[1].revents & POLLIN) return Wait::Readable;
  if (fds[1].revents & POLLNVAL) return Wait::Error;
  // Any other event on the port, such as POLLHUP or POLLERR without data, counts as hung up.
  return Wait::HungUp;
}

void SerialPort::wake() {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t r = ::write(wakeFd_, &one, sizeof one);
}

// A timeout or a wake returns count 0 with no failure; only Wait::Error carries one, built from
// the errno poll left.
SerialPort::ReadResult SerialPort::read(std::span<uint8_t> buf, std::chrono::milliseconds timeout) {
  ReadResult result;
  result.status = wait(timeout);
  if (result.status != Wait::Readable) {
    if (result.status == Wait::Error) result.failure = failure("wait failed", fd_ < 0 ? EBADF : errno);
    return result;
  }
  ssize_t n;
  do {
    n = ::read(fd_, buf.data(), buf.size());
  } while (n < 0 && errno == EINTR);
  if (n > 0) {
    result.count = size_t(n);
    if (const auto trace = trace_.load()) trace->record(TraceDirection::In, buf.first(result.count));
  } else if (n == 0 || errno == EIO) {
    result.status = Wait::HungUp;  // the far side of a pseudo-terminal went away
  } else if (errno == EAGAIN) {
    result.status = Wait::Timeout;
  } else {
    result.status = Wait::Error;
    result.failure = failure("read failed", errno);
  }
  return result;
}

size_t SerialPort::bytesAvailable() const {
  int count = 0;
  // Bytes waiting in the driver's input queue. It is 0 when the port is closed or the query fails.
  if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &count) != 0 || count < 0) return 0;
  return size_t(count);
}

common::Result SerialPort::write(std::span<const uint8_t> data, std::chrono::milliseconds timeout) {
  if (fd_ < 0) return failure("port not open", EBADF);
  size_t done = 0;
  const common::Result written = writeAll(data, timeout, done);
  // One chunk however the driver took it, and only what left: a failed
  // write shows how far it got.
  if (const auto trace = trace_.load(); trace && done > 0) trace->record(TraceDirection::Out, data.first(done));
  return written;
}

// done counts the bytes accepted so far and keeps that count on failure; write uses it to trace
// partial output. The timeout applies to each wait for room, not to the whole write.
common::Result SerialPort::writeAll(std::span<const uint8_t> data, std::chrono::milliseconds timeout, size_t& done) {
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n > 0) {
      done += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return failure("write failed", errno);
    // The output queue is full: wait until it takes more.
    pollfd out{fd_, POLLOUT, 0};
    int ready;
    do {
      ready = ::poll(&out, 1, toPollTimeout(timeout));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return failure("write failed", errno);
    if (ready == 0) return failure("write timed out", ETIMEDOUT);
    // An error, a hangup or a bad descriptor while waiting for room is reported as EIO.
    if (out.revents & (POLLERR | POLLHUP | POLLNVAL)) return failure("write failed", EIO);
  }
  return {};
}

common::Result SerialPort::drain() {
  if (fd_ < 0) return failure("port not open", EBADF);
  if (::tcdrain(fd_) != 0) return failure("drain failed", errno);
  return {};
}

common::Result SerialPort::purge(Purge which) {
  if (fd_ < 0) return failure("port not open", EBADF);
  // A pseudo-terminal hands written bytes straight to the far side, and
  // flushing its output would take them back from the far side's input.
  // On a real line those bytes have already gone, so only input is dropped.
  if (pseudoTerminal_ && which == Purge::Output) return {};
  if (pseudoTerminal_) which = Purge::Input;
  // Purge::Both maps to TCIOFLUSH.
  const int queue = which == Purge::Input ? TCIFLUSH : which == Purge::Output ? TCOFLUSH : TCIOFLUSH;
  if (::tcflush(fd_, queue) != 0) return failure("purge failed", errno);
  return {};
}

// TIOCMBIS sets and TIOCMBIC clears the modem bits given in line.
void SerialPort::setModemLine(int line, bool on) {
  if (fd_ < 0) return;
  ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line);
}

void SerialPort::setDtr(bool on) { setModemLine(TIOCM_DTR, on); }
void SerialPort::setRts(bool on) { setModemLine(TIOCM_RTS, on); }

// Leaves the descriptor alone when it is already closed, but still flushes the trace on every
// call.
void SerialPort::close() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (const auto trace = trace_.load()) trace->flush();
  pseudoTerminal_ = false;
}

PseudoTerminal::~PseudoTerminal() {
  master.close();
  if (slaveKeeper >= 0) ::close(slaveKeeper);
}

common::Result openPseudoTerminal(PseudoTerminal& pty) {
  // The slave is opened once and kept in slaveKeeper, so the raw mode set below stays in place
  // until the code under test opens slavePath.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return common::Result::fromErrno("/dev/ptmx", errno);
  char name[128] = {};
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
    const int err = errno;
    ::close(master);
    return common::Result::fromErrno("/dev/ptmx", err);
  }
  const int keeper = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios tio{};
  if (keeper < 0 || ::tcgetattr(keeper, &tio) != 0) {
    const int err = errno;
    if (keeper >= 0) ::close(keeper);
    ::close(master);
    return common::Result::fromErrno(name, err);
  }
  // Raw from the start: a cooked slave would echo the far side's bytes.
  makeRaw(tio);
  ::tcsetattr(keeper, TCSANOW, &tio);
  // Calling this again on the same pty closes the previous keeper, and adopt closes the previous
  // master.
  if (pty.slaveKeeper >= 0) ::close(pty.slaveKeeper);
  pty.slaveKeeper = keeper;
  pty.slavePath = name;
  pty.master.adopt(master, std::string("pty master of ") + name);
  return {};
}

}  // namespace platform
