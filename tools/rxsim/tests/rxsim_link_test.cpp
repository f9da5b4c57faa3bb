// The simulated receiver (rxsim link) driven over a pseudo-terminal by the
// protocol object's steps, one at a time, so each test decides which step
// comes next.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "link/link_navlink.h"
#include "link/mapping/record_mapping.h"
#include "settings_store/satellite_store.h"
#include "platform/serial_port.h"
#include "common/test_support/rxsim_process.h"
#include "common/test_support/test_support.h"

namespace linkra {
namespace {

using namespace std::chrono_literals;

// The PC side of the cable: writes packets to the port and feeds every byte
// read into the protocol object from a thread of its own.
class SerialLink : public PacketWriter {
 public:
  // A failed open skips configure, so opened_ keeps the first error; the writer is registered
  // before the reader starts feeding bytes.
  SerialLink(const std::string& path, Cnavlink& link) : link_(link) {
    opened_ = port_.open(path);
    if (opened_) opened_ = port_.configure("baud=115200 parity=N data=8 stop=1");
    link_.SetPacketWriter(this);
    reader_ = std::thread([this] { Read(); });
  }
  // stop_ ends the read loop at its next check, at the latest after the 200 ms read wait; the join
  // comes before unregistering, so Communication is never called once the writer is gone.
  ~SerialLink() override {
    stop_ = true;
    port_.wake();
    reader_.join();
    link_.SetPacketWriter(nullptr);
  }

  bool ok() const { return opened_.ok; }
  const std::string& error() const { return opened_.error; }

  // The lock keeps two writes from interleaving their bytes on the port.
  bool WriteToPort(const uint8_t* bytes, size_t length) override {
    std::lock_guard lock(writeMutex_);
    return port_.write({bytes, length}).ok;
  }

 private:
  // Runs on reader_ and passes bytes to the protocol object one at a time, in the order they were
  // read.
  void Read() {
    uint8_t buffer[256];
    while (!stop_ && port_.isOpen()) {
      const auto r = port_.read(buffer, 200ms);
      for (size_t i = 0; i < r.count; ++i) link_.Communication(buffer[i]);
    }
  }

  Cnavlink& link_;
  platform::SerialPort port_;
  common::Result opened_;
  std::mutex writeMutex_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

// A download of the transmit set, step by step; false at the first failed step.
bool Download(Cnavlink& link) {
  // The state is set before the first packet so that replies are read as part of a download.
  link.SetNavStat(NavlinkState::Downloading);
  if (!link.EchoPacket() || !link.DownLoadStartPacket()) return false;
  for (RecordKind kind : kRecordKinds) {
    CommArray& array = link.TransmitSet().Of(kind);
    for (uint16_t i = 0; i < array.Count(); ++i) {
      if (!link.SendDataPacket(i, kind, array.RecordSize(), array.RecordAt(i))) return false;
      const auto reply = link.ReadBuffer();
      // Each Data packet must be answered with an Ack before the next is sent.
      if (!reply || reply->type != Ack) return false;
    }
  }
  // DownLoadEndPacket returns 1 when the End was acknowledged.
  return link.DownLoadEndPacket() == 1;
}

// An upload into the receive set; false when it does not end with End.
bool Upload(Cnavlink& link) {
  link.SetNavStat(NavlinkState::Uploading);
  // The Ack after UploadStart is what makes the receiver send its first Data record.
  if (!link.EchoPacket() || !link.UpLoadStartPacket() || !link.SendAckPacket()) return false;
  for (;;) {
    const auto packet = link.ReadBuffer();
    if (!packet) return false;
    // Acknowledging End is what makes rxsim print "upload finished".
    if (packet->type == End) return link.SendAckPacket();
    // Any packet that is neither End nor Data is passed over without an Ack.
    if (packet->type != Data) continue;
    if (link.StoreReceivedRecord(*packet).outcome == StoredRecord::Rejected) return false;
    link.SendAckPacket();
  }
}

class RxsimLinkTest : public ::testing::Test {
 protected:
  // One satellite, one transponder and three channels in groups; arrays keeps the records that
  // later comparisons expect.
  RxsimLinkTest() {
    link.SetReplyTimeout(5s);
    store.Clear();
    settings::TSatelliteItem* sat = store.AddSatellite("Hispasat 30W");
    sat->Longitude = 300;
    settings::TTransponderItem* tp = store.AddTransponder(sat);
    tp->Frequency = 11731;
    tp->SymbolRate = 27500;
    for (const char* name : {"Uno", "Dos", "Tres"}) {
      settings::TChannelItem* c = store.AddChannel(name, tp);
      c->VideoPid = 0x7E7;  // 7E E7 inside a record on the wire
      c->AudioPid = 0xE77E;
      store.AddChannelToGroups(c);
    }
    arrays = BuildLinkRecords(store);
  }

