// The protocol object: the receive state machine fed byte by byte, dispatch,
// the received queue and the request/reply steps, against a fake port.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "link/link_navlink.h"

namespace linkra {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// Appends the parts in the order given.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A hand-made frame: flag, type, the given length field, the given payload
// bytes and the given end mark.
Bytes RawFrame(uint8_t type, uint16_t length, const Bytes& payload, uint16_t endMark = 0x7EE7) {
  // The length goes big-endian, high byte first.
  Bytes f = {0x7E, 0xE7, type, uint8_t(length >> 8), uint8_t(length)};
  f.insert(f.end(), payload.begin(), payload.end());
  f.push_back(uint8_t(endMark >> 8));
  f.push_back(uint8_t(endMark));
  return f;
}

// Start flag, type and length of a frame, nothing more.
Bytes Header(uint8_t type, uint16_t length) { return {0x7E, 0xE7, type, uint8_t(length >> 8), uint8_t(length)}; }

// Records every packet written. A scripted answer to a packet is fed back
// into the protocol from a thread of its own, as the port's monitoring
// thread would.
class FakePort : public PacketWriter {
 public:
  // feeder_ is declared last, so m_, cv_, wire_ and stop_ exist before the thread starts using
  // them.
  explicit FakePort(Cnavlink& link) : link_(link), feeder_([this] { Feed(); }) {}
  // stop_ is set under the lock before the join. Feed returns only once wire_ is empty, so queued
  // replies are still fed before the thread ends.
  ~FakePort() override {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    feeder_.join();
  }

  // The reply to each written frame (empty: no reply).
  std::function<Bytes(const Bytes& written)> answer;
  // When set, WriteToPort still records the frame but returns false and sends no answer.
  bool refuse = false;

  bool WriteToPort(const uint8_t* bytes, size_t length) override {
    Bytes frame(bytes, bytes + length);
    std::lock_guard lock(m_);
    // Recorded before the refuse check, so refused writes also appear in Written().
    written_.push_back(frame);
    if (refuse) return false;
    // answer runs under m_, so it must not call Written() or Arrive(). Its bytes are queued and
    // fed later by the feeder thread, after WriteToPort has returned.
    if (answer) Send(answer(frame));
    return true;
  }

  // Bytes arriving from the receiver's side, asynchronously.
  void Arrive(const Bytes& bytes) {
    std::lock_guard lock(m_);
    Send(bytes);
  }

  std::vector<Bytes> Written() {
    std::lock_guard lock(m_);
    return written_;
  }

 private:
  void Send(const Bytes& bytes) {
    // An empty answer queues nothing, which is how "no reply" is scripted.
    if (bytes.empty()) return;
    wire_.push_back(bytes);
    cv_.notify_all();
  }

  void Feed() {
    std::unique_lock lock(m_);
    for (;;) {
      cv_.wait(lock, [&] { return stop_ || !wire_.empty(); });
      if (wire_.empty()) return;
      Bytes bytes = std::move(wire_.front());
      wire_.pop_front();
      // The lock is released while feeding. Communication may write an Ack through WriteToPort,
      // which takes m_ again and would otherwise block forever.
      lock.unlock();
      for (uint8_t b : bytes) link_.Communication(b);
      lock.lock();
    }
  }

  Cnavlink& link_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Bytes> wire_;
  std::vector<Bytes> written_;
  bool stop_ = false;
  std::thread feeder_;
};

class NavlinkTest : public ::testing::Test {
 protected:
  // The 2 s reply wait bounds each ReadBuffer and request/reply step unless a test changes it.
  NavlinkTest() {
    link.SetPacketWriter(&port);
    link.SetReplyTimeout(2000ms);
  }

  // Feeds bytes on the test's own thread.
  void FeedNow(const Bytes& bytes) {
    for (uint8_t b : bytes) link.Communication(b);
  }

  // Every packet queued so far, as (type, payload).
  std::vector<std::pair<int, Bytes>> Drain() {
    // With a zero wait ReadBuffer returns at once when the queue is empty. The zero stays set
    // afterwards, so tests that read again restore a wait.
    link.SetReplyTimeout(0ms);
    std::vector<std::pair<int, Bytes>> packets;
    while (auto node = link.ReadBuffer()) {
      packets.emplace_back(node->type, Bytes(node->Payload().begin(), node->Payload().end()));
    }
    return packets;
  }

