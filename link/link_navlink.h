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
  // No retries: one missing or wrong reply fails the step.
  int EchoPacket();           // the reply must be an Ack
  int AckPacket();            // any reply
  int DownLoadStartPacket();  // any reply
  int DownLoadEndPacket();    // any reply
  // The reply must be an UploadInfo whose counts fit in the receive set.
  int UpLoadStartPacket();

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
  // Sends a frame and takes one reply; nullptr when either fails.
  std::unique_ptr<CLinkedList> Exchange(const Frame& frame);

  std::atomic<PacketWriter*> writer_;
  std::mutex writeMutex_;
  std::atomic<std::chrono::milliseconds::rep> replyTimeoutMs_{kReplyTimeout.count()};
  std::atomic<NavlinkState> state_{NavlinkState::Idle};

  FrameReceiver receiver_;

  std::mutex queueMutex_;
  CLinkedList queue_;  // head of the received queue
  platform::AutoResetEvent received_;

  _CommDatas transmit_;
  _CommDatas receive_;
};

}  // namespace linkra
