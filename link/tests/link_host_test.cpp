// The host side of a transfer (LinkHost over liblinkra.so) against the
// simulated receiver and against a bare pseudo-terminal.
#include "link/host/link_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>

#include "common/test_support/rxsim_process.h"
#include "common/test_support/test_support.h"
#include "link/link_frames.h"
#include "platform/scripted_prompter.h"
#include "platform/serial_port.h"
#include "settings_store/satellite_store.h"

namespace linkra {
namespace {

using namespace std::chrono_literals;
// Route sets the environment variable COM6 to a device path for the port to use. TearDown removes
// it so no later test inherits it.
constexpr int kPort = 6;

// One satellite, one transponder, three channels.
void SmallStore(settings::TSatelliteStore& store) {
  // Clearing first means a reused store ends up holding only these records.
  store.Clear();
  settings::TSatelliteItem* sat = store.AddSatellite("Astra 19.2E");
  settings::TTransponderItem* tp = store.AddTransponder(sat);
  tp->Frequency = 11494;
  for (const char* name : {"Uno", "Dos", "Tres"}) store.AddChannelToGroups(store.AddChannel(name, tp));
}

class LinkHostTest : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv(("COM" + std::to_string(kPort)).c_str()); }

  // Points the port at `path`.
  void Route(const std::string& path) { ::setenv(("COM" + std::to_string(kPort)).c_str(), path.c_str(), 1); }

  // The store goes to a file so rxsim can load it with --load and serve it as the receiver's
  // contents.
  std::string SaveSmallStore() {
    settings::TSatelliteStore store;
    SmallStore(store);
    const std::string file = dir_.file("small.tcd");
    store.SaveToFile(file);
    return file;
  }

  testsupport::TempDir dir_;
};

// The two names match in their first 16 characters, "Hispasat 30W-5/3", so startDownload returns
// that clash and sends nothing.
TEST_F(LinkHostTest, NamesThatCollideInTheirRecordsStopTheDownloadBeforeAnythingIsSent) {
  platform::PseudoTerminal far;
  ASSERT_TRUE(platform::openPseudoTerminal(far));
  Route(far.slavePath);
  settings::TSatelliteStore store;
  SmallStore(store);
  store.AddSatellite("Hispasat 30W-5/30W-6");
  store.AddSatellite("Hispasat 30W-5/36W-1");

  // A 300 ms reply wait makes the echo against a silent pseudo-terminal give up quickly, so it
  // returns "Fail....".
  LinkHost host(300ms);
  ASSERT_TRUE(host.open(kPort));
  EXPECT_EQ(host.startDownload(store),
            std::vector<std::string>{"satellites 'Hispasat 30W-5/30W-6' and 'Hispasat 30W-5/36W-1' are the same in "
                                     "their first 16 characters; rename one"});
  // The first bytes the receiver sees are those of the echo that follows.
  EXPECT_EQ(host.echo(), "Fail....");
  // Reads until ten bytes, the size of an echo frame, have come or a read is not Readable. Any
  // download bytes sent earlier would show up here first.
  uint8_t first[10] = {};
  size_t got = 0;
  while (got < sizeof first) {
    const auto r = far.master.read(std::span(first + got, sizeof first - got), 5s);
    if (r.status != platform::SerialPort::Wait::Readable) break;
    got += r.count;
  }
  const Frame echo = EchoFrame();
  EXPECT_EQ(Frame(first, first + got), echo);
}

TEST_F(LinkHostTest, AnUploadReportsWhichKindsCameIncomplete) {
  struct Case {
    std::vector<std::string> extra;
    std::string missing;
  };
  // The small store uploads 1 satellite, 1 transponder, 3 channels and 7 memberships. Extras raise
  // the announced counts, e.g. channels=5 gives 3 of 8.
  const Case cases[] = {
      {{}, ""},
      {{"--announce-extra", "channels=5"}, "incomplete upload: 3 of 8 channels received"},
      {{"--announce-extra", "satellites=5", "--announce-extra", "memberships=1"},
       "incomplete upload: 1 of 6 satellites, 7 of 8 memberships received"},
  };
  const std::string file = SaveSmallStore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    std::vector<std::string> args = {"--load", file, "--once"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    // A fresh rxsim per case, so each upload starts on a new line that Route then hands to the
    // port.
    testsupport::RxsimProcess rx("link", args);
    ASSERT_FALSE(rx.path().empty());
    Route(rx.path());
    LinkHost host;
    ASSERT_TRUE(host.open(kPort));
    host.startUpload();
    std::vector<uintptr_t> seen;
    // follow returns true only when the transfer finishes. The callback collects each report's
    // wParam, and the first one must be the upload-started report.
    EXPECT_TRUE(host.follow(LinkDirection::Upload, [&](const LinkReport& r) { seen.push_back(r.wParam); }));
    EXPECT_EQ(seen.front(), uintptr_t(LINKRA_REPORT_UPLOAD_STARTED));
    // Empty when every announced record arrived. Otherwise only the short kinds are listed, in
    // store order.
    EXPECT_EQ(host.missingRecords(), c.missing);
    // The transfer must be idle and the port closed before rxsim's closing line is read.
    EXPECT_TRUE(host.waitIdle());
    host.close();
    // rxsim says so only once the PC's last Ack has come.
    EXPECT_EQ(rx.nextLine(10s), "upload finished");
    EXPECT_EQ(rx.wait(10s), 0);
  }
}

