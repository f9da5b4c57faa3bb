#include "link/host/link_host.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <thread>

#include "link/mapping/name_collisions.h"
#include "settings_store/satellite_store.h"

namespace linkra {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kKindNames[] = {"satellites", "transponders", "channels", "groups", "memberships"};

// Where the library's reports land. The library keeps only the context
// value of a registration, and a report may still be under way when its
// host has closed the port and gone, so the context is a number (the
// registration's generation), never a pointer, and the inbox lives as long
// as the process: a late report of an old registration is recognised by
// its number and dropped.
class Inbox {
 public:
  static Inbox& instance() {
    static Inbox* inbox = new Inbox;  // outlives every library thread
    return *inbox;
  }

  // A fresh registration: what came for earlier ones is forgotten.
  LinkHostWindow window() {
    std::lock_guard lock(m_);
    reports_.clear();
    return {reinterpret_cast<void*>(++generation_), &Inbox::Send};
  }
  void forget() {
    std::lock_guard lock(m_);
    ++generation_;
    reports_.clear();
  }

  // The next report, or false when none came within `timeout`.
  bool next(LinkReport& report, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_);
    if (!cv_.wait_for(lock, timeout, [&] { return !reports_.empty(); })) return false;
    report = std::move(reports_.front());
    reports_.pop_front();
    return true;
  }

 private:
  static intptr_t Send(void* context, uint32_t, uintptr_t wParam, intptr_t lParam) {
    Inbox& self = instance();
    LinkReport report{wParam, lParam, ""};
    if (wParam == LINKRA_REPORT_ECHO_RESULT && lParam) report.text = reinterpret_cast<const char*>(lParam);
    {
      std::lock_guard lock(self.m_);
      if (reinterpret_cast<uintptr_t>(context) != self.generation_) return 0;
      self.reports_.push_back(std::move(report));
    }
    // Woken after the lock is let go, the follower does not wake only to
    // wait for it (one report per record: the wake-ups are the host's cost).
    self.cv_.notify_all();
    return 0;
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::deque<LinkReport> reports_;
  uintptr_t generation_ = 0;
};

// The array of one kind as the library hands it out.
template <class R>
std::span<const R> Take(const void* (*up)(uint16_t*)) {
  uint16_t count = 0;
  const void* records = up(&count);
  return {static_cast<const R*>(records), records ? count : 0u};
}

// Hands the five arrays to the library and starts the download; false
// (nothing started) when memory is short.
bool HandOverAndStartDownload(const LinkRecordArrays& a) {
  const bool copied = fnDownSatellite(a.satellites.data(), LinkCount(a.satellites)) &&
                      fnDownTransponder(a.transponders.data(), LinkCount(a.transponders)) &&
                      fnDownChannel(a.channels.data(), LinkCount(a.channels)) &&
                      fnDownFav(a.groups.data(), LinkCount(a.groups)) &&
                      fnDownFavRec(a.memberships.data(), LinkCount(a.memberships));
  if (copied) fnStStartDownload();
  return copied;
}

LinkRecordView UploadedRecords() {
  LinkRecordView view;
  view.satellites = Take<_Satellites>(fnUpSatellite);
  view.transponders = Take<_Transponders>(fnUpTransponder);
  view.channels = Take<_ChannelDatas>(fnUpChannel);
  view.groups = Take<_FavDatas>(fnUpFav);
  view.memberships = Take<_FavRecDatas>(fnUpFavRec);
  return view;
}

std::string MissingRecords() {
  const LinkRecordView view = UploadedRecords();
  const size_t announced[] = {view.satellites.size(), view.transponders.size(), view.channels.size(),
                              view.groups.size(), view.memberships.size()};
  std::string missing;
  for (int k = 0; k < kRecordKindCount; ++k) {
    const size_t received = size_t(fnStGetReceived(k + 1));
    if (received >= announced[k]) continue;
    if (!missing.empty()) missing += ", ";
    missing += std::to_string(received) + " of " + std::to_string(announced[k]) + " " + kKindNames[k];
  }
  return missing.empty() ? "" : "incomplete upload: " + missing + " received";
}

}  // namespace

LinkHost::LinkHost(std::optional<std::chrono::milliseconds> replyWait)
    : replyWait_(replyWait.value_or(std::chrono::milliseconds(LINKRA_REPLY_WAIT_MS))),
      setsReplyWait_(replyWait.has_value()) {
  if (setsReplyWait_) fnStSetReplyWait(int(replyWait_.count()));
}

LinkHost::~LinkHost() {
  close();
  if (setsReplyWait_) fnStSetReplyWait(0);
}

bool LinkHost::open(int port) {
  if (!(fnStopenport(port, kBaud) & 0xFF)) return false;
  open_ = true;
  queued_ = true;
  const LinkHostWindow window = Inbox::instance().window();
  fnStpatchmessage(&window, kMessage);
  return true;
}

