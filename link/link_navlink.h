// The protocol object of the link library: receives packets byte by byte,
// queues the ones a running transfer waits for, and offers the small
// request/reply steps from which transfers are built.
//
// Threads: Communication() and everything it calls run on the port's
// monitoring thread; the Send…, ReadBuffer() and request/reply calls run on
// a transfer thread (or the host's, for the echo test). The received queue
// is the only thing both sides touch and is locked. Writes from both
// threads are serialised here before they reach the PacketWriter.
//
// The transfer threads keep their own progress counters and host window;
// this object keeps the protocol state, the transfer state that decides
// whether packets are queued, and the transmit and receive record sets.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/events.h"
#include "link/link_frame_receiver.h"
#include "link/link_frames.h"
#include "link/link_linked_list.h"
#include "link/link_port.h"
#include "link/link_records.h"

namespace linkra {

enum class NavlinkState : int {
  Idle = 0,
  Downloading = 1,
  Uploading = 2,
  EchoTesting = 3,
};

// What became of one received Data packet in the receive set.
struct StoredRecord {
  enum Outcome {
    Rejected,  // unknown kind or a payload too short for its record: the upload fails
    Stored,    // copied into its slot
    Ignored,   // no array for the kind, or a position beyond the count: acknowledged anyway
  };
  Outcome outcome = Rejected;
  RecordKind kind = RecordKind::Satellite;
  uint16_t position = 0;
};

// Runs the parts of a request/reply step that touch what a transfer
// shares with the rest of the library: the send, the use of the reply, and
// storing what the reply announced. The library's transfer threads run them
// under their session lock and refuse them once the session that started the
// transfer has ended; a step refused at any part fails. The wait for the
// reply itself runs outside the guard, so closing never waits for it.
class StepGuard {
 public:
  virtual ~StepGuard() = default;
  // Runs `part` and returns its result, or returns false without running it.
  virtual bool Run(const std::function<bool()>& part) = 0;
};

class Cnavlink : public ByteReceiver {
 public:
  // How long a step waits for its reply.
  static constexpr std::chrono::milliseconds kReplyTimeout{5000};

  explicit Cnavlink(PacketWriter* writer = nullptr);
  ~Cnavlink() override;
  Cnavlink(const Cnavlink&) = delete;
  Cnavlink& operator=(const Cnavlink&) = delete;

  // Where packets go. Set before the port is monitored; nullptr makes every
  // send fail.
  void SetPacketWriter(PacketWriter* writer) { writer_.store(writer); }
  // Tests shorten the reply wait; the receiver's rule is kReplyTimeout.
  void SetReplyTimeout(std::chrono::milliseconds timeout) { replyTimeoutMs_.store(timeout.count()); }

  // --- receiving (monitoring thread)
  // One step of the receive state machine; always 1.
  int Communication(uint8_t byte) override;
  // Dispatches a complete packet: Echo and DownloadStart are acknowledged
  // at once; the known types are queued while a transfer runs; everything
  // else is dropped.
  void ProcessStr(uint8_t type, std::unique_ptr<CLinkedList> node);
  FrameReceiver::State ReceiveState() const { return receiver_.state(); }

  // --- sending: each queues one whole frame and does not wait. False when
  // the writer refused it.
  bool SendAckPacket();
  bool SendEchoPacket();
  bool SendUpLoadStartPacket();
  bool SendDownLoadEndPacket();
  // Announces the Counts of the transmit set.
  bool SendDownLoadStartPacket();
  bool SendDataPacket(uint16_t position, RecordKind kind, size_t size, const uint8_t* bytes);

  // --- replies (transfer thread)
  // The oldest queued packet, waiting up to the reply timeout for one to
  // arrive; nullptr when none came. The caller owns the node.
  std::unique_ptr<CLinkedList> ReadBuffer();

  // Request/reply steps: send, take one reply, 1 on success and 0 otherwise.
  // No retries: one missing or wrong reply fails the step. Without a guard
  // every part of the step runs.
  int EchoPacket(StepGuard& guard);           // the reply must be an Ack
  int AckPacket(StepGuard& guard);            // any reply
  int DownLoadStartPacket(StepGuard& guard);  // any reply; announces the transmit set's Counts
  int DownLoadEndPacket(StepGuard& guard);    // any reply
  // The reply must be an UploadInfo whose counts fit in the receive set,
  // which is then allocated from them.
  int UpLoadStartPacket(StepGuard& guard);
  int EchoPacket() { return EchoPacket(Unguarded()); }
  int AckPacket() { return AckPacket(Unguarded()); }
  int DownLoadStartPacket() { return DownLoadStartPacket(Unguarded()); }
  int DownLoadEndPacket() { return DownLoadEndPacket(Unguarded()); }
  int UpLoadStartPacket() { return UpLoadStartPacket(Unguarded()); }

  // Whether a thread is inside ReadBuffer waiting for a packet; waits up to
  // `timeout` for one to get there. Lets tests act at the moment a step
  // waits for its reply.
  bool WaitForReader(std::chrono::milliseconds timeout);

  // Stores the record of a received Data packet into the receive set.
  StoredRecord StoreReceivedRecord(const CLinkedList& packet);

  // --- transfer state and record sets
  NavlinkState GetNavStat() const { return state_.load(); }
  void SetNavStat(NavlinkState state) { state_.store(state); }
  _CommDatas& TransmitSet() { return transmit_; }
  _CommDatas& ReceiveSet() { return receive_; }
  const _CommDatas& TransmitSet() const { return transmit_; }
  const _CommDatas& ReceiveSet() const { return receive_; }

  // Forgets the packet being rebuilt and every queued packet, clears both
  // record sets and goes Idle, as opening and closing the port require.
  // Call only while the port is not monitored.
  void ResetProtocol();
  // Destroys every queued packet.
  void ClearReceivedQueue();

 private:
  bool Write(const Frame& frame);
  void Enqueue(std::unique_ptr<CLinkedList> node);
  // Sends through `send` and takes one reply, both under the guard; nullptr
  // when the send, the wait or the guard fails.
  std::unique_ptr<CLinkedList> Exchange(StepGuard& guard, const std::function<bool()>& send);
  static StepGuard& Unguarded();

  std::atomic<PacketWriter*> writer_;
  std::mutex writeMutex_;
  std::atomic<std::chrono::milliseconds::rep> replyTimeoutMs_{kReplyTimeout.count()};
  std::atomic<NavlinkState> state_{NavlinkState::Idle};

  FrameReceiver receiver_;

  std::mutex queueMutex_;
  CLinkedList queue_;  // head of the received queue
  platform::AutoResetEvent received_;
  int readers_ = 0;  // threads inside ReadBuffer, under queueMutex_
  std::condition_variable readerArrived_;

  _CommDatas transmit_;
  _CommDatas receive_;
};

}  // namespace linkra
