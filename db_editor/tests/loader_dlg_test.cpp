// The firmware loader window driven like a user against the simulated boot
// loader on a pseudo-terminal (reached as COM3): downloads and uploads
// through the buttons and from the editor, the receiver's error codes, the
// stored port, the file kinds, and closing in the middle of a transfer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "db_editor/dabra_app.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/loader_dlg.h"
#include "db_editor/loader_widgets.h"
#include "db_editor/undo_history.h"
#include "db_engine/database_lists.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"
#include "gui_common/test_support/window_test_support.h"
#include "loader/test_support/loader_fixture.h"
#include "platform/port_map.h"
#include "platform/scripted_prompter.h"

namespace {

using dabra::CLoaderDlg;
using loader::test::SimProcess;
using Mode = CLoaderDlg::Mode;
using Shown = platform::ScriptedPrompter::Shown;

constexpr const char* kDownloadFilter =
    "Download File (*.bin;*.sdx)|*.bin;*.sdx|SatCoDx Files (*.sdx)|*.sdx|All File (*.*)|*.*||";

// A software file whose first 16 bytes, descrambled, read `model`.
std::vector<uint8_t> softwareFile(size_t size, const std::string& model) {
  auto content = loader::test::patternBytes(size, 5);
  for (size_t i = 0; i < 16; ++i)
    content[i] = (i < model.size() ? uint8_t(model[i]) : 0) ^ loader::CLoaderLink::kModelKey[i];
  return content;
}

class LoaderDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { profile.writeString("Dabra", "Com Port", "COM3"); }

  void TearDown() override {
    if (HasFailure() && sim) {
      for (const auto& line : sim->lines()) std::printf("rxsim: %s\n", line.c_str());
      std::printf("statuses: %s\n", qPrintable(statuses.join(" | ")));
    }
    delete dialog.data();
    sim.reset();
  }

  // Starts the simulator and points COM3 at it.
  void startSim(std::vector<std::string> args, bool once = true) {
    sim = std::make_unique<SimProcess>(args, dir.file("sim.log"), once);
    const std::string path = sim->terminalPath();
    ASSERT_FALSE(path.empty()) << "rxsim did not start";
    ::setenv("COM3", path.c_str(), 1);
  }

  void watch(CLoaderDlg* window) {
    dialog = window;
    statuses.clear();
    QObject::connect(window, &CLoaderDlg::statusShown, [this](const QString& text) { statuses << text; });
  }

  // The window on its own, as `dabra --loader` opens it.
  CLoaderDlg* openWindow(Mode mode = Mode::Download, const std::string& path = "") {
    auto* window = new CLoaderDlg(profile, prompter);
    watch(window);
    window->show();
    window->Open(mode, path);
    return window;
  }

  static std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

  std::string waitForMessage() { return guicommon::testing::WaitForMessage(prompter); }

  void press(const char* button) {
    auto* widget = dialog->findChild<QPushButton*>(button);
    ASSERT_NE(widget, nullptr) << button;
    QTest::mouseClick(widget, Qt::LeftButton);
  }

  std::string write(const std::string& name, const std::vector<uint8_t>& content) {
    const std::string path = dir.file(name);
    testsupport::writeBytes(path, content);
    return path;
  }

  testsupport::TempDir dir;
  platform::MemoryProfile profile;
  platform::ScriptedPrompter prompter;
  std::unique_ptr<SimProcess> sim;
  QPointer<CLoaderDlg> dialog;
  QStringList statuses;
};

TEST_F(LoaderDlgTest, SoftwareDownloadFromTheDownloadButton) {
  startSim({"--store", dir.file("received.bin")});
  openWindow();
  EXPECT_EQ(dialog->windowTitle(), "SoftWare Downloader V0.95");
  EXPECT_EQ(dialog->fileName(), "No File Selected");

  const auto content = softwareFile(128 * 512 + 464, "RX-4000 MODEL A");
  prompter.queueFile(write("software.bin", content));
  QSignalSpy progress(dialog.data(), &CLoaderDlg::progressShown);
  press("DownloadButton");
  ASSERT_EQ(waitForMessage(), "Done");

  EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), content);
  EXPECT_EQ(statuses, QStringList({" Ready", "software.bin", "Turn on the STB", "Communicating with IRD",
                                   "Transferring Data", "Done"}));
  EXPECT_EQ(dialog->fileName().toStdString(), dir.file("software.bin"));
  EXPECT_EQ(dialog->progress(), 100);
  EXPECT_GT(progress.count(), 129) << "one step per block and the receiver's own";
  EXPECT_EQ(prompter.shown().back().caption, "SoftWare Downloader V0.95");
  const Shown& choice = prompter.shown().front();
  EXPECT_EQ(choice.what, Shown::What::OpenFile);
  EXPECT_EQ(choice.caption, kDownloadFilter);

  // The next choice starts in the folder of the software just loaded.
  EXPECT_EQ(profile.getString("Dabra", "Folder", ""), dir.path());
  prompter.queueFile(std::nullopt);
  press("DownloadButton");
  EXPECT_EQ(prompter.shown().back().text, dir.path());
}

