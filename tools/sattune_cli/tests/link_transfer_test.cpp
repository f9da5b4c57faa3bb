// Transfers over pseudo-terminals against the simulated receiver (rxsim
// link): the built sattune-cli end to end, and liblinkra.so driven in this
// process where one process has to open, fail, close and reopen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "link/include/linkra.h"
#include "settings_store/satellite_store.h"
#include "platform/serial_port.h"
#include "link/test_support/host_window_recorder.h"
#include "common/test_support/rxsim_process.h"
#include "common/test_support/test_support.h"

namespace {

using namespace std::chrono_literals;
using testsupport::TempDir;

using Rxsim = testsupport::RxsimProcess;

using CliRun = testsupport::CommandRun;

// A store with every kind of item: four satellites (east and west), three
// transponders each, TV and radio channels, a user group. It is already in
// the form an upload produces, so it comes back byte for byte: group names
// fit the record's 11 characters (satellite groups take the satellite's
// name), and "All" lists every channel in channel order.
void BuildSample(settings::TSatelliteStore& store) {
  store.Clear();
  const char* names[] = {"Astra 19E", "Hotbird 13E", "Thor 0.8W", "Hispasat30W"};
  const int longitudes[] = {192, 130, 8, 300};
  settings::TGroupItem* favourites = store.AddGroup("Evening", 4);
  for (int s = 0; s < 4; ++s) {
    settings::TSatelliteItem* sat = store.AddSatellite(names[s]);
    sat->Longitude = longitudes[s];
    sat->EastWest = s >= 2 ? 1 : 0;
    sat->LnbType = uint8_t(s % 2);
    sat->LnbFreqHigh = 10600;
    sat->LnbFreqLow = 9750;
    for (int t = 0; t < 3; ++t) {
      settings::TTransponderItem* tp = store.AddTransponder(sat);
      tp->Frequency = 10700 + 250 * t + s;
      tp->SymbolRate = 27500 - 500 * t;
      tp->Polarization = t % 2;
      tp->Fec = t;
      for (int c = 0; c < 2; ++c) {
        settings::TChannelItem* ch = store.AddChannel(std::string(names[s]).substr(0, 5) + " " + std::to_string(t * 2 + c), tp);
        ch->ServiceType = uint8_t(c);
        ch->ServiceId = 1000 + s * 100 + t * 10 + c;
        ch->VideoPid = c ? 0 : 160 + t;
        ch->AudioPid = 80 + c;
        ch->PcrPid = 160 + t;
        ch->PmtPid = 32 + t;
        ch->AgeLimit = t * 6;
        ch->Locked = uint8_t(t == 2);
        ch->Encrypted = uint8_t(s == 1);
        store.AddChannelToGroups(ch);
        store.GetGroup(0)->AppendChannel(ch, true);
        if (t == c) favourites->AppendChannel(ch, true);
      }
    }
  }
}

class LinkTransferTest : public ::testing::Test {
 protected:
  CliRun Cli(const std::string& args, const std::string& device) {
    return testsupport::runCommand("COM3='" + device + "' " + std::string(SUITE_BIN_DIR) + "/sattune-cli " + args);
  }

  std::string WriteSample() {
    settings::TSatelliteStore store;
    BuildSample(store);
    const std::string path = dir_.file("sample.tcd");
    store.SaveToFile(path);
    return path;
  }

