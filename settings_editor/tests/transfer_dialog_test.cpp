// The transfer dialog from the main window against the simulated receiver
// on a pseudo-terminal, the way a user runs it: press the action button and
// watch the reports until the dialog closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>
#include <functional>
#include <memory>

#include "common/test_support/fake_serial_tree.h"
#include "common/test_support/rxsim_process.h"
#include "common/test_support/test_support.h"
#include "link/include/linkra.h"
#include "link/mapping/record_mapping.h"
#include "platform/port_map.h"
#include "platform/serial_devices.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/download_dialog.h"
#include "settings_editor/tests/list_reading.h"
#include "settings_editor/tfform.h"
#include "settings_store/settings_file.h"
#include "settings_store/store_snapshot.h"

using namespace sattune::testing;

namespace {

using namespace std::chrono_literals;
using platform::Answer;
using sattune::TDownloadDlg;
using sattune::TFForm;

// Three satellites, six transponders, twelve channels (a third of them
// radio) and a user group with members.
void WriteStore(const std::string& path) {
  settings::TSatelliteStore store;
  store.Clear();
  int serviceId = 1000;
  for (const char* satName : {"Astra 19.2E", "Hotbird 13E", "Eutelsat 7E"}) {
    settings::TSatelliteItem* sat = store.AddSatellite(satName);
    sat->LnbFreqLow = 9750;
    sat->LnbFreqHigh = 10600;
    for (int t = 0; t < 2; ++t) {
      settings::TTransponderItem* tp = store.AddTransponder(sat);
      tp->Frequency = 11000 + 100 * store.TransponderCount();
      tp->SymbolRate = 27500;
      tp->Polarization = uint8_t(t);
      for (int c = 0; c < 2; ++c) {
        const std::string name = std::string(satName).substr(0, 6) + " " + std::to_string(store.ChannelCount());
        settings::TChannelItem* ch = store.AddChannel(name, tp);
        ch->ServiceId = ++serviceId;
        ch->ServiceType = store.ChannelCount() % 3 == 0 ? 1 : 0;
        ch->VideoPid = ch->ServiceType ? 0 : 101;
        ch->AudioPid = 102;
        store.AddChannelToGroups(ch);
      }
    }
  }
  settings::TGroupItem* mine = store.AddGroup("Mine", settings::GroupUser);
  for (int i : {4, 0, 7}) mine->AppendChannel(store.GetChannel(i), true);
  ASSERT_FALSE(settings::SaveSettingsFile(store, path));
}

// What the store would send: its five record arrays, byte for byte.
std::vector<uint8_t> LinkBytes(const settings::TSatelliteStore& store) {
  const linkra::LinkRecordArrays arrays = linkra::BuildLinkRecords(store);
  std::vector<uint8_t> bytes;
  auto append = [&](const auto& records) {
    const auto* begin = reinterpret_cast<const uint8_t*>(records.data());
    bytes.insert(bytes.end(), begin, begin + records.size() * sizeof(records[0]));
  };
  append(arrays.satellites);
  append(arrays.transponders);
  append(arrays.channels);
  append(arrays.groups);
  append(arrays.memberships);
  return bytes;
}

std::vector<uint8_t> StoreBytes(settings::TSatelliteStore& store, const std::string& path) {
  EXPECT_FALSE(settings::SaveSettingsFile(store, path));
  return testsupport::readBytes(path);
}

class TransferDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { fnStSetReplyWait(500); }
  void TearDown() override {
    ::unsetenv("COM1");
    fnStSetReplyWait(0);
  }

  // The receiver on COM1.
  std::unique_ptr<testsupport::RxsimProcess> StartReceiver(const std::vector<std::string>& args) {
    auto rxsim = std::make_unique<testsupport::RxsimProcess>("link", args);
    EXPECT_FALSE(rxsim->path().empty()) << "rxsim did not start";
    ::setenv("COM1", rxsim->path().c_str(), 1);
    return rxsim;
  }

  void OpenStore() {
    WriteStore(storeFile);
    window->OpenFile(storeFile);
    ASSERT_TRUE(prompter.messages().empty());
  }