// The editor hands over its document: downloaded as it is, or the file the
// receiver's image is uploaded into. There is one loader window at a time.
TEST_F(LoaderDlgTest, TheEditorHandsOverItsDocumentPath) {
  vrx::resetEngineState();
  dabra::CDabraApp editor(profile, prompter);
  std::ostringstream errors;
  ASSERT_TRUE(editor.InitInstance(QString::fromStdString(dir.file("dabra")), {}, errors));
  auto& frame = *editor.frame();

  const auto image = loader::test::patternBytes(262144, 3);
  const std::string database = write("database.bin", image);
  startSim({"--store", dir.file("received.bin")});
  watch(frame.OpenLoaderWindow(dabra::LoaderDirection::Download, database));
  EXPECT_EQ(dialog->status().toStdString(), "Turn on the STB");
  EXPECT_EQ(dialog->fileName().toStdString(), database);
  ASSERT_EQ(waitForMessage(), "Done");
  EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), image);
  EXPECT_EQ(sim->linesStartingWith("start ")[0].rfind("start download kind 80 total 262144 offset 0x190000", 0), 0u);

  EXPECT_EQ(frame.OpenLoaderWindow(dabra::LoaderDirection::Upload, dir.file("other.bin")), dialog.data())
      << "the open window is brought forward as it is";
  EXPECT_EQ(dialog->fileName().toStdString(), database);
  QTest::mouseClick(dialog->findChild<QPushButton*>("ExitButton"), Qt::LeftButton);
  EXPECT_EQ(frame.LoaderWindow(), nullptr);

  const auto receiverImage = loader::test::patternBytes(262144, 9);
  write("receiver.img", receiverImage);
  startSim({"--image", dir.file("receiver.img")});
  watch(frame.OpenLoaderWindow(dabra::LoaderDirection::Upload, database));
  EXPECT_EQ(dialog->status().toStdString(), "Turn on the STB");
  ASSERT_EQ(waitForMessage(), "Done");
  EXPECT_EQ(testsupport::readBytes(database), receiverImage);
  EXPECT_EQ(dialog->progress(), 100);
  // The Tool menu's Download opens it as well, offering to save the changed
  // new document first; without a file the window waits for one.
  QTest::mouseClick(dialog->findChild<QPushButton*>("ExitButton"), Qt::LeftButton);
  ASSERT_EQ(frame.LoaderWindow(), nullptr);
  prompter.queueAnswer(platform::Answer::No);
  frame.OnDownload();
  ASSERT_NE(frame.LoaderWindow(), nullptr);
  EXPECT_EQ(frame.LoaderWindow()->fileName(), "No File Selected");
  EXPECT_EQ(prompter.shown().back().what, Shown::What::Question);
}

