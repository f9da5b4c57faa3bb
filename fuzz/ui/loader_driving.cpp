#include "fuzz/ui/loader_driving.h"

#include <QComboBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/test_support/rxsim_process.h"
#include "db_editor/loader_dlg.h"
#include "db_editor/main_frame.h"
#include "loader/loader_controller.h"
#include "loader/transfer_outcome.h"

namespace uidriver {

namespace {

namespace fs = std::filesystem;
using dabra::CLoaderDlg;
using namespace std::chrono_literals;

// While the receiver is on the line a transfer of these images takes well
// under a second, a raw channel list some seconds: far past this, the window
// waits for nothing.
constexpr auto kTransferLimit = 30s;
// A quiet receiver ends the transfer after this instead of five seconds.
constexpr auto kSilenceLimit = 1s;
// How long the port's reader may take to notice the receiver's end.
constexpr auto kHangUpLimit = 3s;

constexpr size_t kImageSize = 262144;

// The texts the status line shows while a transfer is under way.
bool InProgress(const QString& status) {
  return status == "Turn on the STB" || status == "Communicating with IRD" || status == "Transferring Data";
}

// A file's bytes, nothing when it is not a readable regular file.
std::optional<std::vector<uint8_t>> Contents(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  return FilePool::read(path);
}

std::string SizeOf(const std::optional<std::vector<uint8_t>>& bytes) {
  return bytes ? std::to_string(bytes->size()) + " bytes" : "no file";
}

// The path an upload writes for a chosen name: one without an extension
// gets ".bin".
std::string UploadTarget(std::string path) {
  if (!fs::path(path).has_extension()) path += ".bin";
  return path;
}

std::vector<uint8_t> Pattern(size_t size, uint64_t seed) {
  Rng rng(seed);
  std::vector<uint8_t> out(size);
  for (auto& b : out) b = uint8_t(rng.next());
  return out;
}

bool Busy(const QPointer<CLoaderDlg>& dialog) {
  loader::CLoaderController* c = dialog ? dialog->controller() : nullptr;
  return c && (c->downloadFileOpen() || c->uploadFileOpen() || c->sendingList() || c->finished());
}

// Runs the event loop until `done` holds or `limit` passes; false then.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  if (done()) return true;
  QEventLoop loop;
  bool timedOut = false;
  QTimer tick;
  tick.setInterval(20);
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  tick.start();
  QTimer::singleShot(limit, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  loop.exec();
  return !timedOut || done();
}

void Choose(QComboBox* box, int entry) {
  if (!box || box->count() == 0) return;
  entry %= box->count();
  box->setCurrentIndex(entry);
  emit box->activated(entry);
}

}  // namespace

// What one action's transfer did, as the window told it.
struct LoaderDriving::Watch {
  std::set<std::string> doneUploads;
  std::set<std::string> doneDownloads;
  std::string cut;  // how the window was closed mid-transfer, "" when not
  // How the transfer ended, when the window was there to say it.
  std::optional<loader::TransferOutcome> outcome;
};

LoaderDriving::LoaderDriving(FilePool& pool, DriverPrompter& prompter) : pool_(pool), prompter_(prompter) {}

LoaderDriving::~LoaderDriving() = default;

void LoaderDriving::BuildPool(const std::vector<std::string>& databases, const std::vector<std::string>& lists) {
  // The receiver's side is kept beside the pool: the editor never writes
  // there, so the images it serves stay what they were.
  simFolder_ = pool_.folder() + "-rxsim";
  fs::remove_all(simFolder_);
  fs::create_directories(simFolder_);
  for (size_t i = 0; i < databases.size(); ++i) {
    const std::string copy = simFolder_ + "/served-" + std::to_string(i) + ".bin";
    fs::copy_file(databases[i], copy, fs::copy_options::overwrite_existing);
    served_.push_back(copy);
  }
  {
    const std::string pattern = simFolder_ + "/served-pattern.bin";
    const auto bytes = Pattern(kImageSize, 17);
    FilePool(simFolder_).write("served-pattern.bin", bytes);
    served_.push_back(pattern);
  }
  // Receiver software: its size alone makes it one.
  pool_.write("software.bin", Pattern(70000, 23));

  openChoices_ = databases;
  for (const char* name : {"software.bin", "software.bin", "truncated.bin", "one-short.bin", "longer.bin", "empty.bin",
                           "missing.bin", "cut.sdx", "stub.sdx", "locked/kept.bin"})
    openChoices_.push_back(pool_.path(name));
  // A whole channel list goes out paced, for seconds: offered now and then.
  if (!lists.empty()) openChoices_.push_back(lists.front());
  openChoices_.push_back(pool_.folder());
  for (const char* name : {"uploaded.bin", "uploaded.bin", "saved-a.bin", "channels.bin", "no-extension",
                           "locked/new.bin", "plainfile/x.bin", "no-such-folder/x.bin"})
    saveChoices_.push_back(pool_.path(name));
}

Action LoaderDriving::Next(Rng& rng) {
  static const std::vector<std::pair<std::string, int>> kinds = {
      {"download", 30}, {"upload", 25}, {"exit", 8}, {"close", 5}, {"escape", 4}, {"port", 12}, {"speed", 16}};
  int total = 0;
  for (const auto& k : kinds) total += k.second;
  int pick = rng.below(total);
  std::string what = kinds.front().first;
  for (const auto& k : kinds)
    if ((pick -= k.second) < 0) {
      what = k.first;
      break;
    }
  return Action{"loader"}.with("do", what).with("entry", rng.below(6));
}

// The receiver's faults: none most of the time, else one (now and then
// two) of the simulator's, at the start or somewhere in the transfer.
std::vector<std::string> LoaderDriving::Faults(Rng& rng) const {
  std::vector<std::string> args;
  if (rng.percent(50)) return args;
  const int count = rng.percent(15) ? 2 : 1;
  int first = -1;
  for (int i = 0; i < count; ++i) {
    const std::string at = std::to_string(rng.percent(70) ? rng.below(8) : rng.below(600));
    const int kind = std::min(rng.below(10), 7);
    if (kind == first) break;  // each option once
    first = kind;
    switch (kind) {
      case 0: {
        static const std::vector<std::string> codes = {"26", "42", "54", "51", "96", "65", "81", "112", "20", "77"};
        args.insert(args.end(), {"--fail", rng.pick(codes), "--fail-after", at});
        break;
      }
      case 1:
        args.insert(args.end(), {"--repeat-after", at});
        break;
      case 2:
        args.insert(args.end(), {"--corrupt-block", at});
        break;
      case 3:
        args.insert(args.end(), {"--silent-after", at});
        break;
      // Before its first answer only the line's end tells the window that
      // the receiver went: no quiet time is watched yet.
      case 4:
        args.insert(args.end(), {"--hangup-after", rng.percent(40) ? "0" : at});
        break;
      case 5:
        args.insert(args.end(), {"--restart-after", at});
        break;
      case 6:
        args.insert(args.end(), {"--settle", rng.percent(50) ? "0.2" : "1.5"});
        break;
      default:  // the more likely
        args.insert(args.end(), {"--done-early", at});
        break;
    }
  }
  return args;
}

void LoaderDriving::Clear() {
  problems_.clear();
  judged_.clear();
  uploaded_.clear();
  before_.clear();
}

// The receiver of an earlier action is gone: the user chooses the port again
// (the list's entry as it is), and a quiet receiver is given a second.
void LoaderDriving::Reconnect(CLoaderDlg& dialog, Rng& rng) {
  auto* ports = dialog.findChild<QComboBox*>("PortList");
  if (ports) Choose(ports, ports->currentIndex() < 0 ? rng.below(ports->count()) : ports->currentIndex());
  if (dialog.controller()) dialog.controller()->SetSilenceLimit(kSilenceLimit);
}

void LoaderDriving::Run(const Action& a, dabra::CMainFrame& frame, const std::string& documentPath,
                        const std::function<void()>& body) {
  Clear();
  Rng rng(uint64_t(a.num("seed")) ^ 0x10ade5eedull);
  // The files an upload may write, as they are before it: those the
  // window's dialog offers (a menu command's save dialogs are the editor's,
  // saving the document before a download).
  if (a.name == "loader")
    for (const std::string& choice : saveChoices_) before_[UploadTarget(choice)] = Contents(UploadTarget(choice));
  if (!documentPath.empty()) before_[documentPath] = Contents(documentPath);
  for (const auto& entry : before_) judged_.insert(entry.first);

  const std::string served = rng.pick(served_);
  const std::string store = simFolder_ + "/received.bin";
  std::error_code ec;
  fs::remove(store, ec);
  std::vector<std::string> args = {"--once", "--store", store, "--image", served};
  for (const std::string& fault : Faults(rng)) args.push_back(fault);
  std::string line;
  for (size_t i = 5; i < args.size(); ++i) line += " " + args[i];
  prompter_.notes().push_back("receiver serves " + fs::path(served).filename().string() +
                              (line.empty() ? "" : ", faults:" + line));
  sim_ = std::make_unique<testsupport::RxsimProcess>("bootloader", args, simFolder_ + "/sim.log");
  if (sim_->path().empty()) {
    problems_.push_back("loader-sim: the simulated receiver did not start (rxsim bootloader" + line + ")");
    sim_.reset();
    return;
  }
  // Whichever port the window opens reaches this receiver.
  for (int port = 1; port <= loader::CLoaderController::kPortEntries; ++port)
    ::setenv(("COM" + std::to_string(port)).c_str(), sim_->path().c_str(), 1);

  std::swap(prompter_.openChoices, openChoices_);
  std::swap(prompter_.saveChoices, saveChoices_);
  if (CLoaderDlg* open = frame.LoaderWindow()) Reconnect(*open, rng);
  body();
  std::swap(prompter_.openChoices, openChoices_);
  std::swap(prompter_.saveChoices, saveChoices_);

  Watch watch;
  QPointer<CLoaderDlg> dialog = frame.LoaderWindow();
  if (dialog) {
    if (dialog->controller()) dialog->controller()->SetSilenceLimit(kSilenceLimit);
    // Done is told once, as the transfer ends; what ended is the
    // controller's while the window is there.
    QObject::connect(dialog.data(), &CLoaderDlg::statusShown, dialog.data(), [dialog, &watch] {
      loader::CLoaderController* c = dialog ? dialog->controller() : nullptr;
      if (!c || !c->outcome() || c->outcome()->end != loader::TransferEnd::Done) return;
      (c->mode() == loader::CLoaderController::Mode::Upload ? watch.doneUploads : watch.doneDownloads)
          .insert(c->path());
    });
  }
  WaitForEnd(dialog, rng, watch);
  if (dialog) {
    prompter_.notes().push_back("loader status '" + dialog->status().toStdString() + "'" +
                                (watch.cut.empty() ? "" : ", closed mid-transfer by " + watch.cut));
    QObject::disconnect(dialog.data(), &CLoaderDlg::statusShown, dialog.data(), nullptr);
  }
  EndReceiver(dialog);
  // A receiver that hangs up in the middle is gone at once: the window says
  // so rather than waiting for it to answer again.
  if (watch.cut.empty() && watch.outcome && watch.outcome->end != loader::TransferEnd::HungUp) {
    const auto log = FilePool::read(simFolder_ + "/sim.log");
    const std::string text(log.begin(), log.end());
    if (text.find("\nhung up") != std::string::npos || text.rfind("hung up", 0) == 0)
      problems_.push_back("loader-hangup-missed: the receiver hung up but the window ended the transfer with '" +
                          loader::endHeadline(*watch.outcome) + "'");
  }

  // A download hands the receiver the file as it is.
  for (const std::string& path : watch.doneDownloads) {
    const auto sent = Contents(path);
    const loader::FileKind kind = loader::fileKindOf(path);
    const bool whole = kind == loader::FileKind::Software ||
                       (kind == loader::FileKind::Database && sent && sent->size() == kImageSize);
    if (whole && sent != Contents(store))
      problems_.push_back("download-differs: the download of " + path + " said Done but the receiver took " +
                          SizeOf(Contents(store)) + " other than the file's " + SizeOf(sent));
  }
  JudgeFiles(watch);
  const auto image = Contents(served);
  for (const std::string& path : watch.doneUploads)
    if (Contents(path) != image)
      problems_.push_back("upload-wrong-image: the upload into " + path + " said Done but the file holds " +
                          SizeOf(Contents(path)) + " other than the receiver's image");
}

// Waits for the transfer the action started to end, or closes the window
// in its middle as a user in a hurry does: after a number of the bar's steps
// drawn from the seed.
void LoaderDriving::WaitForEnd(QPointer<CLoaderDlg> dialog, Rng& rng, Watch& watch) {
  if (!Busy(dialog)) return;
  ++transfers_;
  int cutAfter = -1;
  std::string how;
  if (rng.percent(12)) {
    cutAfter = rng.percent(20) ? 0 : 1 + rng.below(300);
    static const std::vector<std::string> ways = {"exit", "close", "escape"};
    how = rng.pick(ways);
  }
  auto cut = [dialog, how, &watch] {
    if (!dialog || !Busy(dialog)) return;
    watch.cut = how;
    if (how == "exit") {
      if (auto* exit = dialog->findChild<QPushButton*>("ExitButton")) QTest::mouseClick(exit, Qt::LeftButton);
    } else if (how == "close") {
      dialog->close();
    } else {
      QTest::keyClick(dialog.data(), Qt::Key_Escape);
    }
  };
  int steps = 0;
  QObject context;
  if (cutAfter == 0) QTimer::singleShot(0, &context, cut);
  if (cutAfter > 0)
    QObject::connect(dialog.data(), &CLoaderDlg::progressShown, &context, [&] {
      if (++steps == cutAfter) QTimer::singleShot(0, &context, cut);
    });
  const bool ended = WaitFor([&] { return !Busy(dialog); }, kTransferLimit);
  if (!watch.cut.empty()) ++cutShort_;
  if (!ended)
    problems_.push_back("loader-hang: the transfer still runs " + std::to_string(kTransferLimit.count()) +
                        " s after it started, with the receiver on the line (status '" +
                        dialog->status().toStdString() + "')");
  else if (!watch.doneDownloads.empty() || !watch.doneUploads.empty())
    ++done_;
  else
    ++failed_;
  // The window says how the transfer ended, in the status line and the bar,
  // before the receiver goes.
  loader::CLoaderController* c = dialog ? dialog->controller() : nullptr;
  if (!ended || !c) return;
  watch.outcome = c->outcome();
  const std::string status = dialog->status().toStdString();
  if (!c->outcome())
    problems_.push_back("loader-silent-end: the transfer stopped without saying how (status '" + status + "')");
  else if (InProgress(dialog->status()))
    problems_.push_back("loader-status: the transfer ended (" + loader::endHeadline(*c->outcome()) +
                        ") but the status line still says '" + status + "'");
  else if (c->outcome()->end == loader::TransferEnd::Done && dialog->progress() != 100)
    problems_.push_back("loader-status: the transfer is done but the bar shows " + std::to_string(dialog->progress()) +
                        "%");
}

// Ends the action's receiver, and lets the window notice that the line is
// gone (its port reader reports it).
void LoaderDriving::EndReceiver(QPointer<CLoaderDlg> dialog) {
  if (!sim_) return;
  sim_.reset();
  auto noticed = [&] {
    loader::CLoaderController* c = dialog ? dialog->controller() : nullptr;
    return !c || !c->link().IsConnected();
  };
  if (!WaitFor(noticed, kHangUpLimit))
    problems_.push_back("loader-hangup-unnoticed: " + std::to_string(kHangUpLimit.count()) +
                        " s after the receiver went, the window still takes its port for connected");
}

// Every file an upload could have written: the receiver's image where an
// upload said Done, as it was everywhere else.
void LoaderDriving::JudgeFiles(const Watch& watch) {
  for (const auto& [path, old] : before_) {
    if (watch.doneUploads.count(path)) {
      uploaded_.insert(path);
      continue;
    }
    const auto now = Contents(path);
    if (now != old)
      problems_.push_back("upload-target-touched: " + path + " changed (" + SizeOf(old) + " before, " + SizeOf(now) +
                          " now) though no upload into it said Done");
  }
}

std::vector<std::string> LoaderDriving::Check(dabra::CMainFrame& frame) {
  std::vector<std::string> problems = problems_;
  QPointer<CLoaderDlg> dialog = frame.LoaderWindow();
  if (!dialog) return problems;
  const std::string status = dialog->status().toStdString();
  if (Busy(dialog))
    problems.push_back("loader-hang: the window still waits for a transfer with no receiver on the line (status '" +
                       status + "')");
  else if (InProgress(dialog->status()))
    problems.push_back("loader-status: nothing runs but the status line still says '" + status + "'");
  for (const char* name : {"DownloadButton", "UploadButton", "ExitButton", "PortList", "SpeedList"}) {
    auto* widget = dialog->findChild<QWidget*>(name);
    if (!widget || !widget->isEnabled()) {
      problems.push_back(std::string("loader-disabled: the loader window's ") + name +
                         " is not there to use with nothing running");
      break;
    }
  }
  return problems;
}

void LoaderDriving::Perform(const Action& a, dabra::CMainFrame& frame, const std::string& documentPath) {
  Clear();
  if (!frame.LoaderWindow()) return;
  const std::string what = a.get("do");
  const int entry = int(a.num("entry"));
  Run(a, frame, documentPath, [&] {
    QPointer<CLoaderDlg> dialog = frame.LoaderWindow();
    if (!dialog) return;
    auto press = [&](const char* name) {
      if (auto* button = dialog->findChild<QPushButton*>(name)) QTest::mouseClick(button, Qt::LeftButton);
    };
    if (what == "download")
      press("DownloadButton");
    else if (what == "upload")
      press("UploadButton");
    else if (what == "exit")
      press("ExitButton");
    else if (what == "close")
      dialog->close();
    else if (what == "escape")
      QTest::keyClick(dialog.data(), Qt::Key_Escape);
    else if (what == "port")
      Choose(dialog->findChild<QComboBox*>("PortList"), entry);
    else if (what == "speed")
      Choose(dialog->findChild<QComboBox*>("SpeedList"), entry);
  });
}

std::string LoaderDriving::Summary() const {
  std::ostringstream out;
  out << "transfers " << transfers_ << " (done " << done_ << ", failed " << failed_ << ", cut short " << cutShort_
      << ")";
  return out.str();
}

}  // namespace uidriver