  // Runs the next transfer dialog: presses its action button, hands each
  // report to `onReport` and waits until the dialog closes or a message
  // box is shown. The dialog's result, Rejected when it is still open.
  using ReportHook = std::function<void(TDownloadDlg&, unsigned wParam)>;
  void RunTransfers(ReportHook onReport = {}, bool expectStart = true) {
    window->setDialogRunner([this, onReport, expectStart](QDialog& dialog) {
      auto& transfer = dynamic_cast<TDownloadDlg&>(dialog);
      dialogs.push_back(&transfer);
      QEventLoop loop;
      QObject::connect(&transfer, &QDialog::finished, &loop, &QEventLoop::quit);
      QObject::connect(&transfer, &TDownloadDlg::reported, &loop, [&](unsigned wParam) {
        if (wParam == LINKRA_REPORT_PROGRESS) texts.push_back(Texts(transfer));
        if (onReport) onReport(transfer, wParam);
      });
      const size_t messagesBefore = prompter.messages().size();
      prompter.onMessage = [&] {
        if (prompter.messages().size() >= messagesBefore + messagesToWaitFor) loop.quit();
      };
      QTimer::singleShot(30s, &loop, [&] {
        ADD_FAILURE() << "the transfer neither ended nor said why";
        loop.quit();
      });
      transfer.show();
      QTest::mouseClick(transfer.findChild<QPushButton*>("ButtonDownload"), Qt::LeftButton);
      // Nothing to wait for when the button said why it started nothing, or
      // when it had nothing to start. (A question answered OK starts it.)
      const bool started = prompter.messages().size() == messagesBefore;
      if (transfer.isVisible() && started && expectStart) loop.exec();
      prompter.onMessage = nullptr;
      const int result = transfer.isVisible() ? int(QDialog::Rejected) : transfer.result();
      results.push_back(result);
      return result;
    });
  }

  static QString Texts(TDownloadDlg& d) {
    return d.findChild<QLabel*>("PartName")->text() + " " + d.findChild<QLabel*>("PartPercent")->text() + " " +
           d.findChild<QLabel*>("TotalPercent")->text();
  }

  QStringList SatelliteRows() {
    QStringList rows;
    auto* list = window->findChild<QTreeView*>("ListViewSat");
    for (int i = 0; i < RowCount(list); ++i) rows << RowText(list, i, 0);
    return rows;
  }

  testsupport::TempDir dir;
  std::string storeFile = dir.file("store.tcd");
  platform::ScriptedPrompter prompter;
  std::unique_ptr<TFForm> window = std::make_unique<TFForm>(prompter);
  std::vector<TDownloadDlg*> dialogs;
  std::vector<int> results;
  std::vector<QString> texts;  // part name and the two percentages after each progress report
  // The message boxes that end a dialog's run: a hang-up is told by the
  // library's serial error first, then by the dialog.
  size_t messagesToWaitFor = 1;
};

TEST_F(TransferDialogTest, ADownloadArrivesAtTheReceiverAsTheCommandLineSendsIt) {
  OpenStore();
  const std::string viaWindow = dir.file("window.tcd"), viaCli = dir.file("cli.tcd");
  auto rxsim = StartReceiver({"--save", viaWindow, "--once"});
  RunTransfers();
  window->Download();
  ASSERT_EQ(results, std::vector<int>{QDialog::Accepted});
  EXPECT_EQ(rxsim->nextLine(5s), "download finished");
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_FALSE(window->modified());

  // The progress texts follow the reports: parts in kind order, overall up.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Satellites 0% 0%");
  EXPECT_EQ(texts.back(), "Favorite Channels 100% 100%");
  QStringList parts;
  for (const QString& t : texts)
    if (const QString part = t.section(' ', 0, -3); parts.isEmpty() || parts.back() != part) parts << part;
  EXPECT_EQ(parts, (QStringList{"Satellites", "Transponders", "Channels", "Favorite Groups", "Favorite Channels"}));

  auto second = StartReceiver({"--save", viaCli, "--once"});
  const auto cli = testsupport::runCommand(testsupport::binDir() + "/sattune-cli download " + storeFile +
                                           " --port 1 --timeout 2 2>&1");
  ASSERT_EQ(cli.exitCode, 0) << cli.out;
  ASSERT_EQ(second->nextLine(5s), "download finished");
  EXPECT_EQ(testsupport::readBytes(viaWindow), testsupport::readBytes(viaCli));
}