// The receiver's database uploaded into the document's own file: an
// unchanged document then shows the file as it now is (what the window
// shows and what Save writes stay the file's); a changed one stays on
// screen, still marked as differing from its file, even once undone to
// what the file held before.
TEST_F(LoaderDlgTest, AnUploadIntoTheDocumentsFileShowsItUnlessTheDocumentChanged) {
  const auto writeDatabase = [this](const std::string& name, const char* channel) {
    vrx::resetEngineState();
    dabra::CDabraDoc document;
    document.OnNewDocument();
    vrx::VRX_AddChannel(0, 0, channel, 100, 101, 100, 1, 7, 0, 0, "", 1);
    EXPECT_TRUE(document.OnSaveDocument(dir.file(name)));
    return dir.file(name);
  };
  const auto firstTvRow = [] {
    const auto rows = vrx::dblists::rows(vrx::dblists::ListKind::Tv);
    return rows.empty() ? std::string() : rows.front().text;
  };
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed document" : "unchanged document");
    writeDatabase("receiver.img", "Receiver One");
    const std::string database = writeDatabase("database.bin", "Mine");
    vrx::resetEngineState();
    dabra::CDabraApp editor(profile, prompter);
    std::ostringstream errors;
    ASSERT_TRUE(editor.InitInstance(QString::fromStdString(dir.file("dabra")),
                                    {QString::fromStdString(database)}, errors));
    auto& frame = *editor.frame();
    if (changed) {
      frame.history().Perform("Add Channel",
                              [] { vrx::VRX_AddChannel(0, 0, "Added", 200, 201, 200, 1, 8, 0, 0, "", 1); });
      ASSERT_TRUE(editor.document().IsModified());
    }

    startSim({"--image", dir.file("receiver.img")});
    watch(frame.OpenLoaderWindow(dabra::LoaderDirection::Upload, database));
    ASSERT_EQ(waitForMessage(), "Done");
    EXPECT_EQ(testsupport::readBytes(database), testsupport::readBytes(dir.file("receiver.img")));
    EXPECT_NE(firstTvRow().find(changed ? "Mine" : "Receiver One"), std::string::npos) << firstTvRow();
    EXPECT_EQ(editor.document().IsModified(), changed);
    EXPECT_EQ(editor.document().GetPathName(), database);
    if (changed) {
      // Undone to the state last saved: that is no longer the file's.
      frame.OnEditUndo();
      EXPECT_TRUE(editor.document().IsModified());
    }
    QTest::mouseClick(dialog->findChild<QPushButton*>("ExitButton"), Qt::LeftButton);
    if (changed) prompter.queueAnswer(platform::Answer::No);  // closing the editor asks
  }
}

TEST_F(LoaderDlgTest, ReceiverErrorCodesShowTheirMessageAndEndTheTransfer) {
  struct Case {
    int code;
    const char* message;
  };
  const Case cases[] = {{42, "Check Sum Error 2"}, {96, "Communication Error"}, {112, "Different Model"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    startSim({"--fail", std::to_string(c.code), "--fail-after", "2"});
    openWindow();
    prompter.queueFile(write("software.bin", softwareFile(65536, "ERR")));
    press("DownloadButton");
    ASSERT_EQ(waitForMessage(), c.message);
    EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Error);
    EXPECT_FALSE(dialog->controller()->downloadFileOpen());
    EXPECT_EQ(dialog->controller()->link().baudRate(), 9600u);
    delete dialog.data();
  }
}

TEST_F(LoaderDlgTest, StoredPortSelectsTheListEntryAndAChoiceIsStored) {
  struct Case {
    const char* stored;
    int entry;  // -1: nothing selected
    const char* status;
  };
  const Case cases[] = {
      {"COM 3", 2, " Ready"},
      {"COM9", 0, " Ready"},  // anything unknown is COM1
      {"COM7", -1, " Not Connected"},
  };
  startSim({});
  ::setenv("COM1", sim->terminalPath().c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    profile.writeString("Dabra", "Com Port", c.stored);
    const size_t messages = prompter.messages().size();
    openWindow();
    EXPECT_EQ(dialog->findChild<QComboBox*>("PortList")->currentIndex(), c.entry);
    EXPECT_EQ(dialog->findChild<QComboBox*>("SpeedList")->currentText(), "115200");
    EXPECT_EQ(dialog->status().toStdString(), c.status);
    EXPECT_EQ(prompter.messages().size() - messages, c.entry < 0 ? 1u : 0u);
    if (c.entry < 0) {
      EXPECT_EQ(prompter.messages().back(), "Port Open Error\nCOM0: No such device");
    }
    delete dialog.data();
  }
  ::unsetenv("COM1");

  // Choosing COM3 in the list opens it and stores it.
  QComboBox* ports = dialog.isNull() ? openWindow()->findChild<QComboBox*>("PortList") : nullptr;
  ASSERT_NE(ports, nullptr);
  ports->setCurrentIndex(2);
  emit ports->activated(2);
  EXPECT_EQ(dialog->status().toStdString(), " Ready");
  EXPECT_EQ(profile.getString("Dabra", "Com Port", ""), "COM 3");
  EXPECT_EQ(dialog->controller()->link().devicePath(), sim->terminalPath());
}

