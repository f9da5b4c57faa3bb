// Transfers, echo test and sessions of the library object over a real
// pseudo-terminal. The far end is a small scripted receiver in this file, so
// each test decides exactly which reply comes, comes late or never comes.
#include "link/link_transfers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/link_frame_receiver.h"
#include "link/link_frames.h"
#include "link/test_support/host_window_recorder.h"
#include "platform/serial_port.h"

namespace linkra {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
constexpr auto kPatience = 10s;
constexpr uint32_t kMessage = 0x401;

struct Packet {
  uint8_t type;
  Bytes payload;
};

// What the far end does. By default it answers like a receiver: Ack to Echo,
// DownloadStart, Data and End; to UploadStart the announcement, then one
// prepared frame per Ack and finally End.
struct Script {
  int silentFrom = -1;  // no replies to this packet (counted from 0) and later ones
  int dropReplyTo = -1;  // no reply to this one packet
  RecordCounts announce{};
  Bytes announcePayload;  // replaces the announcement's body when not empty
  std::vector<Frame> uploadFrames;
};

Script Silent(int fromPacket) {
  Script s;
  s.silentFrom = fromPacket;
  return s;
}
Script Dropping(int packet) {
  Script s;
  s.dropReplyTo = packet;
  return s;
}

class FarEnd {
 public:
  FarEnd() {
    auto r = platform::openPseudoTerminal(pty_);
    EXPECT_TRUE(r) << r.error;
    thread_ = std::thread([this] { Run(); });
  }
  ~FarEnd() {
    stop_ = true;
    thread_.join();
  }
  const std::string& path() const { return pty_.slavePath; }

  void setScript(Script script) {
    std::lock_guard lock(m_);
    script_ = std::move(script);
    nextUpload_ = 0;
    endSent_ = false;
    uploading_ = false;
    started_ = false;
    answered_ = 0;
  }
  std::vector<Packet> packets() {
    std::lock_guard lock(m_);
    return packets_;
  }
  void forget() {
    std::lock_guard lock(m_);
    packets_.clear();
  }
  // Waits until `n` packets of `type` have arrived.
  bool waitFor(uint8_t type, size_t n) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, kPatience, [&] {
      size_t seen = 0;
      for (const auto& p : packets_) seen += p.type == type;
      return seen >= n;
    });
  }

 private:
  void Run() {
    FrameReceiver receiver([this](uint8_t type, std::unique_ptr<CLinkedList> node) {
      Answer(Packet{type, Bytes(node->Payload().begin(), node->Payload().end())});
    });
    uint8_t buf[512];
    while (!stop_) {
      auto r = pty_.master.read(buf, 10ms);
      for (size_t i = 0; i < r.count; ++i) receiver.Feed(buf[i]);
    }
  }

  void Answer(const Packet& packet) {
    Frame reply;
    {
      std::lock_guard lock(m_);
      packets_.push_back(packet);
      cv_.notify_all();
      // A script starts with the echo of its transfer; stragglers of an
      // earlier one are not counted.
      if (packet.type == Echo) started_ = true;
      if (!started_) return;
      const int index = answered_++;
      if ((script_.silentFrom >= 0 && index >= script_.silentFrom) || index == script_.dropReplyTo) return;
      switch (packet.type) {
        case Echo:
        case DownloadStart:
        case Data:
        case End:
          reply = AckFrame();
          break;
        case UploadStart:
          uploading_ = true;
          reply = script_.announcePayload.empty() ? UploadInfoFrame(script_.announce)
                                                  : BuildFrame(UploadInfo, script_.announcePayload);
          break;
        case Ack:
          if (!uploading_) return;
          if (nextUpload_ < script_.uploadFrames.size()) {
            reply = script_.uploadFrames[nextUpload_++];
          } else if (!endSent_) {
            endSent_ = true;
            reply = EndFrame();
          }
          break;
        default:
          return;
      }
    }
    if (!reply.empty()) pty_.master.write(reply);
  }

  platform::PseudoTerminal pty_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  Script script_;
  bool started_ = false;
  std::vector<Packet> packets_;
  int answered_ = 0;
  size_t nextUpload_ = 0;
  bool endSent_ = false;
  bool uploading_ = false;
};