  TempDir dir_;
};

TEST_F(LinkTransferTest, SettingsGoToTheReceiverAndComeBackByteIdentical) {
  Rxsim rx("link", {});
  ASSERT_FALSE(rx.path().empty());
  const std::string sample = WriteSample();

  const CliRun down = Cli("download " + sample + " --port 3", rx.path());
  EXPECT_EQ(down.exitCode, 0) << down.err;
  EXPECT_EQ(down.out, "");  // the bar goes to standard error, and only on a terminal
  EXPECT_EQ(rx.nextLine(5s), "download finished");

  const std::string back = dir_.file("back.tcd");
  const CliRun up = Cli("upload " + back + " --port 3", rx.path());
  EXPECT_EQ(up.exitCode, 0) << up.err;
  EXPECT_EQ(up.out, back + ": settings file from the receiver\n");
  // rxsim prints this only once the PC's last Ack has come.
  EXPECT_EQ(rx.nextLine(5s), "upload finished");
  EXPECT_EQ(testsupport::readBytes(back), testsupport::readBytes(sample))
      << "sent:\n" << Cli("show " + sample, "").out << "came back:\n" << Cli("show " + back, "").out;
}

TEST_F(LinkTransferTest, ReportsFollowTheProgressRulesOfEachDirection) {
  // One satellite with three transponders and the three fixed groups:
  // counts 1, 3, 0, 3, 0.
  settings::TSatelliteStore store;
  store.Clear();
  settings::TSatelliteItem* sat = store.AddSatellite("Astra 19.2E");
  for (int t = 0; t < 3; ++t) store.AddTransponder(sat)->Frequency = 11000 + t;
  const std::string file = dir_.file("small.tcd");
  store.SaveToFile(file);

  Rxsim rx("link", {"--load", file});
  ASSERT_FALSE(rx.path().empty());
  // Downloads count the record before it is sent and divide by Count.
  const CliRun down = Cli("download " + file + " --port 3 --reports", rx.path());
  EXPECT_EQ(down.exitCode, 0) << down.err;
  EXPECT_EQ(down.out,
            "2 0 0\n"
            "1 0 0\n1 100 14\n"
            "1 0 14\n1 33 28\n1 66 42\n1 100 57\n"
            "1 0 57\n"
            "1 0 57\n1 33 71\n1 66 85\n1 100 100\n"
            "1 0 100\n"
            "3 0 0\n");
  // Uploads count it after it is stored and divide by Count - 1.
  const CliRun up = Cli("upload " + dir_.file("up.tcd") + " --port 3 --reports --quiet", rx.path());
  EXPECT_EQ(up.exitCode, 0) << up.err;
  EXPECT_EQ(up.out,
            "4 0 0\n"
            "1 0 14\n"
            "1 0 28\n1 50 42\n1 100 57\n"
            "1 0 71\n1 50 85\n1 100 100\n"
            "5 0 0\n");
}

TEST_F(LinkTransferTest, EchoSucceedsWithAReceiverAndFailsAfterTheReplyWaitWithout) {
  Rxsim rx("link", {});
  const CliRun answered = Cli("echo --port 3", rx.path());
  EXPECT_EQ(answered.exitCode, 0) << answered.err;
  EXPECT_EQ(answered.out, "Success...\n");

  platform::PseudoTerminal silent;  // a cable with nobody at the other end
  ASSERT_TRUE(platform::openPseudoTerminal(silent));
  const auto start = std::chrono::steady_clock::now();
  const CliRun unanswered = Cli("echo --port 3", silent.slavePath);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 4500ms);
  EXPECT_EQ(unanswered.exitCode, 1);
  EXPECT_EQ(unanswered.out, "");
  EXPECT_NE(unanswered.err.find("Fail...."), std::string::npos) << unanswered.err;
}

// --port takes the device itself; COM3 pointing nowhere shows that no COM
// number is involved.
TEST_F(LinkTransferTest, ADevicePathOnTheCommandLineReachesTheReceiver) {
  Rxsim rx("link", {});
  ASSERT_FALSE(rx.path().empty());
  const CliRun down = Cli("download " + WriteSample() + " --port " + rx.path(), "/dev/no-such-serial-device");
  EXPECT_EQ(down.exitCode, 0) << down.err;
  EXPECT_EQ(rx.nextLine(5s), "download finished");
  const CliRun echo = Cli("echo --port " + rx.path(), "/dev/no-such-serial-device");
  EXPECT_EQ(echo.exitCode, 0) << echo.err;
  EXPECT_EQ(echo.out, "Success...\n");
}

