// The rules that tell a running transfer from one that has finished, has
// stopped without its finished report, or may be closed: sequences of
// reports and looks at the library, with the time of each, and the answer
// expected after each step. A reply wait of 500 ms throughout.
#include "link/host/transfer_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/include/linkra.h"

namespace linkra {
namespace {

using namespace std::chrono_literals;
using State = TransferWatch::State;

// Short names for the library's report codes, passed as wParam, so each case fits on a few lines.
constexpr uintptr_t kProgress = LINKRA_REPORT_PROGRESS;
constexpr uintptr_t kDownStarted = LINKRA_REPORT_DOWNLOAD_STARTED;
constexpr uintptr_t kDownFinished = LINKRA_REPORT_DOWNLOAD_FINISHED;
constexpr uintptr_t kUpStarted = LINKRA_REPORT_UPLOAD_STARTED;
constexpr uintptr_t kUpFinished = LINKRA_REPORT_UPLOAD_FINISHED;

// One step: a report (wParam) or a look at the library (idle or busy), at
// `ms` after the start, and the answer expected.
struct Step {
  // Report steps carry a wParam; Idle and Busy steps are ticks that tell the watch whether the
  // library is idle, and leave wParam at zero.
  enum Kind { Report, Idle, Busy } kind;
  uintptr_t wParam;
  int ms;
  State expected;
};
// Builders for the three step kinds, so each case reads as a line of steps.
Step Rep(uintptr_t wParam, int ms, State expected) { return {Step::Report, wParam, ms, expected}; }
Step Idle(int ms, State expected) { return {Step::Idle, 0, ms, expected}; }
Step Busy(int ms, State expected) { return {Step::Busy, 0, ms, expected}; }

// States are compared as text so a failing step prints readable names; "?" comes only for a value
// outside the four listed.
const char* Name(State s) {
  switch (s) {
    case State::Running:
      return "running";
    case State::Finished:
      return "finished";
    case State::Failed:
      return "failed";
    case State::ReadyToClose:
      return "ready to close";
  }
  return "?";
}

TEST(TransferWatchTest, ReportsAndLooksAtTheLibraryGiveTheTransfersState) {
  constexpr auto R = State::Running;
  constexpr auto Fin = State::Finished;
  constexpr auto Fail = State::Failed;
  constexpr auto Close = State::ReadyToClose;
  struct Case {
    const char* what;
    LinkDirection direction;
    std::vector<Step> steps;
  };
  // Worked limits with the 500 ms wait: without a start, idle fails after 500 + 1000 = 1500 ms, so
  // 1501 fails. Busy with the last report at 100 ms fails after 100 + 2 × 500 + 1000 = 2100 ms,
  // and closes a further reply wait later, at 2601. An upload finished at 300 closes while busy at
  // 300 + 500 = 800.
  const Case cases[] = {
      {"a download that finishes closes once the library is idle",
       LinkDirection::Download,
       {Rep(kDownStarted, 10, R), Busy(100, R), Rep(kProgress, 150, R), Rep(kDownFinished, 200, Fin), Busy(205, Fin),
        Idle(210, Close), Busy(220, Close)}},
      {"an upload's last Ack may keep the library busy: close a reply wait after the finished report",
       LinkDirection::Upload,
       {Rep(kUpStarted, 10, R), Rep(kUpFinished, 300, Fin), Busy(799, Fin), Busy(800, Close)}},
      {"only the finished report of the watched direction finishes",
       LinkDirection::Upload,
       {Rep(kUpStarted, 10, R), Rep(kDownFinished, 20, R), Busy(30, R), Rep(kUpFinished, 40, Fin)}},
      {"having seen the start, an idle library has stopped the transfer",
       LinkDirection::Download,
       {Rep(kDownStarted, 10, R), Rep(kProgress, 20, R), Busy(100, R), Idle(120, Fail), Idle(130, Close)}},
      {"the start of the other direction is no start",
       LinkDirection::Download,
       {Rep(kUpStarted, 10, R), Idle(100, R), Idle(1501, Fail)}},
      {"without the start an idle library has a reply wait and a second for the thread to get going",
       LinkDirection::Download,
       {Idle(0, R), Idle(1500, R), Idle(1501, Fail)}},
      {"a busy library without reports is given two reply waits and a second from the last report",
       LinkDirection::Upload,
       {Rep(kUpStarted, 0, R), Rep(kProgress, 100, R), Busy(2100, R), Busy(2101, Fail), Busy(2600, Fail),
        Busy(2601, Close)}},
      {"a report keeps a busy library from being given up on",
       LinkDirection::Download,
       {Rep(kDownStarted, 0, R), Busy(2000, R), Rep(kProgress, 2000, R), Busy(4000, R), Busy(4001, Fail)}},
      {"a finished report after the failure finishes nothing",
       LinkDirection::Download,
       {Rep(kDownStarted, 0, R), Busy(2000, R), Busy(2001, Fail), Rep(kDownFinished, 2100, Fail), Idle(2200, Close),
        Rep(kDownFinished, 2300, Close)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fixed start one hour after the clock's epoch, so every step time is exact and does not
    // depend on the real clock.
    const auto t0 = TransferWatch::Clock::time_point{} + 1h;
    TransferWatch watch(c.direction, 500ms, t0);
    EXPECT_EQ(watch.state(), State::Running);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const auto now = t0 + std::chrono::milliseconds(s.ms);
      // Report steps go to report(); Idle and Busy both go to tick(), with true meaning the
      // library is idle.
      const State got = s.kind == Step::Report ? watch.report(s.wParam, now) : watch.tick(s.kind == Step::Idle, now);
      EXPECT_STREQ(Name(got), Name(s.expected)) << "step " << i << " at " << s.ms << " ms";
      // The returned state must also be what state() reports afterwards.
      EXPECT_EQ(watch.state(), got);
    }
  }
}

// finished() tells a finished report from a failure, though both reach ReadyToClose.
TEST(TransferWatchTest, OnlyTheFinishedReportMakesAnEndFinished) {
  const auto t0 = TransferWatch::Clock::time_point{} + 1h;
  TransferWatch finished(LinkDirection::Upload, 500ms, t0);
  finished.report(kUpStarted, t0);
  finished.report(kUpFinished, t0 + 10ms);
  // An idle library after the finished report closes at once.
  EXPECT_EQ(finished.tick(true, t0 + 20ms), State::ReadyToClose);
  EXPECT_TRUE(finished.finished());

  TransferWatch failed(LinkDirection::Upload, 500ms, t0);
  failed.report(kUpStarted, t0);
  // Idle after the start with no finished report fails; the next idle look closes.
  EXPECT_EQ(failed.tick(true, t0 + 10ms), State::Failed);
  EXPECT_EQ(failed.tick(true, t0 + 20ms), State::ReadyToClose);
  EXPECT_FALSE(failed.finished());
}

}  // namespace
}  // namespace linkra