  Cnavlink link;
  // Declared after link, so port is destroyed first and its feeder joined while link still exists.
  FakePort port{link};
};

TEST_F(NavlinkTest, RebuildsPacketsFromByteStreams) {
  const Bytes ack = AckFrame();
  Bytes record(34, 0x11);
  // A 7E E7 pair inside the record must not restart the frame; the receiver goes by the length
  // field.
  record[5] = 0x7E;  // a start flag and an end mark inside the record
  record[6] = 0xE7;
  Bytes dataPayload = {3, 0x00, 0x02};
  dataPayload.insert(dataPayload.end(), record.begin(), record.end());
  dataPayload.insert(dataPayload.end(), {0, 0});
  // 19998 bytes with L = 19999: the kept payload is one byte shorter than L, as the Ack's 3 bytes
  // are for L = 4.
  const Bytes longPayload(19998, 0x7E);

  struct Case {
    const char* name;
    Bytes stream;
    std::vector<std::pair<int, Bytes>> expected;
  };
  // L of 0 to 3 each give an empty payload. L up to 19999 is taken, while 20000 and 0xFFFF drop
  // the frame at its header. Types 0 and 8 are dropped, type 2 is kept, and a stray E7 between
  // frames is ignored. After each dropped frame the receiver still finds the Ack that follows.
  const Case cases[] = {
      {"leading garbage", Concat({{0x00}, ack}), {{1, {1, 0, 0}}}},
      {"flag after a lone 7E", Concat({{0x7E}, ack}), {{1, {1, 0, 0}}}},
      {"L = 2 drops one byte", RawFrame(7, 2, {0x55}), {{7, {}}}},
      {"L = 0", RawFrame(5, 0, {0x55}), {{5, {}}}},
      {"L = 1", RawFrame(6, 1, {0x55}), {{6, {}}}},
      {"L = 3", RawFrame(1, 3, {0x55}), {{1, {}}}},
      {"bad end mark, then a good frame", Concat({RawFrame(1, 4, {1, 0, 0}, 0x7EE6), ack}), {{1, {1, 0, 0}}}},
      {"7E E7 inside a data record", RawFrame(10, 40, dataPayload), {{10, dataPayload}}},
      {"L = 19999 is received", RawFrame(10, 19999, longPayload), {{10, longPayload}}},
      {"L = 20000 is dropped", Concat({Header(10, 20000), Bytes{0x11}, ack}), {{1, {1, 0, 0}}}},
      {"L = 0xFFFF is dropped", Concat({Header(10, 0xFFFF), ack}), {{1, {1, 0, 0}}}},
      {"unknown types are dropped", Concat({RawFrame(8, 4, {1, 0, 0}), RawFrame(0, 4, {1, 0, 0}), ack}),
       {{1, {1, 0, 0}}}},
      {"type 2 is kept like an Ack", RawFrame(2, 4, {1, 0, 0}), {{2, {1, 0, 0}}}},
      {"two frames back to back", Concat({ack, EndFrame()}), {{1, {1, 0, 0}}, {7, {1, 0, 0}}}},
      {"the end mark's E7 starts nothing", Concat({ack, Bytes{0xE7}, EndFrame()}), {{1, {1, 0, 0}}, {7, {1, 0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset per case so no half-read frame or queued packet of the last case leaks in. Uploading
    // makes received frames get queued.
    link.ResetProtocol();
    link.SetNavStat(NavlinkState::Uploading);
    FeedNow(c.stream);
    // Every stream, good or bad, leaves the receiver hunting for the next start flag.
    EXPECT_EQ(link.ReceiveState(), FrameReceiver::Hunting);
    EXPECT_EQ(Drain(), c.expected);
  }
}

TEST_F(NavlinkTest, WhileIdleEchoAndDownloadStartAreAcknowledgedAndNothingIsQueued) {
  // While idle, Echo and DownloadStart each get an Ack back; the Ack and UploadStart get nothing.
  // Hence two Acks written.
  FeedNow(Concat({EchoFrame(), DownloadStartFrame({1, 2, 3, 4, 5}), AckFrame(), UploadStartFrame()}));
  EXPECT_EQ(port.Written(), (std::vector<Bytes>{AckFrame(), AckFrame()}));
  link.SetNavStat(NavlinkState::Downloading);
  // Switching to a transfer afterwards does not surface frames that came while idle.
  EXPECT_TRUE(Drain().empty());

  // During a transfer they are acknowledged and queued.
  link.SetNavStat(NavlinkState::Downloading);
  FeedNow(EchoFrame());
  // The Echo during the transfer adds the third Ack.
  EXPECT_EQ(port.Written().size(), 3u);
  EXPECT_EQ(Drain(), (std::vector<std::pair<int, Bytes>>{{3, {1, 0, 0}}}));
}

TEST_F(NavlinkTest, ResetForgetsAHalfReceivedFrameAndTheQueue) {
  link.SetNavStat(NavlinkState::Uploading);
  FeedNow(AckFrame());
  // Flag, type 0x0A and the length's high byte only, leaving the receiver in its Length state.
  FeedNow({0x7E, 0xE7, 0x0A, 0x00});
  EXPECT_EQ(link.ReceiveState(), FrameReceiver::Length);
  // Reset drops the half frame and the queued Ack and returns the state to Idle. Only the End fed
  // afterwards is queued.
  link.ResetProtocol();
  EXPECT_EQ(link.GetNavStat(), NavlinkState::Idle);
  link.SetNavStat(NavlinkState::Uploading);
  FeedNow(EndFrame());
  EXPECT_EQ(Drain(), (std::vector<std::pair<int, Bytes>>{{7, {1, 0, 0}}}));
}

TEST_F(NavlinkTest, SendsEveryPacketThroughThePort) {
  _Transponders tps[2];
  tps[1].Set(TransponderField::Frequency, 0x1234);
  // CopyIn and Allocate return 1 on success; these fill the transmit set whose counts
  // DownloadStart carries.
  ASSERT_EQ(link.TransmitSet().Transponders.CopyIn(tps, 2), 1);
  ASSERT_EQ(link.TransmitSet().FavRecs.Allocate(0x0105), 1);

  EXPECT_TRUE(link.SendAckPacket());
  EXPECT_TRUE(link.SendEchoPacket());
  EXPECT_TRUE(link.SendUpLoadStartPacket());
  EXPECT_TRUE(link.SendDownLoadEndPacket());
  // DownloadStart carries the transmit set's counts: 2 transponders and 0x0105 in the last place.
  EXPECT_TRUE(link.SendDownLoadStartPacket());
  // Position 1 and 8 bytes from the second transponder, so the frame matches DataFrame of tps[1].
  EXPECT_TRUE(link.SendDataPacket(1, RecordKind::Transponder, 8, link.TransmitSet().Transponders.RecordAt(1)));
  EXPECT_EQ(port.Written(), (std::vector<Bytes>{AckFrame(), EchoFrame(), UploadStartFrame(), EndFrame(),
                                                DownloadStartFrame({0, 2, 0, 0, 0x0105}),
                                                DataFrame(1, RecordKind::Transponder, tps[1].bytes)}));

  // A refusing writer and a missing writer both make the send return false.
  port.refuse = true;
  EXPECT_FALSE(link.SendAckPacket());
  link.SetPacketWriter(nullptr);
  EXPECT_FALSE(link.SendEchoPacket());
}

TEST_F(NavlinkTest, RequestReplyStepsSucceedOnlyOnTheRightReply) {
  // L = 11 carries ten bytes, the leading 2 and nine count bytes, one short of the eleven
  // ParseCounts needs.
  const Bytes fewCounts = RawFrame(6, 11, {2, 0, 1, 0, 2, 0, 3, 0, 4, 0});  // one count byte short
  struct Case {
    const char* name;
    int (Cnavlink::*step)();
    Bytes reply;
    int expected;
  };
  // EchoPacket succeeds only on an Ack. AckPacket and the download steps accept any reply the
  // receiver keeps and fail on none. UpLoadStartPacket needs a complete UploadInfo.
  const Case cases[] = {
      {"echo, Ack", &Cnavlink::EchoPacket, AckFrame(), 1},
      {"echo, End", &Cnavlink::EchoPacket, EndFrame(), 0},
      {"echo, type 2", &Cnavlink::EchoPacket, RawFrame(2, 4, {1, 0, 0}), 0},
      {"echo, no reply", &Cnavlink::EchoPacket, {}, 0},
      {"ack, any reply", &Cnavlink::AckPacket, EndFrame(), 1},
      {"ack, no reply", &Cnavlink::AckPacket, {}, 0},
      {"download start, any reply", &Cnavlink::DownLoadStartPacket, RawFrame(2, 4, {1, 0, 0}), 1},
      {"download start, dropped reply", &Cnavlink::DownLoadStartPacket, RawFrame(1, 4, {1, 0, 0}, 0x7EE6), 0},
      {"download end, any reply", &Cnavlink::DownLoadEndPacket, AckFrame(), 1},
      {"download end, no reply", &Cnavlink::DownLoadEndPacket, {}, 0},
      {"upload start, UploadInfo", &Cnavlink::UpLoadStartPacket, UploadInfoFrame({1, 0, 2, 0, 0}), 1},
      {"upload start, Ack", &Cnavlink::UpLoadStartPacket, AckFrame(), 0},
      {"upload start, short UploadInfo", &Cnavlink::UpLoadStartPacket, fewCounts, 0},
      {"upload start, empty UploadInfo", &Cnavlink::UpLoadStartPacket, RawFrame(6, 2, {0}), 0},
  };
  // 500 ms keeps the no-reply cases short; Uploading makes the replies get queued.
  link.SetReplyTimeout(500ms);
  link.SetNavStat(NavlinkState::Uploading);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lambda holds c by reference, so answer is cleared after the loop before c goes out of
    // scope.
    port.answer = [&](const Bytes&) { return c.reply; };
    EXPECT_EQ((link.*c.step)(), c.expected);
  }
  port.answer = nullptr;
}

// A guard that lets through the first `allowed` parts of a step and refuses
// the rest, as the library's does once a transfer's session has ended.
class CountingGuard : public StepGuard {
 public:
  explicit CountingGuard(int allowed) : allowed_(allowed) {}
  // The old value is compared before the decrement: allowed 1 runs the first part and refuses
  // every later one. A refused part is never run.
  bool Run(const std::function<bool()>& part) override { return allowed_-- > 0 && part(); }

 private:
  int allowed_;
};

TEST_F(NavlinkTest, AStepRefusedByItsGuardFailsAndLeavesNoTrace) {
  struct Case {
    const char* name;
    int (Cnavlink::*step)(StepGuard&);
    int allowed;  // parts the guard lets through: send, take the reply, store
    size_t sent;
  };
  const Case cases[] = {
      {"echo refused before sending", &Cnavlink::EchoPacket, 0, 0},
      {"echo reply refused", &Cnavlink::EchoPacket, 1, 1},
      {"download start reply refused", &Cnavlink::DownLoadStartPacket, 1, 1},
      {"download end refused before sending", &Cnavlink::DownLoadEndPacket, 0, 0},
      {"upload start refused before sending", &Cnavlink::UpLoadStartPacket, 0, 0},
      {"upload start reply refused", &Cnavlink::UpLoadStartPacket, 1, 1},
      {"upload start storing refused", &Cnavlink::UpLoadStartPacket, 2, 1},
  };
  link.SetNavStat(NavlinkState::Uploading);
  // UploadStart gets UploadInfo counts {2, 0, 1, 0, 0}; every other frame gets an Ack.
  port.answer = [](const Bytes& written) {
    return written == UploadStartFrame() ? UploadInfoFrame({2, 0, 1, 0, 0}) : AckFrame();
  };
  size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingGuard guard(c.allowed);
    EXPECT_EQ((link.*c.step)(guard), 0);
    // Frames written by this case alone: zero when the send part is refused, one otherwise.
    EXPECT_EQ(port.Written().size() - before, c.sent);
    before = port.Written().size();
    // Counts stay all zero, so a refused storing part leaves the receive set unallocated.
    EXPECT_EQ(link.ReceiveSet().Counts(), (RecordCounts{}));
    EXPECT_TRUE(Drain().empty()) << "a refused reply is taken, not left for the next step";
    // Drain left the wait at zero, and the next step needs time for its reply.
    link.SetReplyTimeout(2000ms);
  }
  // The same steps through a guard that allows every part succeed.
  CountingGuard open(3);
  EXPECT_EQ(link.UpLoadStartPacket(open), 1);
  EXPECT_EQ(link.ReceiveSet().Counts(), (RecordCounts{2, 0, 1, 0, 0}));
  port.answer = nullptr;
}

TEST_F(NavlinkTest, UploadStartAllocatesTheReceiveSetFromTheAnnouncedCounts) {
  link.SetNavStat(NavlinkState::Uploading);
  port.answer = [](const Bytes& written) {
    return written == UploadStartFrame() ? UploadInfoFrame({2, 0, 0x0103, 0, 1}) : Bytes{};
  };
  ASSERT_EQ(link.UpLoadStartPacket(), 1);
  EXPECT_EQ(link.ReceiveSet().Counts(), (RecordCounts{2, 0, 0x0103, 0, 1}));
  // One slot per announced record: 2 + 0x0103 + 1 = 262.
  EXPECT_EQ(SumStructs(link.ReceiveSet()), 2u + 0x0103 + 1);
  // The UploadInfo is not acknowledged by this step; only UploadStart went out.
  EXPECT_EQ(port.Written(), std::vector<Bytes>{UploadStartFrame()});
}

TEST_F(NavlinkTest, RepliesArrivingBackToBackAreBothDeliveredWithoutWaitingOut) {
  link.SetNavStat(NavlinkState::Downloading);
  link.SetReplyTimeout(10s);
  // Both frames come in one answer. EchoPacket takes the Ack and the End stays queued, so the next
  // read returns it without waiting out the 10 s.
  port.answer = [](const Bytes&) { return Concat({AckFrame(), EndFrame()}); };
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(link.EchoPacket(), 1);
  const auto second = link.ReadBuffer();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->type, End);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

  // A late reply stays queued for the next read.
  link.SetReplyTimeout(50ms);
  port.answer = nullptr;
  // Nothing queued: the read gives up after 50 ms.
  EXPECT_FALSE(link.ReadBuffer());
  // The Ack arrives after the failed read and stays queued for the next one.
  port.Arrive(AckFrame());
  link.SetReplyTimeout(2s);
  const auto late = link.ReadBuffer();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->type, Ack);
}

TEST_F(NavlinkTest, PacketsFromTheMonitoringThreadReachTheReaderInOrder) {
  link.SetNavStat(NavlinkState::Uploading);
  constexpr int kPackets = 300;
  // Arrive is called from another thread while this one reads, so queueing and reading overlap;
  // positions 0 to 299 must come out in order.
  std::thread sender([&] {
    for (int i = 0; i < kPackets; ++i) {
      const _FavRecDatas m;
      port.Arrive(DataFrame(uint16_t(i), RecordKind::FavRec, m.bytes));
    }
  });
  for (int i = 0; i < kPackets; ++i) {
    const auto node = link.ReadBuffer();
    ASSERT_TRUE(node) << i;
    const auto record = ParseDataPayload(node->Payload());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->position, i);
  }
  sender.join();
}