// The user's way to a USB adapter: Config, "Device...", a path for Com2;
// the next transfer goes there with no COMn variable set, through the port
// map in the configuration folder.
TEST_F(TransferDialogTest, ADeviceChosenInConfigCarriesTheNextTransfer) {
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = oldConfig ? oldConfig : "";
  ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  ::unsetenv("COM2");
  OpenStore();
  testsupport::RxsimProcess rxsim("link", {"--save", dir.file("received.tcd"), "--once"});
  ASSERT_FALSE(rxsim.path().empty());

  // The dialog lists the adapters of a fake /sys; picking one takes its
  // stable name, and any path may be typed over it.
  testsupport::FakeSerialTree tree;
  tree.addUsb({"ttyUSB0", "ftdi_sio", "0403", "6001", "FT232R USB UART", "usb-FTDI_A1B2-if00-port0"});
  ::setenv(platform::kSysfsRootVariable, tree.sysfs().c_str(), 1);
  ::setenv(platform::kDevRootVariable, tree.dev().c_str(), 1);
  QStringList entries, listed;
  QString picked;
  window->setDialogRunner([&](QDialog& dialog) {
    dialog.show();
    if (dialog.objectName() == "PortDeviceDlg") {
      auto* devices = dialog.findChild<QListWidget*>("ListDevices");
      for (int i = 0; i < devices->count(); ++i) listed << devices->item(i)->text();
      devices->setCurrentRow(0);
      auto* path = dialog.findChild<QLineEdit*>("EditDevice");
      picked = path->text();
      path->setText(QString::fromStdString(rxsim.path()));
    } else {
      auto* ports = dialog.findChild<QComboBox*>("ComboComPort");
      ports->setCurrentIndex(1);
      QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonDevice"), Qt::LeftButton);
      for (int i = 0; i < ports->count(); ++i) entries << ports->itemText(i);
    }
    QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
    return dialog.result();
  });
  window->Config();
  ::unsetenv(platform::kSysfsRootVariable);
  ::unsetenv(platform::kDevRootVariable);
  const QString dev = QString::fromStdString(tree.dev());
  EXPECT_EQ(listed, QStringList({dev + "/ttyUSB0  FT232R USB UART  " + dev + "/serial/by-id/usb-FTDI_A1B2-if00-port0"}));
  EXPECT_EQ(picked, dev + "/serial/by-id/usb-FTDI_A1B2-if00-port0");
  EXPECT_EQ(window->portNumber(), 2);
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[1], "Com2  (" + QString::fromStdString(rxsim.path()) + ")");
  EXPECT_TRUE(entries[0].startsWith("Com1  (" + dev + "/ttyS0")) << entries[0].toStdString();
  const auto written = testsupport::readBytes(platform::portMapPath());
  EXPECT_EQ(std::string(written.begin(), written.end()), "COM2=" + rxsim.path() + "\n");

  RunTransfers();
  window->Download();
  EXPECT_EQ(results, std::vector<int>{QDialog::Accepted});
  EXPECT_EQ(rxsim.nextLine(5s), "download finished");
  EXPECT_TRUE(prompter.shown().empty());
  ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