TEST_F(LinkHostTest, ADownloadGoesThroughAndItsReportsComeInOrder) {
  testsupport::RxsimProcess rx("link", {"--once"});
  ASSERT_FALSE(rx.path().empty());
  Route(rx.path());
  settings::TSatelliteStore store;
  SmallStore(store);
  LinkHost host;
  ASSERT_TRUE(host.open(kPort));
  ASSERT_EQ(host.startDownload(store), std::vector<std::string>{});
  std::vector<LinkReport> reports;
  EXPECT_TRUE(host.follow(LinkDirection::Download, [&](const LinkReport& r) { reports.push_back(r); }));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front().wParam, uintptr_t(LINKRA_REPORT_DOWNLOAD_STARTED));
  EXPECT_EQ(reports.back().wParam, uintptr_t(LINKRA_REPORT_DOWNLOAD_FINISHED));
  // The report just before the finished one is the last progress report, with its overall half at
  // 100.
  EXPECT_EQ(reports[reports.size() - 2].overall(), 100);
  host.close();
  EXPECT_EQ(rx.nextLine(10s), "download finished");
}

// The receiver closes the line in the middle of a transfer: the serial
// error is reported once, the transfer ends within the reply wait without
// its finished report, and the next transfer on a new line goes through.
TEST_F(LinkHostTest, AReceiverThatHangsUpEndsTheTransferAndTheNextOneWorks) {
  struct Case {
    LinkDirection direction;
    // Strings, because they are passed to rxsim as command-line arguments.
    const char* hangupAfter;  // packets answered before the line closes
    const char* finished;     // what a well-behaved receiver says afterwards
  };
  // A download cut before any packet is answered, one cut after four, and an upload cut after
  // three.
  const Case cases[] = {
      {LinkDirection::Download, "0", "download finished"},
      {LinkDirection::Download, "4", "download finished"},
      {LinkDirection::Upload, "3", "upload finished"},
  };
  const std::string file = SaveSmallStore();
  settings::TSatelliteStore store;
  SmallStore(store);
  auto start = [&](LinkHost& host, LinkDirection direction) {
    if (direction == LinkDirection::Download) {
      ASSERT_EQ(host.startDownload(store), std::vector<std::string>{});
    } else {
      host.startUpload();
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.finished) + ", hang-up after " + c.hangupAfter);
    platform::ScriptedPrompter prompter;
    // The adapter turns the library's serial error reports into prompter messages for the whole
    // case, the retry included.
    ErrorReportsToPrompter adapter(prompter);
    {
      testsupport::RxsimProcess rx("link", {"--load", file, "--hangup-after", c.hangupAfter});
      ASSERT_FALSE(rx.path().empty());
      Route(rx.path());
      LinkHost host(300ms);
      ASSERT_TRUE(host.open(kPort));
      start(host, c.direction);
      // false: the transfer ended without its finished report.
      EXPECT_FALSE(host.follow(c.direction, [](const LinkReport&) {}));
      EXPECT_TRUE(host.waitIdle());
      host.close();
      EXPECT_EQ(rx.nextLine(5s), "hung up");
      EXPECT_EQ(rx.wait(5s), 0);
    }
    // Exactly one message: the hang-up is reported once, not once per failed step.
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].caption, "Application Error");
    EXPECT_NE(prompter.shown()[0].text.find("the far end hung up"), std::string::npos) << prompter.shown()[0].text;

    // Second half: a new rxsim on a new line. The same direction must now go through, so the
    // library keeps no state from the broken transfer.
    testsupport::RxsimProcess next("link", {"--load", file, "--once"});
    ASSERT_FALSE(next.path().empty());
    Route(next.path());
    LinkHost host(300ms);
    ASSERT_TRUE(host.open(kPort));
    start(host, c.direction);
    EXPECT_TRUE(host.follow(c.direction, [](const LinkReport&) {}));
    EXPECT_TRUE(host.waitIdle());
    host.close();
    EXPECT_EQ(next.nextLine(5s), c.finished);
  }
}

TEST_F(LinkHostTest, SerialErrorReportsReachThePrompterAsErrors) {
  platform::PseudoTerminal far;
  ASSERT_TRUE(platform::openPseudoTerminal(far));
  Route(far.slavePath);
  platform::ScriptedPrompter prompter;
  {
    ErrorReportsToPrompter adapter(prompter);
    // Speed 0 yields the mode text "baud=0 …", whose BuildCommDCB failure is reported while
    // fnStopenport still returns 1.
    ASSERT_EQ(fnStopenport(kPort, 0), 1);  // an impossible speed is reported, the port opens
    // Closing inside the block keeps the adapter alive for any report the close sends.
    fnStcloseport();
  }
  ASSERT_EQ(prompter.shown().size(), 1u);
  const auto& shown = prompter.shown()[0];
  EXPECT_EQ(shown.what, platform::ScriptedPrompter::Shown::What::Message);
  EXPECT_EQ(shown.caption, "Application Error");
  EXPECT_EQ(shown.kind, platform::MessageKind::Error);
  // The text is matched exactly, port number and trailing newline included.
  EXPECT_EQ(shown.text,
            "WARNING:  BuildCommDCB() Failed with the following error: \n"
            "bad mode text \"baud=0 parity=N data=8 stop=1\"\nPort: " +
                std::to_string(kPort) + "\n");
}

}  // namespace
}  // namespace linkra