  // Starts rxsim and connects to the terminal it prints.
  void Start(const std::vector<std::string>& args) {
    // rxsim prints the terminal path only after accepting its arguments, so an empty path means it
    // refused them.
    rxsim = std::make_unique<testsupport::RxsimProcess>("link", args);
    const std::string path = rxsim->path();
    ASSERT_FALSE(path.empty()) << "rxsim printed no terminal path";
    cable = std::make_unique<SerialLink>(path, link);
    ASSERT_TRUE(cable->ok()) << cable->error();
  }

  void Stop() {
    // The cable goes first, so the reader thread stops and the port closes before rxsim is asked
    // to end; exit code 0 is expected.
    cable.reset();
    rxsim->signal(SIGTERM);
    EXPECT_EQ(rxsim->wait(10s), 0);
  }

  testsupport::TempDir dir;
  settings::TSatelliteStore store;
  LinkRecordArrays arrays;
  Cnavlink link;
  std::unique_ptr<testsupport::RxsimProcess> rxsim;
  std::unique_ptr<SerialLink> cable;
};

TEST_F(RxsimLinkTest, KeepsADownloadSavesItAndUploadsItBack) {
  const std::string saved = dir.file("received.tcd");
  Start({"--save", saved});
  // CopyToCommDatas returns 1 on success and fills the set that Download sends.
  ASSERT_EQ(CopyToCommDatas(arrays, link.TransmitSet()), 1);

  ASSERT_TRUE(Download(link));
  EXPECT_EQ(rxsim->nextLine(10s), "download finished");
  settings::TSatelliteStore reloaded;
  // The saved file is reloaded and rebuilt into records, so the comparison covers the whole route
  // from download to saved file.
  reloaded.LoadFromFile(saved);
  const LinkRecordArrays again = BuildLinkRecords(reloaded);
  EXPECT_EQ(again.satellites, arrays.satellites);
  EXPECT_EQ(again.channels, arrays.channels);
  EXPECT_EQ(again.memberships, arrays.memberships);

  ASSERT_TRUE(Upload(link));
  EXPECT_EQ(rxsim->nextLine(10s), "upload finished");
  // Besides equal counts, each kind must have had every record received and must match byte for
  // byte.
  EXPECT_EQ(link.ReceiveSet().Counts(), link.TransmitSet().Counts());
  for (RecordKind kind : kRecordKinds) {
    const CommArray& sent = link.TransmitSet().Of(kind);
    const CommArray& back = link.ReceiveSet().Of(kind);
    EXPECT_EQ(back.Received(), sent.Count());
    if (sent.Count()) {
      EXPECT_TRUE(std::equal(sent.RecordAt(0), sent.RecordAt(0) + sent.Count() * sent.RecordSize(), back.RecordAt(0)));
    }
  }
  Stop();
}

TEST_F(RxsimLinkTest, WithOnceItEndsAfterADownloadWhoseEndWasAcknowledged) {
  const std::string saved = dir.file("once.tcd");
  // With --once, rxsim exits on its own after the acknowledged End, so wait returns without a
  // signal.
  Start({"--once", "--save", saved});
  ASSERT_EQ(CopyToCommDatas(arrays, link.TransmitSet()), 1);
  EXPECT_TRUE(Download(link));
  EXPECT_EQ(rxsim->nextLine(10s), "download finished");
  EXPECT_EQ(rxsim->wait(10s), 0);
  settings::TSatelliteStore reloaded;
  reloaded.LoadFromFile(saved);
  EXPECT_EQ(BuildLinkRecords(reloaded).channels, arrays.channels);
}

TEST_F(RxsimLinkTest, UploadsASettingsFileAndCanAnnounceMoreThanItSends) {
  const std::string file = dir.file("in.tcd");
  store.SaveToFile(file);
  // The store saved here is what rxsim uploads; --announce-extra channels=2 makes 3 sent channels
  // announce 5.
  Start({"--load", file, "--announce-extra", "channels=2", "--once"});

  ASSERT_TRUE(Upload(link));
  const CommArray& channels = link.ReceiveSet().Channels;
  // Announced 5, received 3, yet Upload succeeds because the transfer still ends with End.
  EXPECT_EQ(channels.Count(), 5);
  EXPECT_EQ(channels.Received(), 3);
  EXPECT_EQ(link.ReceiveSet().Satellites.View()[0], arrays.satellites[0]);
  EXPECT_EQ(rxsim->nextLine(10s), "upload finished");
  EXPECT_EQ(rxsim->wait(10s), 0);
}

TEST_F(RxsimLinkTest, InjectsFaultsOnRequest) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<void(Cnavlink&)> script;
  };
  // The step expected to fail waits only 300 ms instead of 5 s, and the old timeout is restored
  // afterwards.
  const auto failsQuickly = [](Cnavlink& link, int (Cnavlink::*step)()) {
    link.SetReplyTimeout(300ms);
    const int result = (link.*step)();
    link.SetReplyTimeout(5s);
    return result;
  };
  const Case cases[] = {
      {"reply to packet 2 dropped",
       {"--drop-reply", "2"},
       [&](Cnavlink& l) {
         EXPECT_EQ(l.EchoPacket(), 1);
         // The second packet's reply is dropped; the third packet is answered normally.
         EXPECT_EQ(failsQuickly(l, &Cnavlink::DownLoadStartPacket), 0);
         EXPECT_EQ(l.EchoPacket(), 1);
       }},
      {"corrupt end mark on reply 1",
       {"--corrupt-end", "1"},
       [&](Cnavlink& l) {
         // The first reply is unusable, and the next one is fine.
         EXPECT_EQ(failsQuickly(l, &Cnavlink::EchoPacket), 0);
         EXPECT_EQ(l.EchoPacket(), 1);
       }},
      {"stops answering after one packet",
       {"--stop-after", "1"},
       [&](Cnavlink& l) {
         // One answer, then silence.
         EXPECT_EQ(l.EchoPacket(), 1);
         EXPECT_EQ(failsQuickly(l, &Cnavlink::EchoPacket), 0);
       }},
      {"late replies stay queued",
       {"--delay", "0.6"},
       [&](Cnavlink& l) {
         // A 0.6 s delay outlasts the 300 ms wait, so the step fails, but the Ack arrives later
         // and is still waiting in the buffer.
         EXPECT_EQ(failsQuickly(l, &Cnavlink::EchoPacket), 0);
         const auto late = l.ReadBuffer();
         ASSERT_TRUE(late);
         EXPECT_EQ(late->type, Ack);
       }},
      {"noise between frames",
       {"--noise", "61"},
       [&](Cnavlink& l) {
         // A whole download must still get through with noise on the line.
         ASSERT_EQ(CopyToCommDatas(arrays, l.TransmitSet()), 1);
         EXPECT_TRUE(Download(l));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting the protocol between cases keeps a late reply from one run out of the next.
    link.ResetProtocol();
    link.SetNavStat(NavlinkState::Downloading);
    Start(c.args);
    // Start's ASSERTs only leave Start, so the failure is checked here.
    if (HasFatalFailure()) return;
    c.script(link);
    Stop();
  }
}

TEST_F(RxsimLinkTest, RefusesBadOptionsBeforePrintingAPath) {
  const std::vector<std::vector<std::string>> cases = {
      {"--announce-extra", "planets=1"},
      {"--announce-extra", "channels=70000"},
      {"--load", dir.file("missing.tcd")},
  };
  for (const auto& args : cases) {
    testsupport::RxsimProcess run("link", args);
    // Each case names a kind that does not exist, a count larger than the 65535 a uint16_t can
    // hold, or a missing file; each must exit with 1 and no path.
    EXPECT_EQ(run.path(), "") << args[1];
    EXPECT_EQ(run.wait(10s), 1) << args[1];
  }
}

TEST(RxsimConventions, ExitCodesUnknownCommandAndVersion) {
  testsupport::TempDir dir;
  const std::string noFolder = dir.file("no-such-folder/out.bin");
  struct Case {
    std::string args;
    int exitCode;
    std::string out;  // the start of standard output
    std::string err;  // a part of standard error
  };
  // Usage errors exit with 2, failures at run time with 1, and --version with 0.
  const Case cases[] = {
      {"lnk", 2, "", "rxsim: unknown command 'lnk'"},
      {"link --bogus", 2, "", "--bogus"},
      {"--version", 0, "rxsim ", ""},
      {"--help > /dev/full", 1, "", "rxsim: standard output: No space left on device"},
      // Arguments are checked before a terminal is offered.
      {"bootloader --image " + dir.file("missing.bin"), 1, "",
       "rxsim: " + dir.file("missing.bin") + ": No such file or directory"},
      {"bootloader --image " + dir.path(), 1, "", "rxsim: " + dir.path() + ": Is a directory"},
      {"bootloader --store " + noFolder, 1, "", "rxsim: " + noFolder + ": No such file or directory"},
      {"link --save " + noFolder, 1, "", "rxsim: " + noFolder + ": No such file or directory"},
      {"link --load " + dir.file("missing.tcd"), 1, "",
       "rxsim: " + dir.file("missing.tcd") + ": No such file or directory"},
      {"link --stop-after -1", 2, "", "--stop-after: a count may not be negative"},
      {"link --noise -1", 2, "", "--noise"},
      {"link --drop-reply -2", 2, "", "--drop-reply"},
      {"bootloader --silent-after -1", 2, "", "--silent-after: a count may not be negative"},
      {"bootloader --fail-after -1", 2, "", "--fail-after: a count may not be negative"},
      // Times in seconds, fractions allowed.
      {"link --delay -0.5", 2, "", "--delay"},
      {"bootloader --timeout 0", 2, "", "--timeout"},
      {"bootloader --settle 11", 2, "", "--settle"},
  };
  for (const auto& c : cases) {
    // Had it accepted its arguments, rxsim would wait for a PC; the guard ends it.
    const auto run = testsupport::runCommand("timeout 60 " + std::string(SUITE_BIN_DIR) + "/rxsim " + c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.err;
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.args;
    // On any error rxsim must print nothing to standard output, because a path there would invite
    // a connection.
    if (c.exitCode != 0) {
      EXPECT_EQ(run.out, "") << c.args << ": no terminal is offered";
    }
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args << "\n" << run.err;
  }
}

}  // namespace
}  // namespace linkra
