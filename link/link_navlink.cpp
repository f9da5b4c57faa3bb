#include "link/link_navlink.h"

namespace linkra {

namespace {

// The packet types a transfer may wait for. Type 2 is never sent by the
// library but is accepted like an Ack.
bool IsQueuedType(uint8_t type) {
  switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 10:
      return true;
    default:
      return false;
  }
}

}  // namespace

Cnavlink::Cnavlink(PacketWriter* writer)
    : writer_(writer),
      receiver_([this](uint8_t type, std::unique_ptr<CLinkedList> node) { ProcessStr(type, std::move(node)); }) {}

Cnavlink::~Cnavlink() = default;

int Cnavlink::Communication(uint8_t byte) {
  receiver_.Feed(byte);
  return 1;
}

void Cnavlink::ProcessStr(uint8_t type, std::unique_ptr<CLinkedList> node) {
  // The receiver may test the link from its side; it is answered whether or
  // not a transfer runs.
  if (type == Echo || type == DownloadStart) SendAckPacket();
  if (IsQueuedType(type) && GetNavStat() != NavlinkState::Idle) Enqueue(std::move(node));
}

void Cnavlink::Enqueue(std::unique_ptr<CLinkedList> node) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.PushNode(std::move(node));
  }
  received_.set();
}

bool Cnavlink::Write(const Frame& frame) {
  std::lock_guard lock(writeMutex_);
  PacketWriter* writer = writer_.load();
  return writer && writer->WriteToPort(frame.data(), frame.size());
}

bool Cnavlink::SendAckPacket() { return Write(AckFrame()); }
bool Cnavlink::SendEchoPacket() { return Write(EchoFrame()); }
bool Cnavlink::SendUpLoadStartPacket() { return Write(UploadStartFrame()); }
bool Cnavlink::SendDownLoadEndPacket() { return Write(EndFrame()); }
bool Cnavlink::SendDownLoadStartPacket() { return Write(DownloadStartFrame(transmit_.Counts())); }

bool Cnavlink::SendDataPacket(uint16_t position, RecordKind kind, size_t size, const uint8_t* bytes) {
  return Write(DataFrame(position, kind, {bytes, size}));
}

std::unique_ptr<CLinkedList> Cnavlink::ReadBuffer() {
  // The event is set once per queued packet but keeps only one signal, and a
  // packet may already be queued when we come. So the queue decides, and the
  // event only wakes us; a stale signal just sends us round again.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(replyTimeoutMs_.load());
  {
    std::lock_guard lock(queueMutex_);
    ++readers_;
  }
  readerArrived_.notify_all();
  for (;;) {
    {
      std::lock_guard lock(queueMutex_);
      if (queue_.isDataValid()) break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero() || !received_.wait(left)) break;
  }
  std::lock_guard lock(queueMutex_);
  --readers_;
  return queue_.PopNode();
}

bool Cnavlink::WaitForReader(std::chrono::milliseconds timeout) {
  std::unique_lock lock(queueMutex_);
  return readerArrived_.wait_for(lock, timeout, [&] { return readers_ > 0; });
}

StepGuard& Cnavlink::Unguarded() {
  struct Open : StepGuard {
    bool Run(const std::function<bool()>& part) override { return part(); }
  };
  static Open guard;
  return guard;
}

std::unique_ptr<CLinkedList> Cnavlink::Exchange(StepGuard& guard, const std::function<bool()>& send) {
  if (!guard.Run(send)) return nullptr;
  auto reply = ReadBuffer();
  // A reply that came after the guard's owner lost its claim is not its own.
  if (!reply || !guard.Run([] { return true; })) return nullptr;
  return reply;
}

int Cnavlink::EchoPacket(StepGuard& guard) {
  const auto reply = Exchange(guard, [&] { return SendEchoPacket(); });
  return reply && reply->type == Ack ? 1 : 0;
}

int Cnavlink::AckPacket(StepGuard& guard) { return Exchange(guard, [&] { return SendAckPacket(); }) ? 1 : 0; }

int Cnavlink::DownLoadStartPacket(StepGuard& guard) {
  return Exchange(guard, [&] { return SendDownLoadStartPacket(); }) ? 1 : 0;
}

int Cnavlink::DownLoadEndPacket(StepGuard& guard) {
  return Exchange(guard, [&] { return SendDownLoadEndPacket(); }) ? 1 : 0;
}

int Cnavlink::UpLoadStartPacket(StepGuard& guard) {
  const auto reply = Exchange(guard, [&] { return SendUpLoadStartPacket(); });
  if (!reply || reply->type != UploadInfo) return 0;
  // A payload too short for the five counts is no usable announcement.
  const std::optional<RecordCounts> counts = ParseCounts(reply->Payload());
  if (!counts) return 0;
  return guard.Run([&] { return receive_.Allocate(*counts) == 1; }) ? 1 : 0;
}

StoredRecord Cnavlink::StoreReceivedRecord(const CLinkedList& packet) {
  StoredRecord result;
  const std::optional<DataRecord> record = ParseDataPayload(packet.Payload());
  if (!record) return result;
  result.kind = record->kind;
  result.position = record->position;
  const bool stored = receive_.Of(record->kind).StoreRecord(record->position, record->bytes);
  result.outcome = stored ? StoredRecord::Stored : StoredRecord::Ignored;
  return result;
}

void Cnavlink::ClearReceivedQueue() {
  std::lock_guard lock(queueMutex_);
  queue_.Clear();
}

void Cnavlink::ResetProtocol() {
  SetNavStat(NavlinkState::Idle);
  receiver_.Reset();
  ClearReceivedQueue();
  received_.reset();
  transmit_.Clear();
  receive_.Clear();
}

}  // namespace linkra