TEST_F(LinkTransferTest, MissingPortIsNamedAndNothingIsWritten) {
  const std::string out = dir_.file("never.tcd");
  for (const std::string& args : {"upload " + out + " --port 3", "download " + WriteSample() + " --port 3",
                                  std::string("echo --port 3")}) {
    SCOPED_TRACE(args);
    const CliRun run = Cli(args, "/dev/no-such-serial-device");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot open COM3 (/dev/no-such-serial-device): No such file or directory"),
              std::string::npos)
        << run.err;
  }
  EXPECT_FALSE(::access(out.c_str(), F_OK) == 0);
}

// A settings file whose two satellites share their first 16 characters.
std::string WriteCollidingNames(const TempDir& dir) {
  settings::TSatelliteStore store;
  store.Clear();
  store.AddTransponder(store.AddSatellite("Hispasat 30W-5/30W-6"))->Frequency = 11000;
  store.AddTransponder(store.AddSatellite("Hispasat 30W-5/36W-1"))->Frequency = 12000;
  const std::string path = dir.file("colliding.tcd");
  store.SaveToFile(path);
  return path;
}

// Names longer than their records are listed as warnings, in the terminal's
// UTF-8, and the download goes on.
TEST_F(LinkTransferTest, ADownloadWarnsOfNamesTheReceiverWillShorten) {
  Rxsim rx("link", {});
  ASSERT_FALSE(rx.path().empty());
  settings::TSatelliteStore store;
  BuildSample(store);
  store.AddGroup("Astra 19.2 East", settings::GroupUser);
  store.AddChannel("Das Erste HD S\xFC" "dwest", store.GetTransponder(0));
  const std::string path = dir_.file("long-names.tcd");
  store.SaveToFile(path);

  const CliRun down = Cli("download " + path + " --port 3", rx.path());
  EXPECT_EQ(down.exitCode, 0) << down.err;
  EXPECT_EQ(rx.nextLine(5s), "download finished");
  EXPECT_NE(down.err.find("warning: channel 'Das Erste HD S\u00FCdwest' arrives as 'Das Erste HD S\u00FCd'\n"),
            std::string::npos)
      << down.err;
  EXPECT_NE(down.err.find("warning: group 'Astra 19.2 East' arrives as 'Astra 19.2 '\n"), std::string::npos)
      << down.err;
}

// An upload that did not bring every announced record, or brought records
// the store refuses, fails and leaves the old file as it was.
TEST_F(LinkTransferTest, AnIncompleteOrRefusedUploadFailsAndWritesNothing) {
  struct Case {
    const char* name;
    std::string load;
    std::vector<std::string> extra;
    std::string error;
  };
  const std::string sample = WriteSample();
  const Case cases[] = {
      {"channels announced but not sent", sample, {"--announce-extra", "channels=5"},
       "incomplete upload: 24 of 29 channels received"},
      {"satellites announced but not sent", sample, {"--announce-extra", "satellites=5"},
       "incomplete upload: 4 of 9 satellites received"},
      {"names the store refuses", WriteCollidingNames(dir_), {}, "a satelite name already exist"},
  };
  const std::string keep = dir_.file("keep.tcd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::writeBytes(keep, testsupport::readBytes(sample));
    std::vector<std::string> options = {"--load", c.load};
    options.insert(options.end(), c.extra.begin(), c.extra.end());
    Rxsim rx("link", options);
    ASSERT_FALSE(rx.path().empty());
    const CliRun run = Cli("upload " + keep + " --port 3", rx.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "") << "no line claims a file was written";
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(keep + " was not written"), std::string::npos) << run.err;
    EXPECT_EQ(testsupport::readBytes(keep), testsupport::readBytes(sample));
  }
}