TEST_F(TransferDialogTest, AnUploadReplacesTheStoreAndTheLists) {
  WriteStore(storeFile);
  auto rxsim = StartReceiver({"--load", storeFile, "--once"});
  RunTransfers();
  const std::vector<uint8_t> before = settings::TakeSnapshot(window->store());
  window->Upload();
  ASSERT_EQ(results, std::vector<int>{QDialog::Accepted});
  EXPECT_EQ(rxsim->nextLine(5s), "upload finished");  // the library's last Ack went out before the port closed
  EXPECT_TRUE(prompter.shown().empty());

  EXPECT_EQ(SatelliteRows(), (QStringList{"Astra 19.2E", "Hotbird 13E", "Eutelsat 7E"}));
  EXPECT_EQ(RowCount(window->findChild<QTreeView*>("ListViewChannel")), 12);
  // All, TV, Radio, a group per satellite and the user group.
  EXPECT_EQ(RowCount(window->findChild<QTreeView*>("ListViewGroups")), 7);
  // The store no longer matches any file: closing would ask.
  EXPECT_TRUE(window->modified());
  settings::TSatelliteStore receivers;
  ASSERT_TRUE(settings::LoadSettingsFile(receivers, storeFile).Complete());
  EXPECT_EQ(LinkBytes(window->store()), LinkBytes(receivers));
  EXPECT_EQ(texts.back(), "Favorite Channels 100% 100%");

  // One step, undone and redone like any command.
  auto* undo = window->findChild<QAction*>("MenuUndo");
  EXPECT_EQ(undo->text(), "&Undo Upload");
  const std::vector<uint8_t> uploaded = settings::TakeSnapshot(window->store());
  undo->trigger();
  EXPECT_EQ(settings::TakeSnapshot(window->store()), before);
  EXPECT_FALSE(window->modified());
  EXPECT_EQ(SatelliteRows(), QStringList());
  window->findChild<QAction*>("MenuRedo")->trigger();
  EXPECT_EQ(settings::TakeSnapshot(window->store()), uploaded);
  EXPECT_TRUE(window->modified());
  EXPECT_EQ(SatelliteRows(), (QStringList{"Astra 19.2E", "Hotbird 13E", "Eutelsat 7E"}));
}

TEST_F(TransferDialogTest, AnUploadFirstOffersToSaveUnsavedChanges) {
  OpenStore();
  auto rxsim = StartReceiver({"--load", storeFile, "--once"});  // twelve channels
  auto* channels = window->findChild<QTreeView*>("ListViewChannel");
  ChooseRow(channels, 0);
  prompter.queueAnswer(Answer::Ok);  // the deletion
  window->DeleteChannel();
  prompter.queueAnswer(Answer::Yes);  // "Do you want save?"
  RunTransfers();
  window->Upload();
  ASSERT_EQ(results, std::vector<int>{QDialog::Accepted});
  EXPECT_TRUE(prompter.scriptDone());
  settings::TSatelliteStore saved;
  ASSERT_TRUE(settings::LoadSettingsFile(saved, storeFile).Complete());
  EXPECT_EQ(saved.ChannelCount(), 11);
  EXPECT_EQ(window->store().ChannelCount(), 12);
}

// Cancel on the question before an upload stays: no transfer, the changes kept.
TEST_F(TransferDialogTest, AnUploadCancelledAtTheQuestionDoesNothing) {
  OpenStore();
  auto* channels = window->findChild<QTreeView*>("ListViewChannel");
  ChooseRow(channels, 0);
  prompter.queueAnswer(Answer::Ok);  // the deletion
  window->DeleteChannel();
  prompter.queueAnswer(Answer::Cancel);  // "Do you want save?"
  RunTransfers();
  window->Upload();
  EXPECT_TRUE(results.empty()) << "no transfer dialog";
  EXPECT_TRUE(prompter.scriptDone());
  EXPECT_TRUE(window->modified());
  EXPECT_EQ(window->store().ChannelCount(), 11);
}

