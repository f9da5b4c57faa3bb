// TransferWatch: whether a transfer the link library runs is still going,
// has finished, has failed, or may now be closed.
//
// The library's reports say how far a transfer got, but a failed transfer
// sends no report at all: it simply stops, and the library goes idle. So a
// host learns the end of a transfer from two things, the reports and the
// library's state, and needs rules to tell a transfer that stopped from one
// that is merely waiting for the receiver. The watch holds those rules. It
// is fed each report and, now and then, a look at the library (idle or
// busy) with the time, and answers; it reads no clock and calls nothing, so
// the command line (LinkHost::follow), the benchmark and the settings
// editor's transfer dialog (from its timer) share the rules exactly.
//
// The rules, all in terms of the reply wait (the longest the library waits
// for one reply of the receiver):
//   - the finished report of the watched direction finishes the transfer;
//   - having seen the started report, an idle library means the transfer
//     stopped: its thread leaves its state only after its last report;
//   - without the started report, an idle library is given one reply wait
//     and a second for its thread to get going;
//   - a library that stays busy without any report for two reply waits and
//     a second is given up on (every step waits at most one reply wait);
//   - after the end (finished or failed) the port may be closed once the
//     library is idle, or a reply wait after the end when it never gets
//     there. Closing earlier would cut off its last packet (the upload's
//     final Ack goes out after the finished report).
#pragma once

#include <chrono>
#include <cstdint>

namespace linkra {

enum class LinkDirection { Download, Upload };

class TransferWatch {
 public:
  using Clock = std::chrono::steady_clock;

  enum class State {
    Running,       // go on watching
    Finished,      // the finished report came; wait until ready to close
    Failed,        // the transfer stopped without its finished report
    ReadyToClose,  // the transfer has ended and the library is done with the port
  };

  // A transfer in `direction` started at `started`, under a library that
  // waits `replyWait` for each reply.
  TransferWatch(LinkDirection direction, std::chrono::milliseconds replyWait, Clock::time_point started);

  // A report of the library (its wParam) that came at `now`. A report after
  // the end changes nothing.
  State report(uintptr_t wParam, Clock::time_point now);
  // A look at the library at `now`: `idle` is its state reading idle.
  State tick(bool idle, Clock::time_point now);

  State state() const { return state_; }
  LinkDirection direction() const { return direction_; }
  // True once the finished report has come (also when ready to close).
  bool finished() const { return finished_; }

 private:
  void End(State state, Clock::time_point now);

  LinkDirection direction_;
  std::chrono::milliseconds replyWait_;
  Clock::time_point started_;
  Clock::time_point lastReport_;
  Clock::time_point ended_{};
  bool sawStart_ = false;
  bool finished_ = false;
  State state_ = State::Running;
};

}  // namespace linkra