// "Device..." maps the chosen port to a device for every program, and the
// window opens it there at once: the transfer then needs no COMn variable.
TEST_F(LoaderDlgTest, ADeviceChosenInTheWindowCarriesTheTransfer) {
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = oldConfig ? oldConfig : "";
  ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  ::unsetenv("COM3");
  sim = std::make_unique<SimProcess>(std::vector<std::string>{"--store", dir.file("received.bin")}, dir.file("sim.log"));
  const std::string path = sim->terminalPath();
  ASSERT_FALSE(path.empty()) << "rxsim did not start";

  openWindow();  // COM3 is still its built-in port here
  QString note;
  dialog->setDialogRunner([&](QDialog& device) {
    device.show();
    note = device.findChild<QLabel*>("LabelNote")->text();
    device.findChild<QLineEdit*>("EditDevice")->setText(QString::fromStdString(path));
    QTest::mouseClick(device.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
    return device.result();
  });
  // Empty unless this computer lacks /dev/ttyS2.
  const std::string problem = platform::portProblem(3);
  press("DeviceButton");
  EXPECT_EQ(note.toStdString(), problem);
  EXPECT_EQ(dialog->status().toStdString(), " Ready");
  EXPECT_EQ(dialog->controller()->link().devicePath(), path);
  EXPECT_EQ(dialog->findChild<QComboBox*>("PortList")->itemText(2).toStdString(), "COM3  (" + path + ")");
  EXPECT_EQ(platform::portDevice(3)->device, path);

  const auto content = softwareFile(128 * 512 + 464, "RX-4000 MODEL A");
  prompter.queueFile(write("software.bin", content));
  press("DownloadButton");
  ASSERT_EQ(waitForMessage(), "Done");
  EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), content);
  ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

// Verify is off until chosen and then stays chosen for the next window; a
// block the receiver stored wrongly shows as a failed transfer with its
// offset, and the time left is shown while the blocks and the read-back go.
TEST_F(LoaderDlgTest, TheVerifyChoiceIsKeptAndAFailedVerifyIsShown) {
  startSim({"--corrupt-stored-block", "3"}, /*once=*/false);
  openWindow();
  auto* verify = dialog->findChild<QCheckBox*>("CheckVerify");
  ASSERT_NE(verify, nullptr);
  EXPECT_FALSE(verify->isChecked());
  QTest::mouseClick(verify, Qt::LeftButton);
  EXPECT_EQ(profile.getInt("Dabra", "Verify", 0), 1);
  delete dialog.data();
  openWindow();
  verify = dialog->findChild<QCheckBox*>("CheckVerify");
  EXPECT_TRUE(verify->isChecked());

  // Each look at the clock is a fifth of a second later: the rate is
  // measurable within a few blocks.
  auto now = std::chrono::steady_clock::now();
  dialog->controller()->SetClock([&now] { return now += std::chrono::milliseconds(200); });
  QStringList timesLeft;
  QObject::connect(dialog.data(), &CLoaderDlg::timeLeftShown, [&](const QString& text) { timesLeft << text; });
  prompter.queueFile(write("image.bin", loader::test::patternBytes(262144, 17)));
  press("DownloadButton");
  ASSERT_EQ(waitForMessage(), "verify failed at offset 0x0700 (file offset)");
  EXPECT_EQ(dialog->status().toStdString(), "Verify Failed");
  EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Error);
  EXPECT_TRUE(statuses.contains("Verifying"));
  EXPECT_EQ(dialog->findChild<QLabel*>("LabelTimeLeft")->text(), "");
  const QRegularExpression estimate("^\\d+:\\d\\d left$");
  EXPECT_GE(timesLeft.filter(estimate).size(), 2) << qPrintable(timesLeft.join(" | "));
  delete dialog.data();  // before the clock it reads goes
}

// The kind of a file is judged by its name (".sdx" in lower case only) and
// then by its size.
TEST_F(LoaderDlgTest, FileKindsDecideWhatTheDownloadButtonDoes) {
  struct Case {
    const char* name;
    size_t size;           // 0: no such file
    const char* messages;  // the message boxes shown, "" for none
    const char* status;    // nullptr: whatever the receiver's replies leave
  };
  const Case cases[] = {
      {"list.SDX", 2000, "Invalid File", "Invalid File"},
      {"short.bin", 65535, "Invalid File", "Invalid File"},
      {"image.bin", 262145, "Invalid File", "Invalid File"},
      {"image.bin", 262144, "", "Turn on the STB"},
      {"software.bin", 1 << 20, "", "Turn on the STB"},
      {"missing.bin", 0, "File Open Error|Invalid File", "Invalid File"},
      {"list.sdx", 2000, "Done", nullptr},  // sent as it is, without a handshake
  };
  startSim({});
  openWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.size));
    const std::string path = c.size ? write(c.name, loader::test::patternBytes(c.size)) : dir.file(c.name);
    const size_t before = prompter.messages().size();
    prompter.queueFile(path);
    press("DownloadButton");
    if (std::string(c.messages) == "Done") {
      EXPECT_EQ(waitForMessage(), "Done");
    }
    const auto all = prompter.messages();
    QStringList shown;
    for (size_t i = before; i < all.size(); ++i) shown << QString::fromStdString(firstLine(all[i]));
    EXPECT_EQ(shown.join('|').toStdString(), c.messages);
    if (c.status) {
      EXPECT_EQ(dialog->status().toStdString(), c.status);
    }
  }
}