// Cancel pressed from inside a report, and the main window closed while a
// transfer runs: the port closes with the dialog, without waiting for the
// transfer, and the next transfer works.
TEST_F(TransferDialogTest, ATransferEndedHalfwayLeavesTheLinkReadyForTheNext) {
  OpenStore();
  const std::string saved = dir.file("saved.tcd");
  const struct {
    const char* how;
    std::function<void(TFForm&, TDownloadDlg&)> end;
  } cases[] = {
      {"cancel", [](TFForm&, TDownloadDlg& d) { QTest::mouseClick(d.findChild<QPushButton*>("BtnCnacel"), Qt::LeftButton); }},
      {"close window", [](TFForm& w, TDownloadDlg& d) {
         w.close();
         d.reject();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    results.clear();
    auto rxsim = StartReceiver({"--save", saved, "--delay", "0.01"});
    int progress = 0;
    RunTransfers([&](TDownloadDlg& d, unsigned wParam) {
      if (wParam == LINKRA_REPORT_PROGRESS && ++progress == 5) c.end(*window, d);
    });
    window->Download();
    RunTransfers();
    window->Download();
    EXPECT_EQ(results, (std::vector<int>{QDialog::Rejected, QDialog::Accepted}));
    EXPECT_EQ(rxsim->nextLine(5s), "download finished");
    EXPECT_TRUE(prompter.shown().empty());
  }
}

// The library sends no finished report when a transfer fails: the dialog
// says so once the library is idle, stays open, and the store is unchanged.
TEST_F(TransferDialogTest, ASilentReceiverEndsWithAMessageAndAnUnchangedStore) {
  const struct {
    bool download;
    const char* message;
  } cases[] = {
      {true, "The download did not finish: the receiver did not answer in time or answered wrongly. Your settings "
             "were not changed."},
      {false, "The upload did not finish: the receiver did not answer in time or answered wrongly. Your settings "
              "were not changed."},
  };
  OpenStore();
  const std::vector<uint8_t> before = StoreBytes(window->store(), dir.file("before.tcd"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.download ? "download" : "upload");
    prompter = platform::ScriptedPrompter();
    auto rxsim = StartReceiver({"--load", storeFile, "--stop-after", "3"});
    RunTransfers();
    c.download ? window->Download() : window->Upload();
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(results, std::vector<int>{QDialog::Rejected});
    EXPECT_EQ(StoreBytes(window->store(), dir.file("after.tcd")), before);
    EXPECT_FALSE(window->modified());
    results.clear();
  }
}

// A receiver that loses a reply, ends one with a broken mark, answers later
// than the library waits (500 ms here) or hangs up: the transfer ends with
// the dialog's word on it (after the library's serial error for a hang-up),
// the store is as it was, and the next transfer, to a receiver that behaves,
// goes through.
TEST_F(TransferDialogTest, AFaultyReceiverEndsTheTransferAndTheNextOneWorks) {
  const struct {
    bool download;
    std::vector<std::string> fault;
  } cases[] = {
      {true, {"--drop-reply", "4"}},     // the second record's Ack
      {false, {"--corrupt-end", "3"}},   // the first record
      {true, {"--delay", "0.7"}},        // every reply, the echo's first
      {true, {"--hangup-after", "5"}},   // at the fourth record
      {false, {"--hangup-after", "4"}},  // at the Ack of the second record
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.download ? "download, " : "upload, ") + c.fault[0] + " " + c.fault[1]);
    prompter = platform::ScriptedPrompter();
    window = std::make_unique<TFForm>(prompter);
    dialogs.clear();
    results.clear();
    OpenStore();
    const std::vector<uint8_t> before = StoreBytes(window->store(), dir.file("before.tcd"));
    const bool hangUp = c.fault[0] == "--hangup-after";
    std::vector<std::string> args = {"--load", storeFile};
    args.insert(args.end(), c.fault.begin(), c.fault.end());
    auto faulty = StartReceiver(args);
    messagesToWaitFor = hangUp ? 2 : 1;
    RunTransfers();
    c.download ? window->Download() : window->Upload();
    messagesToWaitFor = 1;

    const std::string unfinished = std::string(c.download ? "The download" : "The upload") +
                                   " did not finish: the receiver did not answer in time or answered wrongly. Your "
                                   "settings were not changed.";
    ASSERT_EQ(prompter.messages().size(), hangUp ? 2u : 1u);
    EXPECT_EQ(prompter.messages().back(), unfinished);
    if (hangUp) {
      EXPECT_EQ(prompter.shown().front().caption, "Application Error");
      EXPECT_NE(prompter.shown().front().text.find("the far end hung up"), std::string::npos)
          << prompter.shown().front().text;
      EXPECT_EQ(faulty->nextLine(5s), "hung up");
    }
    EXPECT_EQ(results, std::vector<int>{QDialog::Rejected});
    EXPECT_EQ(StoreBytes(window->store(), dir.file("after.tcd")), before);
    EXPECT_FALSE(window->modified());

    auto good = StartReceiver({"--load", storeFile, "--once"});
    RunTransfers();
    c.download ? window->Download() : window->Upload();
    EXPECT_EQ(results, (std::vector<int>{QDialog::Rejected, QDialog::Accepted}));
    EXPECT_EQ(good->nextLine(5s), c.download ? "download finished" : "upload finished");
    EXPECT_EQ(prompter.messages().size(), hangUp ? 2u : 1u) << "the good transfer has nothing to say";
  }
}

