// LinkHost: what a host program does with the link library (liblinkra.so,
// through its C functions) for one transfer, written once for the command
// line, the transfer benchmark and the settings editor's transfer dialog.
//
//   open the port and register for reports
//   download: check the names, hand over the five arrays, start
//   upload:   start; afterwards take the arrays and check that every
//             announced record came
//   follow the reports in order until the finished one, or until the
//   library has ended the transfer without it
//   wait until the library is idle, then close
//
// The library has one port and one host registration per process, so only
// one LinkHost should be open at a time. Reports come on the library's
// threads; LinkHost queues them and hands them out on the thread that
// follows the transfer. Nothing here shows anything or touches a window: a
// window that takes the reports itself opens with its own registration and
// feeds them to noteReport(), and looks at the library with check() from a
// timer, so it follows the same rules (TransferWatch) without waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/host/transfer_watch.h"
#include "link/include/linkra.h"
#include "link/mapping/record_mapping.h"
#include "platform/prompter.h"

namespace settings {
class TSatelliteStore;
}

namespace linkra {

// One report as the library sent it.
struct LinkReport {
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  std::string text;  // the echo result ("Success..." or "Fail....") of report 6

  uint16_t part() const { return uint16_t(uintptr_t(lParam) & 0xFFFF); }
  uint16_t overall() const { return uint16_t((uintptr_t(lParam) >> 16) & 0xFFFF); }
};

class LinkHost {
 public:
  // The message number the settings editor registers.
  static constexpr uint32_t kMessage = 0x401;
  static constexpr int kBaud = 115200;

  // `replyWait` bounds every wait: the library's wait for each reply
  // (fnStSetReplyWait) and this helper's waits for reports and for idle.
  // Without one the library keeps the wait it has (a window program never
  // changes it) and the helper's waits use the library's default.
  explicit LinkHost(
      std::optional<std::chrono::milliseconds> replyWait = std::chrono::milliseconds(LINKRA_REPLY_WAIT_MS));
  // Closes the port when it is still open.
  ~LinkHost();
  LinkHost(const LinkHost&) = delete;
  LinkHost& operator=(const LinkHost&) = delete;

  // Opens COM<port> and registers for reports; false when the port cannot
  // be opened (missing or in use). The first form queues the reports for
  // follow(); the second registers `window` instead (a window's own relay,
  // which keeps its own registration numbers), and the reports go there.
  bool open(int port);
  bool open(int port, const LinkHostWindow& window);
  // The same for a device named by its path, reports queued for follow().
  bool openDevice(const std::string& device);
  // After open() failed: the port, its device and the system's reason, as
  // the library tells them.
  static std::string openFailure();
  // Every port opened from now on (by any LinkHost: the library has one
  // port) writes a protocol trace to `path`, replaced at each opening; ""
  // stops tracing. False, with openFailure() naming the file and the
  // reason, when the file cannot be created (tracing is off then).
  static bool setTrace(const std::string& path);
  // Closes the port; reports still under way are dropped.
  void close();

  // Starts a download of the store, or refuses with the reasons and sends
  // nothing: names that become equal in their link records, or memory too
  // short for the arrays.
  std::vector<std::string> startDownload(const settings::TSatelliteStore& store);
  // Hands over arrays already built and starts the download; false (nothing
  // started) when memory is short.
  bool startDownload(const LinkRecordArrays& arrays);
  void startUpload();

  // Hands every report of the running transfer to `onReport`, in order, on
  // this thread, until the finished report of `direction` (true) or until
  // the library has ended the transfer without it (false).
  bool follow(LinkDirection direction, const std::function<void(const LinkReport&)>& onReport);
  // After follow(): waits until the library is idle, at most a reply wait
  // from the end of the transfer; false when it is still busy then. Closing
  // after this does not cut off the library's last packet (the upload's
  // final Ack).
  bool waitIdle();

  // For a host that takes the reports itself (open with a window): each
  // report of the transfer started last, and a look at the library now and
  // then; both answer where the transfer stands. Running before any start.
  TransferWatch::State noteReport(uintptr_t wParam);
  TransferWatch::State check();

  // The record kind the running transfer is moving (1 satellites ... 5
  // memberships), 0 before its first record.
  static int transferKind();

  // Runs the echo test: "Success..." or "Fail....".
  std::string echo();

  // After an upload: the arrays the library hands out (valid until close).
  LinkRecordView uploaded() const;
  // "" when every announced record came, else for example
  // "incomplete upload: 3 of 8 channels received".
  std::string missingRecords() const;

 private:
  void Watch(LinkDirection direction);

  std::chrono::milliseconds replyWait_;
  bool setsReplyWait_;
  bool open_ = false;
  bool queued_ = false;  // reports go to the queue follow() reads
  std::optional<TransferWatch> watch_;
};

// Sends the library's serial error reports to `prompter` (the library's
// caption, kind Error) while the object lives; standard error again after.
// The prompter is called on the thread that met the failure, often the
// port's monitoring thread, one report at a time: a window's prompter hands
// the message to its own thread and must not wait there for a port being
// closed.
class ErrorReportsToPrompter {
 public:
  explicit ErrorReportsToPrompter(platform::Prompter& prompter);
  ~ErrorReportsToPrompter();
  ErrorReportsToPrompter(const ErrorReportsToPrompter&) = delete;
  ErrorReportsToPrompter& operator=(const ErrorReportsToPrompter&) = delete;

 private:
  static void Report(void* context, const char* text, const char* caption);
  platform::Prompter& prompter_;
  std::mutex m_;
};

}  // namespace linkra