TEST_F(NavlinkTest, ReceivedRecordsAreStoredIgnoredOrRejected) {
  // Slots for exactly two transponders and no other kind.
  ASSERT_EQ(link.ReceiveSet().Allocate({0, 2, 0, 0, 0}), 1);
  _Transponders t;
  t.Set(TransponderField::SymbolRate, 27500);
  // Builds a queue node from a finished frame as the receiver would: type from byte 2, length from
  // bytes 3 and 4, and every byte between header and end mark.
  const auto packet = [](const Bytes& frame) {
    auto node = std::make_unique<CLinkedList>();
    const uint16_t length = uint16_t((frame[3] << 8) | frame[4]);
    EXPECT_TRUE(node->AllocateData(length));
    node->type = frame[2];
    for (size_t i = 5; i + 2 < frame.size(); ++i) node->Data()[node->filled++] = frame[i];
    return node;
  };

  struct Case {
    const char* name;
    Bytes frame;
    StoredRecord::Outcome outcome;
  };
  // Position 1 fits the count of two and is stored. Position 2 and an unannounced kind are
  // ignored. Kind 6 and a transponder with seven record bytes are rejected.
  const Case cases[] = {
      {"in range", DataFrame(1, RecordKind::Transponder, t.bytes), StoredRecord::Stored},
      {"beyond the count", DataFrame(2, RecordKind::Transponder, t.bytes), StoredRecord::Ignored},
      {"kind not announced", DataFrame(0, RecordKind::Satellite, _Satellites{}.bytes), StoredRecord::Ignored},
      {"unknown kind", RawFrame(10, 12, {6, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0}), StoredRecord::Rejected},
      {"record cut short", RawFrame(10, 11, {2, 0, 0, 1, 2, 3, 4, 5, 6, 7}), StoredRecord::Rejected},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(link.StoreReceivedRecord(*packet(c.frame)).outcome, c.outcome) << c.name;
  }
  // Only the in-range record counts. Slot 0 stays zero-filled and slot 1 holds the record
  // unchanged.
  EXPECT_EQ(link.ReceiveSet().Transponders.Received(), 1);
  EXPECT_EQ(link.ReceiveSet().Transponders.View()[1], t);
  EXPECT_EQ(link.ReceiveSet().Transponders.View()[0], _Transponders{});
}

}  // namespace
}  // namespace linkra