bool LinkHost::openDevice(const std::string& device) {
  if (!(fnStopenportdevice(device.c_str(), kBaud) & 0xFF)) return false;
  open_ = true;
  queued_ = true;
  const LinkHostWindow window = Inbox::instance().window();
  fnStpatchmessage(&window, kMessage);
  return true;
}

bool LinkHost::open(int port, const LinkHostWindow& window) {
  if (!(fnStopenport(port, kBaud) & 0xFF)) return false;
  open_ = true;
  queued_ = false;
  fnStpatchmessage(&window, kMessage);
  return true;
}

std::string LinkHost::openFailure() {
  std::vector<char> text(size_t(std::max(0, fnStGetOpenFailure(nullptr, 0))) + 1);
  fnStGetOpenFailure(text.data(), int(text.size()));
  return text.data();
}

bool LinkHost::setTrace(const std::string& path) { return fnStSetTrace(path.empty() ? nullptr : path.c_str()) == 1; }

void LinkHost::close() {
  if (!open_) return;
  open_ = false;
  fnStcloseport();
  if (queued_) Inbox::instance().forget();
  watch_.reset();
}

std::vector<std::string> LinkHost::startDownload(const settings::TSatelliteStore& store) {
  std::vector<std::string> problems = FindNameCollisions(store);
  if (!problems.empty()) return problems;
  if (!startDownload(BuildLinkRecords(store))) problems.push_back("not enough memory for the records");
  return problems;
}

// The watch starts also when the arrays could not be handed over: nothing
// runs then, and the watch says so like for any transfer that never ended.
bool LinkHost::startDownload(const LinkRecordArrays& arrays) {
  Watch(LinkDirection::Download);
  return HandOverAndStartDownload(arrays);
}

void LinkHost::startUpload() {
  Watch(LinkDirection::Upload);
  fnStStartUpload();
}

void LinkHost::Watch(LinkDirection direction) { watch_.emplace(direction, replyWait_, Clock::now()); }

bool LinkHost::follow(LinkDirection direction, const std::function<void(const LinkReport&)>& onReport) {
  if (!watch_ || watch_->direction() != direction) Watch(direction);
  if (watch_->state() != TransferWatch::State::Running) return watch_->finished();
  Inbox& inbox = Inbox::instance();
  for (;;) {
    LinkReport report;
    if (!inbox.next(report, 20ms)) {
      const bool idle = fnStGetNavStat() == 0;
      // A report sent just before the library went idle is already queued.
      if (!idle || !inbox.next(report, 0ms)) {
        if (watch_->tick(idle, Clock::now()) == TransferWatch::State::Failed) return false;
        continue;
      }
    }
    onReport(report);
    if (watch_->report(report.wParam, Clock::now()) == TransferWatch::State::Finished) return true;
  }
}

bool LinkHost::waitIdle() {
  if (!watch_) return fnStGetNavStat() == 0;
  for (;;) {
    const bool idle = fnStGetNavStat() == 0;
    if (watch_->tick(idle, Clock::now()) == TransferWatch::State::ReadyToClose) return idle;
    // The library offers no event for this; its transfer threads leave
    // their state within a few milliseconds of their last packet.
    std::this_thread::sleep_for(2ms);
  }
}

TransferWatch::State LinkHost::noteReport(uintptr_t wParam) {
  return watch_ ? watch_->report(wParam, Clock::now()) : TransferWatch::State::Running;
}

TransferWatch::State LinkHost::check() {
  return watch_ ? watch_->tick(fnStGetNavStat() == 0, Clock::now()) : TransferWatch::State::Running;
}

int LinkHost::transferKind() { return fnStGetTransferKind(); }

std::string LinkHost::echo() {
  fnStEchoTest();  // reports on this thread before it returns
  LinkReport report;
  while (Inbox::instance().next(report, 0ms))
    if (report.wParam == LINKRA_REPORT_ECHO_RESULT) return report.text;
  return "Fail....";
}

LinkRecordView LinkHost::uploaded() const { return UploadedRecords(); }

std::string LinkHost::missingRecords() const { return MissingRecords(); }

ErrorReportsToPrompter::ErrorReportsToPrompter(platform::Prompter& prompter) : prompter_(prompter) {
  fnStSetErrorReporter(this, &ErrorReportsToPrompter::Report);
}

ErrorReportsToPrompter::~ErrorReportsToPrompter() { fnStSetErrorReporter(nullptr, nullptr); }

void ErrorReportsToPrompter::Report(void* context, const char* text, const char* caption) {
  auto* self = static_cast<ErrorReportsToPrompter*>(context);
  std::lock_guard lock(self->m_);
  self->prompter_.tell(caption, text, platform::MessageKind::Error);
}

}  // namespace linkra
