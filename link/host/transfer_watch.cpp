/*
 * Runs the watch's state machine on times the caller passes in: report() ends a Running transfer
 * as Finished on the watched direction's finished report, tick() ends it as Failed when the
 * library is idle or silent too long, and tick() then moves either end to ReadyToClose.
 */
#include "link/host/transfer_watch.h"

#include "link/include/linkra.h"

namespace linkra {

namespace {

// Room for the transfer thread to get going before its started report.
constexpr std::chrono::milliseconds kStartRoom{1000};

}  // namespace

TransferWatch::TransferWatch(LinkDirection direction, std::chrono::milliseconds replyWait, Clock::time_point started)
    : direction_(direction), replyWait_(replyWait), started_(started), lastReport_(started) {}

TransferWatch::State TransferWatch::report(uintptr_t wParam, Clock::time_point now) {
  if (state_ != State::Running) return state_;
  const bool download = direction_ == LinkDirection::Download;
  // Any report, progress included, restarts the silence limit below.
  lastReport_ = now;
  if (wParam == (download ? LINKRA_REPORT_DOWNLOAD_STARTED : LINKRA_REPORT_UPLOAD_STARTED)) sawStart_ = true;
  if (wParam == (download ? LINKRA_REPORT_DOWNLOAD_FINISHED : LINKRA_REPORT_UPLOAD_FINISHED)) {
    finished_ = true;
    End(State::Finished, now);
  }
  return state_;
}

TransferWatch::State TransferWatch::tick(bool idle, Clock::time_point now) {
  switch (state_) {
    case State::Running:
      // With a 5000 ms reply wait, an idle library fails at once after the started report, else
      // only after 6000 ms from the start; a busy one fails after 11000 ms without reports.
      if (idle && (sawStart_ || now - started_ > replyWait_ + kStartRoom))
        End(State::Failed, now);
      else if (!idle && now - lastReport_ > 2 * replyWait_ + kStartRoom)
        End(State::Failed, now);
      return state_;
    case State::Finished:
    case State::Failed:
      if (idle || now - ended_ >= replyWait_) state_ = State::ReadyToClose;
      return state_;
    case State::ReadyToClose:
      break;
  }
  return state_;
}

void TransferWatch::End(State state, Clock::time_point now) {
  state_ = state;
  ended_ = now;
}

}  // namespace linkra
