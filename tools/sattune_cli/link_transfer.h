// What the transfer commands of sattune-cli share: their options, the port,
// the library's error reports, and following a transfer's reports on the
// terminal. The transfer itself is the link library's host helper.
#pragma once

#include <CLI/CLI.hpp>

#include <chrono>
#include <string>

#include "link/host/link_host.h"
#include "tools/common/port_option.h"

namespace sattunecli {

struct LinkOptions {
  clitool::PortArgument port;
  double timeoutSeconds = LINKRA_REPLY_WAIT_MS / 1000.0;
  bool reports = false;
  std::string trace;  // the protocol trace's file, "" for none

  // How long every wait lasts: each reply of the receiver, each report.
  std::chrono::milliseconds replyWait() const;
};

// The options every transfer command takes: the required --port, --timeout,
// --trace and, with `withReports`, the --reports flag.
void addLinkOptions(CLI::App& cmd, LinkOptions& options, bool withReports);

// Opens the port (a COM number or a device path) through the host helper,
// writing a protocol trace to `trace` unless it is "". Until the program
// ends, the library's serial error reports go to standard error as one line
// each. Prints the reason and returns false when the port or the trace file
// cannot be opened: a device path as "<path>: <reason>".
bool openLinkPort(linkra::LinkHost& host, const clitool::PortArgument& port, const std::string& trace = "");

// Follows the running transfer until it ends: each report as "<wParam> <low
// 16 bits> <high 16 bits>" on standard output with `printReports`, otherwise
// a progress bar on standard error. True when the finished report came;
// otherwise prints why not.
bool followTransfer(linkra::LinkHost& host, linkra::LinkDirection direction, bool printReports);

// The library's multi-line error text as one line: line breaks and runs of
// spaces become one space.
std::string oneLine(const std::string& text);

}  // namespace sattunecli