TEST_F(LinkTransferTest, RefusalsComeBeforeAnythingIsSent) {
  struct Case {
    std::string args;
    std::string error;
  };
  const Case cases[] = {
      // The port does not exist: what is named is the output folder.
      {"upload " + dir_.file("no-such-folder/out.tcd") + " --port 3",
       dir_.file("no-such-folder/out.tcd") + ": No such file or directory"},
      {"download " + WriteCollidingNames(dir_) + " --port 3",
       "satellites 'Hispasat 30W-5/30W-6' and 'Hispasat 30W-5/36W-1' are the same in their first 16 characters; "
       "rename one"},
  };
  platform::PseudoTerminal far;
  ASSERT_TRUE(platform::openPseudoTerminal(far));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string device = c.args.rfind("upload", 0) == 0 ? "/dev/no-such-serial-device" : far.slavePath;
    const CliRun run = Cli(c.args, device);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "") << "no line claims a file was written";
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("cannot open"), std::string::npos) << run.err;
  }
  // The only bytes on the line are those of an echo sent afterwards.
  const CliRun echo = Cli("echo --port 3 --timeout 0.2", far.slavePath);
  EXPECT_EQ(echo.exitCode, 1);
  uint8_t first[10] = {};
  size_t got = 0;
  while (got < sizeof first) {
    const auto r = far.master.read(std::span(first + got, sizeof first - got), 5s);
    if (r.status != platform::SerialPort::Wait::Readable) break;
    got += r.count;
  }
  const std::vector<uint8_t> echoFrame = {0x7E, 0xE7, 0x03, 0x00, 0x04, 0x01, 0x00, 0x00, 0x7E, 0xE7};
  EXPECT_EQ(std::vector<uint8_t>(first, first + got), echoFrame);
}

// Faults injected by the receiver. The failing ones end without the
// finished report: the command says so and exits with 1, and an upload
// leaves no file behind. Noise and slow replies are no fault.
struct FaultCase {
  const char* name;
  bool upload;
  std::vector<std::string> rxsimOptions;
  bool succeeds;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LinkFaultTest : public LinkTransferTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LinkFaultTest, EndsAsExpected) {
  const FaultCase& c = GetParam();
  std::vector<std::string> options = c.rxsimOptions;
  const std::string sample = WriteSample();
  if (c.upload) options.insert(options.end(), {"--load", sample});
  Rxsim rx("link", options);
  ASSERT_FALSE(rx.path().empty());
  const std::string out = dir_.file("out.tcd");
  const CliRun run = Cli(c.upload ? "upload " + out + " --port 3" : "download " + sample + " --port 3", rx.path());
  if (c.succeeds) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (c.upload) {
      EXPECT_EQ(testsupport::readBytes(out), testsupport::readBytes(sample));
    }
    return;
  }
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(c.upload ? "upload failed" : "download failed"), std::string::npos) << run.err;
  EXPECT_FALSE(::access(out.c_str(), F_OK) == 0);
}

