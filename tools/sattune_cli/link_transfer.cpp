/*
 * Implements the link helpers that the transfer commands share. addLinkOptions registers --port,
 * --timeout, --trace and, when asked, --reports into a LinkOptions. replyWait turns the timeout
 * into whole milliseconds. openLinkPort must run before a transfer starts: it checks the device,
 * routes the library's serial error reports through oneLine to standard error, sets the trace and
 * opens the port. followTransfer then consumes the host's reports until the transfer ends, drawing
 * a progress bar or printing raw reports.
 */
#include "tools/sattune_cli/link_transfer.h"

#include <cmath>
#include <iostream>

#include "tools/common/cli_registry.h"
#include "tools/common/progress_bar.h"
#include "tools/sattune_cli/settings_loading.h"

namespace sattunecli {

std::chrono::milliseconds LinkOptions::replyWait() const {
  // Rounds to whole milliseconds and never goes below 1: 2.5 s gives 2500 ms, and 0.0004 s would
  // round to 0 but becomes 1.
  return std::chrono::milliseconds(std::max<long long>(1, std::llround(timeoutSeconds * 1000.0)));
}

// Spaces, tabs and line breaks become single spaces; leading ones are skipped and runs collapse,
// so "a\n  b\n" gives "a b".
std::string oneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (space && (line.empty() || line.back() == ' ')) continue;
    line += space ? ' ' : c;
  }
  // At most one trailing space can remain after the loop, and it is dropped here.
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

bool openLinkPort(linkra::LinkHost& host, const clitool::PortArgument& port, const std::string& trace) {
  // The device is checked before anything else is set, so a bad port fails without installing the
  // reporter or opening a trace.
  if (!clitool::checkPortDevice(port)) return false;
  // Each serial error report of the library is printed as one line; the context pointer and the
  // third argument are unused.
  fnStSetErrorReporter(nullptr, [](void*, const char* text, const char*) { printError(oneLine(text)); });
  if (!linkra::LinkHost::setTrace(trace)) {
    printError("cannot write a trace to " + linkra::LinkHost::openFailure());
    return false;
  }
  // A device path opens by path, anything else by COM number.
  if (port.isDevice() ? host.openDevice(port.device) : host.open(port.number)) return true;
  const std::string why = linkra::LinkHost::openFailure();
  // When the library gives no reason, the port's display name is printed instead.
  printError("cannot open " + (why.empty() ? port.displayName() : why));
  return false;
}

bool followTransfer(linkra::LinkHost& host, linkra::LinkDirection direction, bool printReports) {
  clitool::ProgressBar bar;
  // With printReports every report is printed; otherwise only progress reports move the bar and
  // the others are dropped.
  const bool done = host.follow(direction, [&](const linkra::LinkReport& report) {
    if (printReports) {
      std::cout << report.wParam << " " << report.part() << " " << report.overall() << std::endl;
    } else if (report.wParam == LINKRA_REPORT_PROGRESS) {
      bar.update(report.overall(),
                 "part " + std::to_string(report.part()) + "%, overall " + std::to_string(report.overall()) + "%");
    }
  });
  // The bar is finished on both outcomes, so the error below starts on a clean line.
  bar.done();
  if (!done)
    printError(std::string(direction == linkra::LinkDirection::Download ? "download" : "upload") +
               " failed: the transfer ended without finishing (the receiver did not answer in time or answered "
               "wrongly)");
  return done;
}

void addLinkOptions(CLI::App& cmd, LinkOptions& options, bool withReports) {
  clitool::addPortOption(cmd, options.port);
  // The default matches LinkOptions' own default. The range's lower end of 0.001 s is the 1 ms
  // floor of replyWait.
  cmd.add_option("--timeout", options.timeoutSeconds,
                 "seconds to wait for each answer of the receiver (fractions allowed)")
      ->default_val(LINKRA_REPLY_WAIT_MS / 1000.0)
      ->check(CLI::Range(0.001, 60.0));
  clitool::addTraceOption(cmd, options.trace);
  if (withReports) {
    cmd.add_flag("--reports", options.reports,
                 "print each report of the link library as \"<wParam> <low 16 bits> <high 16 bits>\" instead of a "
                 "progress bar");
  }
}

}  // namespace sattunecli
