#include "tools/sattune_cli/link_transfer.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>

#include "link/include/linkra.h"
#include "tools/common/progress_bar.h"
#include "platform/serial_port.h"
#include "tools/sattune_cli/settings_loading.h"

namespace sattunecli {

namespace {

using namespace std::chrono_literals;

struct Report {
  uintptr_t wParam;
  intptr_t lParam;
};

// Collects the reports the library sends from its transfer thread. The
// library waits in send() until we return, so this only queues them.
class ReportQueue {
 public:
  LinkHostWindow window() { return {this, &ReportQueue::Send}; }

  // The next report, or false when none came within `timeout`.
  bool next(Report& report, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_);
    if (!cv_.wait_for(lock, timeout, [&] { return !reports_.empty(); })) return false;
    report = reports_.front();
    reports_.pop_front();
    return true;
  }

 private:
  static intptr_t Send(void* context, uint32_t, uintptr_t wParam, intptr_t lParam) {
    auto* self = static_cast<ReportQueue*>(context);
    // Notified under the lock: once the waiter has the finished report it
    // may destroy the queue, and by then this call touches it no more.
    std::lock_guard lock(self->m_);
    self->reports_.push_back({wParam, lParam});
    self->cv_.notify_one();
    return 0;
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Report> reports_;
};

std::string portName(int port) { return platform::portDisplayName("COM" + std::to_string(port)); }

}  // namespace

bool openLinkPort(int port) {
  if (fnStopenport(port, 115200) & 0xFF) return true;
  // The library says only that it failed; the platform layer tells why.
  const common::Result why = platform::portOpenFailure("COM" + std::to_string(port));
  printError("cannot open " + (why ? portName(port) : why.error));
  return false;
}

bool runTransfer(TransferKind kind, bool printReports) {
  const bool download = kind == TransferKind::Download;
  const uintptr_t started = download ? LINKRA_REPORT_DOWNLOAD_STARTED : LINKRA_REPORT_UPLOAD_STARTED;
  const uintptr_t finished = download ? LINKRA_REPORT_DOWNLOAD_FINISHED : LINKRA_REPORT_UPLOAD_FINISHED;

  ReportQueue queue;
  const LinkHostWindow window = queue.window();
  fnStpatchmessage(&window, kLinkMessage);
  download ? fnStStartDownload() : fnStStartUpload();

  clitool::ProgressBar bar;
  // A failed transfer sends no report; it simply stops. Every step of the
  // library waits at most the reply wait, so once the library is idle and
  // no report has come for longer than that, nothing more will come. Having
  // seen the start, an idle library means the thread has already ended.
  const auto replyWait = std::chrono::milliseconds(LINKRA_REPLY_WAIT_MS);
  auto lastReport = std::chrono::steady_clock::now();
  bool sawStart = false;
  bool done = false;
  while (!done) {
    Report report{};
    if (!queue.next(report, 50ms)) {
      const bool idle = fnStGetNavStat() == 0;
      if (idle && (sawStart || std::chrono::steady_clock::now() - lastReport > replyWait)) {
        // A report sent just before the library went idle is already queued.
        if (queue.next(report, 0ms)) {
          lastReport = std::chrono::steady_clock::now();
        } else {
          break;
        }
      } else {
        continue;
      }
    }
    lastReport = std::chrono::steady_clock::now();
    const unsigned low = unsigned(uintptr_t(report.lParam) & 0xFFFF);
    const unsigned high = unsigned((uintptr_t(report.lParam) >> 16) & 0xFFFF);
    if (printReports) {
      std::cout << report.wParam << " " << low << " " << high << std::endl;
    } else if (report.wParam == LINKRA_REPORT_PROGRESS) {
      bar.update(int(high), "part " + std::to_string(low) + "%, overall " + std::to_string(high) + "%");
    }
    if (report.wParam == started) sawStart = true;
    if (report.wParam == finished) done = true;
  }
  bar.done();
  if (!done)
    printError(std::string(download ? "download" : "upload") +
               " failed: the transfer ended without finishing (the receiver did not answer in time or answered "
               "wrongly)");
  return done;
}

void addLinkOptions(CLI::App& cmd, int& port, bool* reports) {
  cmd.add_option("--port", port, "COM port number; the variable COMn may name its device")
      ->required()
      ->check(CLI::Range(1, 255));
  if (reports) {
    cmd.add_flag("--reports", *reports,
                 "print each report of the link library as \"<wParam> <low 16 bits> <high 16 bits>\" instead of a "
                 "progress bar");
  }
}

}  // namespace sattunecli