TEST_F(LoaderDlgTest, ClosingInTheMiddleOfATransferReleasesThePort) {
  startSim({"--silent-after", "20"});
  openWindow();
  prompter.queueFile(write("software.bin", softwareFile(1 << 20, "CLOSE")));
  press("DownloadButton");
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->controller()->remaining() < (1u << 20) - 10 * 512; }, 30000));

  press("ExitButton");
  // Nothing has run since: the port is free all the same.
  ASSERT_FALSE(dialog.isNull());
  EXPECT_TRUE(dialog->isClosed());
  QPointer<CLoaderDlg> closed = dialog;
  openWindow();
  EXPECT_EQ(dialog->status().toStdString(), " Ready");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull()) << "the closed window deletes itself";
}

// A receiver that hangs up (switched off, cable pulled) at the start or in
// the middle of a download or an upload, or whose line damages a block: the
// window says how the transfer ended and its buttons work again, an upload's
// target keeps its old content, and the next transfer goes through.
TEST_F(LoaderDlgTest, AFaultyReceiverEndsTheTransferAndTheNextOneWorks) {
  struct Case {
    const char* button;
    std::vector<std::string> fault;
    const char* message;  // its first line
    const char* status;   // after the message
    const char* simLine;  // how the simulator tells of the fault
  };
  const Case cases[] = {
      {"DownloadButton", {"--hangup-after", "0"}, "Receiver Hung Up", " Not Connected", "hung up"},
      {"DownloadButton", {"--hangup-after", "3"}, "Receiver Hung Up", " Not Connected", "hung up"},
      {"UploadButton", {"--hangup-after", "5"}, "Receiver Hung Up", " Not Connected", "hung up"},
      {"DownloadButton", {"--silent-after", "20"}, "The receiver stopped answering", " Ready", "silent"},
      {"UploadButton", {"--silent-after", "5"}, "The receiver stopped answering", " Ready", "silent"},
      {"DownloadButton", {"--done-early", "3"}, "Receiver Ended Early", "Receiver Ended Early",
       "done early after 3"},
      {"UploadButton", {"--done-early", "0"}, "Receiver Ended Early", "Receiver Ended Early",
       "done early after 0"},
      {"DownloadButton", {"--corrupt-block", "2"}, "Done", "Done", "bad sum in block 2"},  // sent again
  };
  const auto content = softwareFile(65536, "FAULTY");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault[0] + " " + c.fault[1]);
    const std::string target = write("fetched.bin", {'o', 'l', 'd'});
    std::filesystem::remove(dir.file("received.bin"));
    std::vector<std::string> args = {"--store", dir.file("received.bin")};
    args.insert(args.end(), c.fault.begin(), c.fault.end());
    startSim(args);
    openWindow();
    // A quiet receiver is given a second here rather than five.
    dialog->controller()->SetSilenceLimit(std::chrono::seconds(1));
    const bool upload = std::string(c.button) == "UploadButton";
    prompter.queueFile(upload ? target : write("software.bin", content));
    press(c.button);
    ASSERT_EQ(firstLine(waitForMessage()), c.message);
    EXPECT_EQ(dialog->status().toStdString(), c.status);
    EXPECT_FALSE(dialog->controller()->downloadFileOpen());
    EXPECT_FALSE(dialog->controller()->uploadFileOpen());
    EXPECT_EQ(testsupport::readBytes(target), std::vector<uint8_t>({'o', 'l', 'd'}));
    EXPECT_EQ(sim->linesStartingWith(c.simLine).size(), 1u);
    if (std::string(c.message) == "Done") {
      EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), content);
      EXPECT_EQ(dialog->progress(), 100);
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir.file("received.bin")));
      EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Error);
      EXPECT_EQ(dialog->progress(), 0);
    }

    // The next receiver is on a new line: chosen in the list as a user would.
    std::filesystem::remove(dir.file("received.bin"));
    startSim({"--store", dir.file("received.bin")});
    auto* ports = dialog->findChild<QComboBox*>("PortList");
    ports->setCurrentIndex(2);
    emit ports->activated(2);
    EXPECT_EQ(dialog->status().toStdString(), " Ready");
    prompter.queueFile(write("software.bin", content));
    press("DownloadButton");
    ASSERT_EQ(waitForMessage(), "Done");
    EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), content);
    delete dialog.data();
  }
}