using Report = testsupport::HostReport;
// The host window: records every report. `onReport` runs inside the
// synchronous send.
using Host = testsupport::HostWindowRecorder;

Report Progress(uint16_t part, uint16_t overall) { return testsupport::ProgressReport(part, overall); }
Report Plain(uintptr_t wParam) { return testsupport::PlainReport(wParam); }

// Record bytes that differ per kind and position.
Bytes Records(RecordKind kind, uint16_t count) {
  Bytes bytes(RecordSize(kind) * count);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(size_t(kind) * 40 + i);
  return bytes;
}

Bytes DataPayload(RecordKind kind, uint16_t position, const uint8_t* record) {
  Bytes p = {uint8_t(kind), uint8_t(position >> 8), uint8_t(position)};
  p.insert(p.end(), record, record + RecordSize(kind));
  p.insert(p.end(), {0, 0});
  return p;
}

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("COM2", far_.path().c_str(), 1);
    lib_.SetErrorReporter([](const std::string& text, const std::string&) { ADD_FAILURE() << text; });
  }
  void TearDown() override {
    for (uint32_t message : host_.messages()) EXPECT_EQ(message, kMessage);
    lib_.closeport();
    EXPECT_TRUE(lib_.WaitUntilThreadsEnd(kPatience));
    ::unsetenv("COM2");
  }

  void openAndRegister() {
    ASSERT_EQ(lib_.openport(2, 115200), 1);
    const LinkHostWindow window = host_.window();
    lib_.patchmessage(&window, kMessage);
  }

  void handOver(const RecordCounts& counts) {
    for (RecordKind kind : kRecordKinds) {
      const uint16_t n = counts[KindSlot(kind)];
      const Bytes records = Records(kind, n);
      ASSERT_EQ(lib_.Down(kind, records.data(), n), 1);
    }
  }

  size_t countOf(uint8_t type) {
    size_t n = 0;
    for (const auto& p : far_.packets()) n += p.type == type;
    return n;
  }

  FarEnd far_;
  Host host_;
  LinkLibrary lib_;
};

TEST_F(TransferTest, DownloadSendsEveryRecordAndReportsProgressAfterEach) {
  const RecordCounts counts = {2, 3, 1, 0, 1};
  std::vector<int> kinds;  // the kind each progress report is about
  host_.onReport = [&](const Report& r) {
    if (r.wParam == 1) kinds.push_back(lib_.TransferKind());
  };
  openAndRegister();
  handOver(counts);
  lib_.startdownload();
  ASSERT_TRUE(host_.waitFor(3));
  ASSERT_TRUE(lib_.WaitUntilThreadsEnd(kPatience));
  EXPECT_EQ(lib_.GetNavStat(), NavlinkState::Idle);

  const std::vector<Report> expected = {
      Plain(2),
      Progress(0, 0), Progress(50, 14), Progress(100, 28),
      Progress(0, 28), Progress(33, 42), Progress(66, 57), Progress(100, 71),
      Progress(0, 71), Progress(100, 85),
      Progress(0, 85),
      Progress(0, 85), Progress(100, 100),
      Plain(3),
  };
  EXPECT_EQ(host_.reports(), expected);
  EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 5, 5}));

  // Echo, the announcement, the records in kind order, End.
  const auto packets = far_.packets();
  ASSERT_EQ(packets.size(), 10u);
  EXPECT_EQ(packets[0].type, Echo);
  EXPECT_EQ(packets[1].type, DownloadStart);
  EXPECT_EQ(packets[1].payload, (Bytes{2, 0, 2, 0, 3, 0, 1, 0, 0, 0, 1, 0, 0}));
  size_t at = 2;
  for (RecordKind kind : kRecordKinds) {
    const Bytes records = Records(kind, counts[KindSlot(kind)]);
    for (uint16_t i = 0; i < counts[KindSlot(kind)]; ++i, ++at) {
      EXPECT_EQ(packets[at].type, Data);
      EXPECT_EQ(packets[at].payload, DataPayload(kind, i, records.data() + i * RecordSize(kind)));
    }
  }
  EXPECT_EQ(packets[9].type, End);
}

