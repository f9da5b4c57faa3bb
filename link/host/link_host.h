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
// follows the transfer. Nothing here shows anything or touches a window.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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

enum class LinkDirection { Download, Upload };

class LinkHost {
 public:
  // The message number the settings editor registers.
  static constexpr uint32_t kMessage = 0x401;
  static constexpr int kBaud = 115200;

  // `replyWait` bounds every wait: the library's wait for each reply
  // (fnStSetReplyWait) and this helper's waits for reports and for idle.
  explicit LinkHost(std::chrono::milliseconds replyWait = std::chrono::milliseconds(LINKRA_REPLY_WAIT_MS));
  // Closes the port when it is still open.
  ~LinkHost();
  LinkHost(const LinkHost&) = delete;
  LinkHost& operator=(const LinkHost&) = delete;

  // Opens COM<port> and registers for reports; false when the port cannot
  // be opened (missing or in use).
  bool open(int port);
  // After open() failed: the port, its device and the system's reason, as
  // the library tells them.
  static std::string openFailure();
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
  // Waits until the library is idle, at most the reply wait; false when it
  // is still busy then. Closing after this does not cut off the library's
  // last packet (the upload's final Ack).
  bool waitIdle();

  // Runs the echo test: "Success..." or "Fail....".
  std::string echo();

  // After an upload: the arrays the library hands out (valid until close).
  LinkRecordView uploaded() const;
  // "" when every announced record came, else for example
  // "incomplete upload: 3 of 8 channels received".
  std::string missingRecords() const;

 private:
  std::chrono::milliseconds replyWait_;
  bool open_ = false;
};

// Hands the five arrays to the library (fnDown...) and starts the download
// on the port already open; false (nothing started) when memory is short.
bool HandOverAndStartDownload(const LinkRecordArrays& arrays);

// After an upload: the arrays the library hands out (valid until the port
// is next opened or closed).
LinkRecordView UploadedRecords();
// "" when every record the receiver announced in the last upload came, else
// for example "incomplete upload: 3 of 8 channels received".
std::string MissingRecords();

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