// A receiver that goes away mid-transfer: the library's serial error comes
// from its own thread and is shown on the window's, titled as the library
// titles it; then the unfinished transfer is said.
TEST_F(TransferDialogTest, SerialErrorsOfTheLibraryAreShownInTheWindow) {
  OpenStore();
  auto rxsim = StartReceiver({"--delay", "0.01"});
  int progress = 0;
  RunTransfers([&](TDownloadDlg&, unsigned wParam) {
    if (wParam == LINKRA_REPORT_PROGRESS && ++progress == 3) rxsim.reset();
  });
  window->Download();
  ASSERT_FALSE(prompter.shown().empty());
  EXPECT_EQ(prompter.shown().front().caption, "Application Error");
  EXPECT_EQ(prompter.shown().front().kind, platform::MessageKind::Error);
  EXPECT_NE(prompter.shown().front().text.find("Port: 1"), std::string::npos) << prompter.shown().front().text;
}

// What the receiver announced but never sent would leave the store with a
// part of the settings: the store stays as it was.
TEST_F(TransferDialogTest, AnIncompleteUploadLeavesTheStoreAlone) {
  OpenStore();
  const std::vector<uint8_t> before = StoreBytes(window->store(), dir.file("before.tcd"));
  auto rxsim = StartReceiver({"--load", storeFile, "--announce-extra", "channels=2"});
  RunTransfers();
  window->Upload();
  EXPECT_EQ(prompter.messages(),
            std::vector<std::string>{"incomplete upload: 12 of 14 channels received. Your settings were not changed."});
  EXPECT_EQ(StoreBytes(window->store(), dir.file("after.tcd")), before);
  EXPECT_FALSE(window->modified());
}

// Two groups whose names become one in their 11-character records: storing
// stops at the second, the dialog stays open, and after Cancel the window
// still shows what the store now holds (its rows never name items the store
// has let go).
TEST_F(TransferDialogTest, AnUploadStoppedByARefusedGroupStillRefreshesTheLists) {
  WriteStore(storeFile);
  settings::TSatelliteStore receivers;
  ASSERT_TRUE(settings::LoadSettingsFile(receivers, storeFile).Complete());
  receivers.AddGroup("Evening News A", settings::GroupUser);
  receivers.AddGroup("Evening News B", settings::GroupUser);
  ASSERT_FALSE(settings::SaveSettingsFile(receivers, storeFile));
  auto rxsim = StartReceiver({"--load", storeFile, "--once"});
  RunTransfers();
  window->Upload();
  EXPECT_EQ(prompter.messages(), std::vector<std::string>{"a group name already exist"});
  EXPECT_EQ(results, std::vector<int>{QDialog::Rejected});
  EXPECT_EQ(SatelliteRows(), (QStringList{"Astra 19.2E", "Hotbird 13E", "Eutelsat 7E"}));
  auto* channels = window->findChild<QTreeView*>("ListViewChannel");
  ASSERT_EQ(RowCount(channels), 12);
  ChooseRow(channels, 5);
  EXPECT_TRUE(window->modified());
}

// Names that become one in their link records would make the receiver
// refuse the second and drop what follows: nothing is sent.
TEST_F(TransferDialogTest, NamesThatCollideInTheirRecordsAreRefusedBeforeSending) {
  OpenStore();
  window->store().AddSatellite("Hispasat 30W-5/30W-6");
  window->store().AddSatellite("Hispasat 30W-5/36W-1");
  auto rxsim = StartReceiver({});
  RunTransfers({}, false);
  window->Download();
  EXPECT_EQ(prompter.messages(),
            std::vector<std::string>{"satellites 'Hispasat 30W-5/30W-6' and 'Hispasat 30W-5/36W-1' are the same in "
                                     "their first 16 characters; rename one\nNothing was sent."});
  EXPECT_EQ(rxsim->nextLine(300ms), "");
}