TEST_F(TransferTest, UploadStoresAnnouncedRecordsAndReportsProgressAfterEachStoredOne) {
  // 1 satellite, 3 transponders and 5 channels announced; channels 2 and 3
  // never come, channel 9 lies beyond the announcement.
  const Bytes sat = Records(RecordKind::Satellite, 1), tps = Records(RecordKind::Transponder, 3),
              chs = Records(RecordKind::Channel, 10);
  auto data = [](RecordKind kind, uint16_t position, const Bytes& all) {
    const size_t size = RecordSize(kind);
    return DataFrame(position, kind, std::span(all.data() + position * size, size));
  };
  Script script;
  script.announce = {1, 3, 5, 0, 0};
  script.uploadFrames = {data(RecordKind::Satellite, 0, sat),   data(RecordKind::Transponder, 0, tps),
                         data(RecordKind::Transponder, 1, tps), data(RecordKind::Transponder, 2, tps),
                         data(RecordKind::Channel, 0, chs),     data(RecordKind::Channel, 1, chs),
                         data(RecordKind::Channel, 4, chs),     data(RecordKind::Channel, 9, chs)};
  far_.setScript(script);
  std::vector<int> kinds;
  host_.onReport = [&](const Report& r) {
    if (r.wParam == 1) kinds.push_back(lib_.TransferKind());
  };
  openAndRegister();
  lib_.startupload();
  ASSERT_TRUE(host_.waitFor(5));
  ASSERT_TRUE(lib_.WaitUntilThreadsEnd(kPatience));
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 2, 2, 3, 3, 3}));

  const std::vector<Report> expected = {
      Plain(4),
      Progress(0, 11),                                        // the only satellite: part 0
      Progress(0, 22), Progress(50, 33), Progress(100, 44),   // positions 0, 1, 2 of 3
      Progress(0, 55), Progress(25, 66), Progress(100, 77),   // positions 0, 1, 4 of 5
      Plain(5),                                               // channel 9: acknowledged, ignored
  };
  EXPECT_EQ(host_.reports(), expected);
  // Every record, the ignored one included, was acknowledged, and so was End.
  EXPECT_TRUE(far_.waitFor(Ack, 1 + 8 + 1));
  EXPECT_EQ(countOf(Ack), 1u + 8u + 1u);

  uint16_t count = 0;
  const auto* channels = static_cast<const uint8_t*>(lib_.Up(RecordKind::Channel, &count));
  ASSERT_NE(channels, nullptr);
  ASSERT_EQ(count, 5);
  const size_t size = RecordSize(RecordKind::Channel);
  EXPECT_EQ(Bytes(channels, channels + 2 * size), Bytes(chs.begin(), chs.begin() + long(2 * size)));
  EXPECT_EQ(Bytes(channels + 2 * size, channels + 4 * size), Bytes(2 * size, 0));  // never sent
  EXPECT_EQ(Bytes(channels + 4 * size, channels + 5 * size),
            Bytes(chs.begin() + long(4 * size), chs.begin() + long(5 * size)));
  EXPECT_EQ(lib_.Up(RecordKind::Fav, &count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(TransferTest, UploadOfAnEmptyReceiverFinishesWithNoArrays) {
  far_.setScript(Script{});  // announces all counts 0, then End at once
  openAndRegister();
  lib_.startupload();
  ASSERT_TRUE(host_.waitFor(5));
  EXPECT_EQ(host_.reports(), (std::vector<Report>{Plain(4), Plain(5)}));
  for (RecordKind kind : kRecordKinds) {
    uint16_t count = 99;
    EXPECT_EQ(lib_.Up(kind, &count), nullptr);
    EXPECT_EQ(count, 0);
  }
}

// Each fault ends the transfer without its finished report, and a clean
// transfer right after it works.
struct FaultCase {
  const char* name;
  bool upload;
  Script script;
  int satellitesKept = 0;  // upload: the satellite count handed out afterwards
};

TEST_F(TransferTest, FaultsEndTheTransferQuietlyAndTheLibraryStaysUsable) {
  lib_.SetReplyTimeout(300ms);
  Script unknownKind;
  unknownKind.announce = {1, 0, 0, 0, 0};
  unknownKind.uploadFrames = {BuildFrame(Data, Bytes{9, 0, 0, 1, 2, 3})};
  Script shortRecord;
  shortRecord.announce = {1, 0, 0, 0, 0};
  shortRecord.uploadFrames = {BuildFrame(Data, Bytes{1, 0, 0, 1, 2, 3})};
  Script shortAnnouncement;
  shortAnnouncement.announcePayload = {2, 0, 1};
  Script noRecords;  // announces one satellite, then stops answering
  noRecords.announce = {1, 0, 0, 0, 0};
  noRecords.silentFrom = 2;

  const FaultCase cases[] = {
      {"no echo reply (download)", false, Silent(0)},
      {"no reply to the announcement", false, Silent(1)},
      {"no reply to the second record", false, Dropping(3)},
      {"no reply to End", false, Silent(5)},
      {"no echo reply (upload)", true, Silent(0)},
      {"no announcement", true, Silent(1)},
      {"announcement too short", true, shortAnnouncement},
      {"record of an unknown kind", true, unknownKind},
      {"record shorter than its kind", true, shortRecord},
      {"announced records never come", true, noRecords, 1},  // what the set holds stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    far_.setScript(c.script);
    Host host;
    ASSERT_EQ(lib_.openport(2, 115200), 1);
    const LinkHostWindow window = host.window();
    lib_.patchmessage(&window, kMessage);
    handOver({1, 1, 1, 0, 0});
    c.upload ? lib_.startupload() : lib_.startdownload();
    ASSERT_TRUE(lib_.WaitUntilThreadsEnd(kPatience));
    EXPECT_FALSE(host.waitFor(c.upload ? 5 : 3, 0ms));
    EXPECT_EQ(lib_.GetNavStat(), NavlinkState::Idle);
    if (c.upload) {
      uint16_t count = 7;
      const void* kept = lib_.Up(RecordKind::Satellite, &count);
      EXPECT_EQ(count, c.satellitesKept);
      EXPECT_EQ(kept != nullptr, c.satellitesKept > 0);
    }

    // The same session carries a clean transfer afterwards.
    far_.setScript(Script{});
    c.upload ? lib_.startupload() : lib_.startdownload();
    EXPECT_TRUE(host.waitFor(c.upload ? 5 : 3));
    ASSERT_TRUE(lib_.WaitUntilThreadsEnd(kPatience));
    lib_.closeport();
  }
}

TEST_F(TransferTest, RegistrationBeforeOpeningIsCleared) {
  const LinkHostWindow window = host_.window();
  lib_.patchmessage(&window, kMessage);
  ASSERT_EQ(lib_.openport(2, 115200), 1);
  handOver({1, 0, 0, 0, 0});
  lib_.startdownload();
  ASSERT_TRUE(lib_.WaitUntilThreadsEnd(kPatience));
  EXPECT_EQ(countOf(End), 1u);  // the download ran through
  EXPECT_TRUE(host_.reports().empty());
}

TEST_F(TransferTest, EchoTestReportsItsOutcome) {
  lib_.SetReplyTimeout(300ms);
  openAndRegister();
  lib_.EchoTest();
  far_.setScript(Silent(0));
  lib_.EchoTest();
  EXPECT_EQ(host_.reports(), (std::vector<Report>{{6, 0, 0, "Success..."}, {6, 0, 0, "Fail...."}}));
  EXPECT_EQ(lib_.GetNavStat(), NavlinkState::Idle);
}

TEST_F(TransferTest, OpeningAMissingPortFailsAndEndsWhatRanOnTheOldPort) {
  lib_.SetReplyTimeout(500ms);
  far_.setScript(Silent(0));
  openAndRegister();
  lib_.startdownload();
  ASSERT_TRUE(host_.waitFor(2));
  ::setenv("COM4", "/dev/no-such-serial-device", 1);
  EXPECT_EQ(lib_.openport(4, 115200), 0);
  ::unsetenv("COM4");
  EXPECT_EQ(lib_.openport(0, 115200), 0);
  // The old port went away with the first attempt, and its download with it.
  EXPECT_EQ(lib_.GetNavStat(), NavlinkState::Idle);
  EXPECT_TRUE(lib_.WaitUntilThreadsEnd(kPatience));
  EXPECT_EQ(host_.reports(), std::vector<Report>{Plain(2)});
  // The port itself is usable again at once.
  far_.setScript(Script{});
  openAndRegister();
  handOver({1, 0, 0, 0, 0});
  lib_.startdownload();
  EXPECT_TRUE(host_.waitFor(3));
}

// A host that hands every report to its window thread and waits there (as a
// GUI does), and closes the port from that window thread in the middle of a
// download.
class WindowThread {
 public:
  WindowThread() : thread_([this] { Run(); }) {}
  ~WindowThread() {
    Post(nullptr);
    thread_.join();
  }
  // Runs `task` on the window thread and waits for it.
  void Call(std::function<void()> task) {
    std::mutex doneMutex;
    std::condition_variable doneCv;
    bool done = false;
    Post([&] {
      task();
      std::lock_guard lock(doneMutex);
      done = true;
      doneCv.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneCv.wait(lock, [&] { return done; });
  }

 private:
  void Post(std::function<void()> task) {
    std::lock_guard lock(m_);
    tasks_.push_back(std::move(task));
    cv_.notify_all();
  }
  void Run() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return !tasks_.empty(); });
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      if (!task) return;
      task();
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
  std::thread thread_;
};

TEST_F(TransferTest, ClosingFromTheWindowThreadInsideAReportEndsTheDownloadWithoutDeadlock) {
  WindowThread gui;
  int progress = 0;
  struct Forwarder {
    WindowThread* gui;
    Host* host;
  } forwarder{&gui, &host_};
  host_.onReport = [&](const Report& r) {
    if (r.wParam == 1 && ++progress == 3) lib_.closeport();
  };
  // Reports reach Host::Send on the window thread, like a blocking queued call.
  const LinkHostWindow window{&forwarder, [](void* context, uint32_t message, uintptr_t w, intptr_t l) -> intptr_t {
                                auto* f = static_cast<Forwarder*>(context);
                                const LinkHostWindow inner = f->host->window();
                                f->gui->Call([&] { inner.send(inner.context, message, w, l); });
                                return 0;
                              }};
  gui.Call([&] {
    ASSERT_EQ(lib_.openport(2, 115200), 1);
    lib_.patchmessage(&window, kMessage);
    handOver({5, 5, 0, 0, 0});
    lib_.startdownload();
  });
  ASSERT_TRUE(lib_.WaitUntilThreadsEnd(kPatience));
  // Nothing was reported and nothing was sent after the close.
  EXPECT_EQ(host_.reports().size(), 4u);  // started and three progress reports
  // (the third record may have been dropped from the queue by the close)
  EXPECT_LE(countOf(Data), 3u);
  EXPECT_EQ(countOf(End), 0u);

  // Reopened, the port carries a full download.
  host_.onReport = nullptr;
  gui.Call([&] {
    ASSERT_EQ(lib_.openport(2, 115200), 1);
    lib_.patchmessage(&window, kMessage);
    handOver({2, 0, 0, 0, 0});
    lib_.startdownload();
  });
  EXPECT_TRUE(host_.waitFor(3));
  // The window thread must outlive the reports sent to it.
  EXPECT_TRUE(lib_.WaitUntilThreadsEnd(kPatience));
}

TEST_F(TransferTest, ClosingWhileATransferWaitsForAReplyDoesNotWaitAndTheOldThreadTakesNoNewReplies) {
  lib_.SetReplyTimeout(2s);
  far_.setScript(Silent(2));  // the first record is never answered
  openAndRegister();
  handOver({3, 0, 0, 0, 0});
  lib_.startdownload();
  ASSERT_TRUE(host_.waitFor(1));
  ASSERT_TRUE(lib_.WaitUntilWaitingForReply(kPatience));

  const auto closing = std::chrono::steady_clock::now();
  lib_.closeport();
  EXPECT_LT(std::chrono::steady_clock::now() - closing, 1s);

  // A new session at once: its replies must reach its own thread.
  far_.setScript(Script{});
  openAndRegister();
  handOver({3, 0, 0, 0, 0});
  lib_.startdownload();
  ASSERT_TRUE(host_.waitFor(3));
  ASSERT_TRUE(lib_.WaitUntilThreadsEnd(kPatience));
  EXPECT_EQ(host_.reports().back(), Plain(3));
}

}  // namespace
}  // namespace linkra