// After every end the status line, the file name field and the bar say
// what happened, whatever the transfer before left there; a refused file's
// message says why.
TEST_F(LoaderDlgTest, EachEndLeavesTheWindowSayingHowItEnded) {
  startSim({});
  openWindow();
  prompter.queueFile(write("software.bin", softwareFile(65536, "ENDS")));
  press("DownloadButton");
  ASSERT_EQ(waitForMessage(), "Done");
  EXPECT_EQ(dialog->status(), "Done");
  EXPECT_EQ(dialog->progress(), 100);

  const std::string odd = write("odd.bin", loader::test::patternBytes(262145));
  prompter.queueFile(odd);
  press("DownloadButton");
  EXPECT_EQ(prompter.messages().back(), "Invalid File\n" + odd +
                                            ": 262145 bytes; a database image has 262144 bytes (or a multiple of "
                                            "1024 from 197632 to 392192)");
  EXPECT_EQ(dialog->status(), "Invalid File");
  EXPECT_EQ(dialog->fileName().toStdString(), odd);
  EXPECT_EQ(dialog->progress(), 0);

  startSim({"--fail", "112", "--fail-after", "100"});
  auto* ports = dialog->findChild<QComboBox*>("PortList");
  emit ports->activated(2);
  prompter.queueFile(write("other.bin", softwareFile(65536, "ENDS")));
  QSignalSpy progress(dialog.data(), &CLoaderDlg::progressShown);
  press("DownloadButton");
  ASSERT_EQ(waitForMessage(), "Different Model");
  EXPECT_EQ(dialog->status(), "Different Model");
  EXPECT_EQ(dialog->fileName().toStdString(), dir.file("other.bin"));
  EXPECT_EQ(dialog->progress(), 0);
  EXPECT_GT(progress.size(), 100) << "blocks went out before the receiver refused them";
}

// A port that cannot be opened: the message names the port as chosen, the
// device it stands for and the system's reason.
TEST_F(LoaderDlgTest, APortThatCannotBeOpenedSaysWhichDeviceAndWhy) {
  ::setenv("COM3", dir.file("missing-tty").c_str(), 1);
  openWindow();
  EXPECT_EQ(dialog->status(), " Not Connected");
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.messages()[0], "Port Open Error\nCOM3 (" + dir.file("missing-tty") + "): No such file or directory");
}

TEST_F(LoaderDlgTest, WindowMovesWhenDraggedByItsClientArea) {
  openWindow();
  dialog->move(100, 100);
  const QPoint start = dialog->pos();
  const QPoint inside(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, inside, dialog->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(dialog.data(), &press);
  const QPoint to = inside + QPoint(30, 20);
  QMouseEvent move(QEvent::MouseMove, to, dialog->mapToGlobal(inside) + QPoint(30, 20), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(dialog.data(), &move);
  EXPECT_EQ(dialog->pos(), start + QPoint(30, 20));
}

TEST_F(LoaderDlgTest, LongPathIsShortenedWithAnEllipsisAndBarFollowsTheValue) {
  openWindow();
  const QString path = "/" + QString("very-long-folder-name/").repeated(20) + "software.bin";
  dialog->setFileName(path.toStdString());
  auto* field = dialog->findChild<dabra::LoaderFileNameField*>("FileName");
  EXPECT_EQ(dialog->fileName(), path);
  EXPECT_TRUE(field->shownText().endsWith(QChar(0x2026))) << field->shownText().toStdString();
  EXPECT_LE(field->fontMetrics().horizontalAdvance(field->shownText()), field->width());

  auto* bar = dialog->findChild<dabra::LoaderProgressBar*>("Progress");
  dialog->setProgress(25);
  EXPECT_EQ(bar->barWidth(), bar->width() / 4);
  dialog->setProgress(150);
  EXPECT_EQ(bar->value(), 100);
}

}  // namespace