// Names longer than their records would come back from the receiver
// shortened: the dialog lists them first, Cancel sends nothing, OK sends.
TEST_F(TransferDialogTest, NamesTheReceiverWouldShortenAreListedBeforeSending) {
  OpenStore();
  settings::TSatelliteItem* east = window->store().AddSatellite("Astra 19.2 East");
  window->store().AddGroup("Astra 19.2 East", settings::GroupSatellite);
  window->store().AddChannel("Das Erste HD S\xFC" "dwest", window->store().AddTransponder(east));
  const std::string question =
      "These names are longer than the receiver keeps them and arrive shortened:\n"
      "channel 'Das Erste HD S\u00FCdwest' arrives as 'Das Erste HD S\u00FCd'\n"
      "group 'Astra 19.2 East' arrives as 'Astra 19.2 '\n"
      "Download anyway?";
  const std::string received = dir.file("received.tcd");
  auto rxsim = StartReceiver({"--save", received});

  prompter.queueAnswer(Answer::Cancel);
  RunTransfers({}, false);
  window->Download();
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].what, platform::ScriptedPrompter::Shown::What::Question);
  EXPECT_EQ(prompter.shown()[0].text, question);
  EXPECT_EQ(rxsim->nextLine(300ms), "") << "nothing was sent";

  prompter.queueAnswer(Answer::Ok);
  RunTransfers();
  window->Download();
  EXPECT_EQ(results, (std::vector<int>{QDialog::Rejected, QDialog::Accepted}));
  EXPECT_EQ(rxsim->nextLine(5s), "download finished");
  EXPECT_EQ(prompter.shown().size(), 2u);
  EXPECT_TRUE(prompter.scriptDone());
}

TEST_F(TransferDialogTest, APortThatCannotBeOpenedIsSaidAndNothingStarts) {
  OpenStore();
  ::setenv("COM1", dir.file("missing-device").c_str(), 1);
  RunTransfers();
  window->Download();
  // The receiver's text first, then the device and the system's reason.
  EXPECT_EQ(prompter.messages(), std::vector<std::string>{"already open port\nCOM1 (" + dir.file("missing-device") +
                                                          "): No such file or directory"});
  EXPECT_EQ(fnStGetNavStat(), 0);

  // An empty store sends nothing and opens nothing.
  prompter = platform::ScriptedPrompter();
  window->New();
  auto rxsim = StartReceiver({});
  RunTransfers({}, false);
  window->Download();
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_EQ(rxsim->nextLine(300ms), "");
}

}  // namespace

namespace {

// The library's progress reports carry whole percents: the time left comes
// from the overall percentage still to go and its rate since the first
// report, and nothing is shown before a second and two percents have passed.
TEST(TransferDialogTimeLeft, TheOverallPercentageAndItsRateGiveTheTimeLeft) {
  struct Step {
    int overall;
    int atSeconds;
    const char* shown;
  };
  const Step steps[] = {
      {0, 0, ""}, {1, 1, ""}, {2, 1, "0:49 left"}, {10, 5, "0:45 left"}, {50, 30, "0:30 left"}, {100, 40, ""},
  };
  platform::ScriptedPrompter prompter;
  TDownloadDlg dialog(prompter);
  const auto start = std::chrono::steady_clock::now();
  auto now = start;
  dialog.SetClock([&now] { return now; });
  auto* label = dialog.findChild<QLabel*>("LabelTimeLeft");
  ASSERT_NE(label, nullptr);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.overall);
    now = start + std::chrono::seconds(step.atSeconds);
    dialog.WMTransfer(LINKRA_REPORT_PROGRESS, intptr_t(uintptr_t(step.overall) << 16 | uintptr_t(step.overall)));
    EXPECT_EQ(label->text().toStdString(), step.shown);
  }
}

}  // namespace
