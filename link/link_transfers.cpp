#include "link/link_transfers.h"

#include <algorithm>

#include "link/link_frames.h"
#include "link/link_trace.h"

namespace linkra {

namespace {

// Settings the library always uses on the line and for the write ring.
constexpr char kParity = 'N';
constexpr int kDataBits = 8;
constexpr int kStopBits = 1;
constexpr size_t kSlotSize = 4096;
constexpr size_t kSlotCount = 3;

constexpr const char* kEchoSuccess = "Success...";
constexpr const char* kEchoFailure = "Fail....";

// value * 100 / whole, cut toward zero. An empty whole counts as 0%: a
// download of nothing has nothing done.
uint32_t Percent(uint32_t value, uint32_t whole) {
  return whole == 0 ? 0 : uint32_t(uint64_t(value) * 100 / whole);
}

}  // namespace

LinkLibrary::LinkLibrary() { navlink_.SetPacketWriter(&port_); }

LinkLibrary::~LinkLibrary() {
  if (!Shutdown(2 * ReplyTimeout() + std::chrono::seconds(1))) {
    // A thread is stuck in its host's report past our lifetime; it must not
    // take the process down with it.
    for (auto& t : threads_)
      if (t->thread.joinable()) t->thread.detach();
  }
}

void LinkLibrary::SetReplyTimeout(std::chrono::milliseconds timeout) {
  replyTimeoutMs_.store(timeout.count());
  navlink_.SetReplyTimeout(timeout);
}

// --- opening and closing

std::string LinkLibrary::OpenFailure() const {
  return traceFailure_.empty() ? port_.OpenFailure() : traceFailure_;
}

bool LinkLibrary::SetTrace(std::string path) {
  traceFailure_.clear();
  pendingTrace_.reset();
  tracePath_.clear();
  if (path.empty()) return true;
  common::Result failure;
  pendingTrace_ = CreateLinkTrace(path, failure);
  if (!pendingTrace_) {
    traceFailure_ = failure.error;
    return false;
  }
  tracePath_ = std::move(path);
  return true;
}

int LinkLibrary::openport(int port, int baud) {
  return OpenWith([&] {
    return port_.InitPort(&navlink_, port, baud, kParity, kDataBits, kStopBits, kEvRxChar | kEvCts, kSlotSize,
                          kSlotCount);
  });
}

int LinkLibrary::openportdevice(const std::string& device, int baud) {
  return OpenWith([&] {
    return port_.InitPortDevice(&navlink_, device, baud, kParity, kDataBits, kStopBits, kEvRxChar | kEvCts,
                                kSlotSize, kSlotCount);
  });
}

int LinkLibrary::OpenWith(const std::function<int()>& initPort) {
  traceFailure_.clear();
  if (!tracePath_.empty()) {
    // Before anything changes: a trace asked for and not written would
    // leave the exchange without the record it was run for.
    common::Result failure;
    auto trace = pendingTrace_ ? std::move(pendingTrace_) : CreateLinkTrace(tracePath_, failure);
    if (!trace) {
      traceFailure_ = failure.error;
      return 0;
    }
    port_.SetTrace(std::move(trace));
  }
  {
    std::lock_guard lock(lock_);
    ++session_;  // whatever ran before belongs to a port about to go away
  }
  WaitForOldSessions();
  if (!initPort()) {
    // The records and the registration stay as they were, but a port that
    // was open is closed now, so no transfer of it is running any more.
    std::lock_guard lock(lock_);
    navlink_.SetNavStat(NavlinkState::Idle);
    downloadRunning_ = uploadRunning_ = false;
    return 0;
  }
  {
    std::lock_guard lock(lock_);
    ResetObject();
  }
  ReapFinishedThreads();
  return port_.StartMonitoring();
}

void LinkLibrary::closeport() {
  if (!port_.isCommValid()) return;
  {
    std::lock_guard lock(lock_);
    ++session_;
  }
  port_.StopMonitoring();
  {
    std::lock_guard lock(lock_);
    ResetObject();
  }
  ReapFinishedThreads();
}

void LinkLibrary::ResetObject() {
  navlink_.ResetProtocol();
  window_ = {};
  message_ = 0;
  downloadRunning_ = false;
  uploadRunning_ = false;
  transferKind_ = 0;
}

void LinkLibrary::patchmessage(const LinkHostWindow* window, uint32_t message) {
  std::lock_guard lock(lock_);
  window_ = window && window->send ? *window : LinkHostWindow{};
  message_ = window_.send ? message : 0;
}

// Waits until no thread of an earlier session can still use the protocol.
// A thread inside a report is not waited for: its host may be the very
// caller, and after the report it ends without touching anything.
void LinkLibrary::WaitForOldSessions() {
  std::unique_lock lock(lock_);
  threadsChanged_.wait_for(lock, 2 * ReplyTimeout() + std::chrono::seconds(1), [&] {
    return std::all_of(threads_.begin(), threads_.end(), [&](const auto& t) {
      return t->session == session_ || t->phase != Phase::Working;
    });
  });
}

void LinkLibrary::ReapFinishedThreads() {
  std::list<std::unique_ptr<TransferThread>> finished;
  {
    std::lock_guard lock(lock_);
    for (auto it = threads_.begin(); it != threads_.end();) {
      auto next = std::next(it);
      if ((*it)->phase == Phase::Done) finished.splice(finished.end(), threads_, it);
      it = next;
    }
  }
  for (auto& t : finished)
    if (t->thread.joinable()) t->thread.join();
}

bool LinkLibrary::WaitUntilThreadsEnd(std::chrono::milliseconds timeout) {
  std::unique_lock lock(lock_);
  return threadsChanged_.wait_for(lock, timeout, [&] {
    return std::all_of(threads_.begin(), threads_.end(), [](const auto& t) { return t->phase == Phase::Done; });
  });
}

bool LinkLibrary::Shutdown(std::chrono::milliseconds patience) {
  closeport();
  {
    std::lock_guard lock(lock_);
    ++session_;
  }
  const bool ended = WaitUntilThreadsEnd(patience);
  ReapFinishedThreads();
  return ended;
}

// --- record sets

int LinkLibrary::Down(RecordKind kind, const void* records, uint16_t count) {
  if (count > 0 && !records) return 0;
  std::lock_guard lock(lock_);
  return navlink_.TransmitSet().Of(kind).CopyIn(records, count);
}

uint16_t LinkLibrary::Received(RecordKind kind) const {
  std::lock_guard lock(lock_);
  return navlink_.ReceiveSet().Of(kind).Received();
}

const void* LinkLibrary::Up(RecordKind kind, uint16_t* count) {
  std::lock_guard lock(lock_);
  uint16_t n = 0;
  const void* records = navlink_.ReceiveSet().Of(kind).HandOut(n);
  if (count) *count = n;
  return records;
}

// --- transfer threads

void LinkLibrary::startdownload() { StartTransfer(Direction::Download); }
void LinkLibrary::startupload() { StartTransfer(Direction::Upload); }

void LinkLibrary::StartTransfer(Direction direction) {
  ReapFinishedThreads();
  std::lock_guard lock(lock_);
  bool& running = direction == Direction::Download ? downloadRunning_ : uploadRunning_;
  if (running) return;
  auto record = std::make_unique<TransferThread>();
  record->session = session_;
  TransferThread* self = record.get();
  try {
    record->thread = std::thread([this, self, direction] {
      if (direction == Direction::Download)
        DownLoadThread(*self);
      else
        UpLoadThread(*self);
    });
  } catch (const std::system_error&) {
    return;  // no thread: nothing runs, nothing is reported
  }
  running = true;
  transferKind_ = 0;
  threads_.push_back(std::move(record));
}

void LinkLibrary::EndThread(TransferThread& self, Direction direction) {
  {
    std::lock_guard lock(lock_);
    if (self.session == session_) {
      navlink_.SetNavStat(NavlinkState::Idle);
      (direction == Direction::Download ? downloadRunning_ : uploadRunning_) = false;
    }
    self.phase = Phase::Done;
  }
  threadsChanged_.notify_all();
}

template <class Step>
bool LinkLibrary::Locked(const TransferThread& self, Step step) {
  std::lock_guard lock(lock_);
  return self.session == session_ && step();
}

// Sends one report synchronously. The session is checked and the thread
// marked as reporting under the lock, so closing either happens before (and
// the report is not sent) or finds the thread inside its report.
bool LinkLibrary::Report(TransferThread* self, uintptr_t wParam, intptr_t lParam) {
  LinkHostWindow window;
  uint32_t message;
  {
    std::lock_guard lock(lock_);
    if (self && self->session != session_) return false;
    window = window_;
    message = message_;
    if (!window.send) return true;
    if (self) self->phase = Phase::Reporting;
  }
  window.send(window.context, message, wParam, lParam);
  if (!self) return true;
  bool current;
  {
    std::lock_guard lock(lock_);
    self->phase = Phase::Working;
    current = self->session == session_;
  }
  threadsChanged_.notify_all();
  return current;
}

bool LinkLibrary::ReportPercent(TransferThread& self, uint32_t part, uint32_t overall) {
  return Report(&self, 1, intptr_t((overall & 0xFFFF) << 16 | (part & 0xFFFF)));
}

// One reply, or nothing when none came in time or the session ended while
// waiting. The wait itself is not locked: closing must not wait for it.
std::unique_ptr<CLinkedList> LinkLibrary::Reply(const TransferThread& self) {
  auto reply = navlink_.ReadBuffer();
  if (!reply) return nullptr;
  std::lock_guard lock(lock_);
  return self.session == session_ ? std::move(reply) : nullptr;
}

bool LinkLibrary::SessionGuard::Run(const std::function<bool()>& part) {
  std::lock_guard lock(library_.lock_);
  return (!self_ || self_->session == library_.session_) && part();
}

// The numbered steps of a download: echo, announce the counts, each record
// answered before the next, End.
void LinkLibrary::DownLoadThread(TransferThread& self) {
  SessionGuard guard(*this, &self);
  if (Locked(self, [&] {
        navlink_.SetNavStat(NavlinkState::Downloading);
        return port_.isCommValid() == 1;
      }) &&
      Report(&self, 2, 0) && navlink_.EchoPacket(guard)) {
    RecordCounts counts{};
    uint32_t sum = 0;
    bool ok = Locked(self, [&] {
      counts = navlink_.TransmitSet().Counts();
      sum = SumStructs(navlink_.TransmitSet());
      return true;
    });
    ok = ok && navlink_.DownLoadStartPacket(guard);

    uint32_t sent = 0;  // records sent before the current one
    for (size_t k = 0; ok && k < kRecordKinds.size(); ++k) {
      const RecordKind kind = kRecordKinds[k];
      const uint16_t count = counts[k];
      transferKind_ = int(kind);
      for (uint16_t i = 0; ok && i < count; ++i) {
        ok = Locked(self, [&] {
          const CommArray& records = navlink_.TransmitSet().Of(kind);
          // The host may not change the set during a download; if it did,
          // stop rather than read past what is there.
          if (!records.HoldsRecords() || i >= records.Count()) return false;
          return navlink_.SendDataPacket(i, kind, records.RecordSize(), records.RecordAt(i));
        });
        ok = ok && ReportPercent(self, Percent(i, count), Percent(sent, sum));
        ++sent;
        ok = ok && Reply(self);
      }
      ok = ok && ReportPercent(self, Percent(count, count), Percent(sent, sum));
    }
    if (ok && navlink_.DownLoadEndPacket(guard)) Report(&self, 3, 0);
  }
  EndThread(self, Direction::Download);
}

// The numbered steps of an upload: echo, ask for the records (the answer
// sizes the receive set), then acknowledge and store each record until the
// receiver's End.
void LinkLibrary::UpLoadThread(TransferThread& self) {
  SessionGuard guard(*this, &self);
  if (Locked(self, [&] {
        navlink_.SetNavStat(NavlinkState::Uploading);
        return port_.isCommValid() == 1;
      }) &&
      Report(&self, 4, 0) && navlink_.EchoPacket(guard)) {
    bool ok = navlink_.UpLoadStartPacket(guard) == 1;
    // Without a usable announcement there is nothing to store into.
    if (!ok) Locked(self, [&] {
        navlink_.ReceiveSet().Clear();
        return false;
      });
    ok = ok && Locked(self, [&] { return navlink_.SendAckPacket(); });

    uint32_t stored = 0;
    while (ok) {
      const auto packet = Reply(self);
      if (!packet) break;  // the set keeps what has arrived
      if (packet->type == linkra::End) {
        if (Report(&self, 5, 0) && Locked(self, [&] { return navlink_.SendAckPacket(); })) {
          // The receiver waits for this last Ack: the host may close the
          // port as soon as we are idle, so go idle only once it is out.
          port_.WaitUntilSent(ReplyTimeout());
        }
        break;
      }
      if (packet->type != linkra::Data) continue;

      // CopySerialToBuffer: store, then report progress for a stored record.
      uint32_t part = 0, overall = 0;
      StoredRecord::Outcome outcome = StoredRecord::Rejected;
      ok = Locked(self, [&] {
        const StoredRecord record = navlink_.StoreReceivedRecord(*packet);
        outcome = record.outcome;
        if (outcome == StoredRecord::Rejected) {
          navlink_.ReceiveSet().Clear();
          return false;
        }
        if (outcome == StoredRecord::Stored) {
          ++stored;
          transferKind_ = int(record.kind);
          const uint16_t count = navlink_.ReceiveSet().Of(record.kind).Count();
          part = count == 1 ? 0 : Percent(record.position, count - 1u);
          overall = Percent(stored, SumStructs(navlink_.ReceiveSet()));
        }
        return true;
      });
      if (ok && outcome == StoredRecord::Stored) ok = ReportPercent(self, part, overall);
      ok = ok && Locked(self, [&] { return navlink_.SendAckPacket(); });
    }
  }
  EndThread(self, Direction::Upload);
}

// --- echo test, on the caller's thread

void LinkLibrary::EchoTest() {
  navlink_.SetNavStat(NavlinkState::EchoTesting);
  SessionGuard guard(*this, nullptr);
  const bool ok = navlink_.EchoPacket(guard) == 1;
  Report(nullptr, 6, intptr_t(reinterpret_cast<uintptr_t>(ok ? kEchoSuccess : kEchoFailure)));
  navlink_.SetNavStat(NavlinkState::Idle);
}

}  // namespace linkra