// Packets are numbered from 1 as rxsim receives them: Echo, then
// DownloadStart or UploadStart, then the records (download) or the
// acknowledgements that ask for each next record (upload).
INSTANTIATE_TEST_SUITE_P(
    Faults, LinkFaultTest,
    ::testing::Values(FaultCase{"download_no_echo_reply", false, {"--stop-after", "0"}, false},
                      FaultCase{"download_bad_start_reply", false, {"--corrupt-end", "2"}, false},
                      FaultCase{"download_lost_record_reply", false, {"--drop-reply", "5"}, false},
                      FaultCase{"download_receiver_goes_silent", false, {"--stop-after", "10"}, false},
                      FaultCase{"download_with_noise", false, {"--noise", "9"}, true},
                      FaultCase{"upload_no_announcement", true, {"--drop-reply", "2"}, false},
                      FaultCase{"upload_lost_record", true, {"--drop-reply", "6"}, false},
                      FaultCase{"upload_bad_record_frame", true, {"--corrupt-end", "4"}, false},
                      FaultCase{"upload_slow_receiver_with_noise", true, {"--delay", "0.02", "--noise", "5"}, true}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// The library in this process: reports collected from its thread.
using Reports = testsupport::HostWindowRecorder;

bool WaitIdle() {
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  while (fnStGetNavStat() != 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

std::vector<uint8_t> Records(uint16_t count) {
  std::vector<uint8_t> bytes(size_t(count) * LINKRA_SATELLITE_SIZE);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i % 251);
  return bytes;
}

TEST_F(LinkTransferTest, OneProcessRecoversFromAFaultAndReopensThePort) {
  // The receiver loses its reply to the first record.
  Rxsim rx("link", {"--drop-reply", "3"});
  ASSERT_FALSE(rx.path().empty());
  ::setenv("COM2", rx.path().c_str(), 1);
  const std::vector<uint8_t> satellites = Records(3);

  ASSERT_EQ(fnStopenport(2, 115200), 1);
  Reports first;
  LinkHostWindow window = first.window();
  fnStpatchmessage(&window, 0x401);
  ASSERT_EQ(fnDownSatellite(satellites.data(), 3), 1);
  fnStStartDownload();
  ASSERT_TRUE(first.waitFor(2, 5s));
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(first.waitFor(3, 0ms));

  // Same session, second try: it goes through.
  fnStStartDownload();
  EXPECT_TRUE(first.waitFor(3, 10s));
  ASSERT_TRUE(WaitIdle());
  fnStcloseport();

  // Reopened: the registration and the records are gone, the port works.
  ASSERT_EQ(fnStopenport(2, 115200), 1);
  Reports second;
  window = second.window();
  fnStpatchmessage(&window, 0x401);
  fnStStartUpload();
  ASSERT_TRUE(second.waitFor(5, 10s));
  uint16_t count = 0;
  const auto* received = static_cast<const uint8_t*>(fnUpSatellite(&count));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::vector<uint8_t>(received, received + satellites.size()), satellites);
  // The failed try (started, first record), then the full one (started,
  // three records and the end of each of the five kinds, finished).
  EXPECT_EQ(first.reports().size(), 2u + (1u + 3u + 5u + 1u))
      << "no report of the first session came after it was closed";
  fnStcloseport();
  ::unsetenv("COM2");
}

TEST_F(LinkTransferTest, ClosingDuringATransferStopsItAndTheNextOpenWorks) {
  Rxsim rx("link", {"--delay", "0.005"});
  ASSERT_FALSE(rx.path().empty());
  ::setenv("COM2", rx.path().c_str(), 1);
  const std::vector<uint8_t> satellites = Records(200);

  ASSERT_EQ(fnStopenport(2, 115200), 1);
  Reports reports;
  const LinkHostWindow window = reports.window();
  fnStpatchmessage(&window, 0x401);
  ASSERT_EQ(fnDownSatellite(satellites.data(), 200), 1);
  fnStStartDownload();
  ASSERT_TRUE(reports.waitFor(1, 5s));
  fnStcloseport();
  const size_t atClose = reports.reports().size();
  ASSERT_TRUE(WaitIdle());
  EXPECT_LE(reports.reports().size(), atClose + 1);  // at most the report already under way
  EXPECT_FALSE(reports.waitFor(3, 0ms));

  ASSERT_EQ(fnStopenport(2, 115200), 1);
  std::string echo;
  const LinkHostWindow echoWindow{&echo, [](void* context, uint32_t, uintptr_t, intptr_t lParam) -> intptr_t {
                                    *static_cast<std::string*>(context) = reinterpret_cast<const char*>(lParam);
                                    return 0;
                                  }};
  fnStpatchmessage(&echoWindow, 0x401);
  fnStEchoTest();
  EXPECT_EQ(echo, "Success...");
  fnStcloseport();
  ::unsetenv("COM2");
}

}  // namespace
