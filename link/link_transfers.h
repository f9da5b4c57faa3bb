// LinkLibrary: the one object behind the link library's C functions. It
// owns the protocol object and the serial port engine, runs the download and
// upload threads and the echo test, and reports to the host window.
//
// Sessions. Every open and every close starts a new session. A transfer
// thread belongs to the session in which it was started and does everything
// that touches the port, the record sets or the host registration under the
// session lock, after checking that its session is still the current one.
// So once closing has begun, an old thread can no longer write, store a
// record or start a report, and it ends at its next step. Closing never waits
// for a transfer thread, so a host that closes from inside a report cannot
// deadlock; opening waits for old threads only while they are not inside a
// report (at most one reply wait), so they cannot take a new session's
// replies.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "link/link_navlink.h"
#include "link/link_records.h"
#include "link/link_serial_port.h"
#include "platform/serial_trace.h"
#include "link/include/linkra.h"

namespace linkra {

class LinkLibrary {
 public:
  LinkLibrary();
  // Closes the port and waits for the transfer threads (see Shutdown).
  ~LinkLibrary();
  LinkLibrary(const LinkLibrary&) = delete;
  LinkLibrary& operator=(const LinkLibrary&) = delete;

  // The exported functions' work; see linkra.h for each contract.
  int openport(int port, int baud);
  int openportdevice(const std::string& device, int baud);
  // Why the last openport failed; empty when it opened.
  std::string OpenFailure() const;
  // Every port opened from now on writes a trace to `path`, replacing the
  // file at each opening; "" stops tracing from the next opening on. The
  // file is created at once: false (tracing off, the reason in
  // OpenFailure) when it cannot be.
  bool SetTrace(std::string path);
  void closeport();
  void patchmessage(const LinkHostWindow* window, uint32_t message);
  void startdownload();
  void startupload();
  void EchoTest();
  int Down(RecordKind kind, const void* records, uint16_t count);
  const void* Up(RecordKind kind, uint16_t* count);
  NavlinkState GetNavStat() const { return navlink_.GetNavStat(); }
  // Records of `kind` stored into the receive set during the last upload.
  uint16_t Received(RecordKind kind) const;
  // The record kind the running transfer is moving (1 to 5), 0 before its
  // first record and once the port was opened or closed.
  int TransferKind() const { return transferKind_.load(); }
  void SetErrorReporter(ErrorReporter reporter) { port_.SetErrorReporter(std::move(reporter)); }

  // Tests shorten the reply wait; the receiver's rule is 5000 ms.
  void SetReplyTimeout(std::chrono::milliseconds timeout);
  // Closes the port and waits for every transfer thread to end. False when a
  // thread is still inside a report after `patience` (the object must then
  // outlive it).
  bool Shutdown(std::chrono::milliseconds patience);
  // Waits until no transfer thread is running; false after `timeout`.
  bool WaitUntilThreadsEnd(std::chrono::milliseconds timeout);
  // Waits until a transfer step waits for its reply; false after `timeout`.
  bool WaitUntilWaitingForReply(std::chrono::milliseconds timeout) { return navlink_.WaitForReader(timeout); }

 private:
  enum class Phase { Working, Reporting, Done };
  struct TransferThread {
    uint64_t session = 0;
    Phase phase = Phase::Working;
    std::thread thread;
  };
  enum class Direction { Download, Upload };

  void ResetObject();  // initvalue; caller holds lock_
  void ReapFinishedThreads();
  void WaitForOldSessions();
  // Opening by number or by device: the same steps around the port's own.
  int OpenWith(const std::function<int()>& initPort);
  void StartTransfer(Direction direction);

  void DownLoadThread(TransferThread& self);
  void UpLoadThread(TransferThread& self);
  void EndThread(TransferThread& self, Direction direction);

  // Runs a protocol step's parts under the session lock, for the thread
  // `self` while its session lasts, or (self null, the echo test) always.
  class SessionGuard : public StepGuard {
   public:
    SessionGuard(LinkLibrary& library, const TransferThread* self) : library_(library), self_(self) {}
    bool Run(const std::function<bool()>& part) override;

   private:
    LinkLibrary& library_;
    const TransferThread* self_;
  };

  // The steps a transfer thread builds on. Each returns false when the step
  // failed or the thread's session has ended.
  template <class Step>
  bool Locked(const TransferThread& self, Step step);
  bool Report(TransferThread* self, uintptr_t wParam, intptr_t lParam);
  bool ReportPercent(TransferThread& self, uint32_t part, uint32_t overall);
  std::unique_ptr<CLinkedList> Reply(const TransferThread& self);

  CSerialPort port_;
  Cnavlink navlink_;
  std::atomic<std::chrono::milliseconds::rep> replyTimeoutMs_{Cnavlink::kReplyTimeout.count()};
  std::chrono::milliseconds ReplyTimeout() const { return std::chrono::milliseconds(replyTimeoutMs_.load()); }

  // The session lock guards everything below and the protocol's record sets.
  mutable std::mutex lock_;
  std::condition_variable threadsChanged_;
  uint64_t session_ = 1;
  LinkHostWindow window_{};
  uint32_t message_ = 0;
  bool downloadRunning_ = false;
  bool uploadRunning_ = false;
  std::list<std::unique_ptr<TransferThread>> threads_;
  std::atomic<int> transferKind_{0};

  // Belong to the thread that opens, as openport does.
  std::string tracePath_;
  std::shared_ptr<platform::SerialTrace> pendingTrace_;  // made by SetTrace for the next opening
  std::string traceFailure_;  // why the last SetTrace or openport could not create its trace
};

}  // namespace linkra
