// The settings editor used at random: every menu, pop-up and toolbar
// command, clicks and multi-selections in its five lists,
// double clicks, keys, drags into and within the favourites list (with the
// edge scrolling), the dialogs filled and answered, the file commands with
// a pool of settings files (saved, damaged, cut short, of another kind, in
// folders that cannot be written), transfers to and from the simulated
// receiver with its faults (each against an rxsim of its own, stopped at
// random now and then), and closing.
//
// After every action: the lists show what the store holds, the modified
// mark tells the truth about the file, a save reads back to the same
// bytes, and no file changes that the driver did not ask to have written;
// after a transfer: it ended (with a message or by closing), an upload
// that ended well holds exactly the receiver's records, one that did not
// left the store alone, and a download changed nothing in the store and
// gave the receiver exactly the store's records.
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QEventLoop>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "common/test_support/rxsim_process.h"
#include "fuzz/ui/driver.h"
#include "fuzz/ui/file_pool.h"
#include "fuzz/ui/list_driving.h"
#include "gui_common/filter_box.h"
#include "gui_common/latin1_text.h"
#include "gui_common/manual_window.h"
#include "link/include/linkra.h"
#include "link/mapping/record_mapping.h"
#include "settings_editor/download_dialog.h"
#include "settings_editor/favourites_commands.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/tfform.h"
#include "settings_store/group_item.h"
#include "settings_store/settings_file.h"

namespace {

namespace fs = std::filesystem;
using uidriver::Action;
using uidriver::FilePool;
using uidriver::Rng;

// The commands the driver gives; the transfers are actions of their own,
// each with a receiver.
const std::vector<std::string> kCommands = {"MenuNew",
                                            "MenuOpen",
                                            "MenuSave",
                                            "MenuSaveAs",
                                            "MenuExportCsv",
                                            "MenuImportCsv",
                                            "MenuApplyOrder",
                                            "MenuExportPdf",
                                            "MenuPrintPreview",
                                            "MenuExit",
                                            "MenuUndo",
                                            "MenuRedo",
                                            "MenuCut",
                                            "MenuCopy",
                                            "MenuPaste",
                                            "MenuDetails",
                                            "MenuAddSatellite",
                                            "MenuDeleteSatellite",
                                            "MenuEditSatellite",
                                            "MenuAddTransponder",
                                            "MenuDeleteTransponder",
                                            "MenuEditTransponder",
                                            "MenuAddChannel",
                                            "MenuDeleteChannel",
                                            "MenuEditChannel",
                                            "MenuFindDuplicates",
                                            "MenuAddGroup",
                                            "MenuDeleteGroup",
                                            "MenuEditGroup",
                                            "MenuAddFavorites",
                                            "MenuDeleteFavorites",
                                            "MenuEditFavorites",
                                            "MenuConfig",
                                            "MenuAbout",
                                            "MenuManual",
                                            "PopupAddSatellite",
                                            "PopupDeleteSatellite",
                                            "PopupEditSatellite",
                                            "PopupAddTransponder",
                                            "PopupDeleteTransponder",
                                            "PopupEditTransponder",
                                            "PopupAddChannel",
                                            "PopupDeleteChannel",
                                            "PopupEditChannel",
                                            "PopupAddFavorites",
                                            "PopupAddGroup",
                                            "PopupDeleteGroup",
                                            "PopupEditGroup",
                                            "PopupDeleteFavorites",
                                            "PopupEditFavorites",
                                            "ToolButtonNew",
                                            "ToolButtonOpen",
                                            "ToolButtonSave"};

const std::vector<std::string> kLists = {"ListViewSat", "ListViewTP", "ListViewGroups", "ListViewChannel",
                                         "ListViewGroup"};

// A row whose text is the store's name read as UTF-8 rather than as the
// receiver's Latin-1 (the seam between widgets and store skipped).
std::string TextKey(const QString& shown, const std::string& stored) {
  return shown == QString::fromStdString(stored) ? "latin1-seam" : "list-text";
}

std::vector<uint8_t> StoreBytes(const settings::TSatelliteStore& store, const std::string& scratch) {
  if (settings::SaveSettingsFile(store, scratch)) return {};
  return FilePool::read(scratch);
}

// Where two stores' records first differ ("" when they do not): the kind
// and position of the record.
std::string FirstRecordDifference(const settings::TSatelliteStore& a, const settings::TSatelliteStore& b) {
  const linkra::LinkRecordArrays x = linkra::BuildLinkRecords(a), y = linkra::BuildLinkRecords(b);
  std::string where;
  auto compare = [&where](const char* kind, const auto& left, const auto& right) {
    if (!where.empty()) return;
    if (left.size() != right.size()) {
      where = std::string(kind) + ": " + std::to_string(left.size()) + " against " + std::to_string(right.size());
      return;
    }
    for (size_t i = 0; i < left.size(); ++i)
      if (std::memcmp(&left[i], &right[i], sizeof(left[i])) != 0) {
        where = std::string(kind) + " record " + std::to_string(i);
        const auto* l = reinterpret_cast<const uint8_t*>(&left[i]);
        const auto* r = reinterpret_cast<const uint8_t*>(&right[i]);
        char hex[8];
        where += ":";
        for (size_t k = 0; k < sizeof(left[i]); ++k) {
          std::snprintf(hex, sizeof hex, " %02X", l[k]);
          where += hex;
        }
        where += " against";
        for (size_t k = 0; k < sizeof(left[i]); ++k) {
          std::snprintf(hex, sizeof hex, " %02X", r[k]);
          where += hex;
        }
        return;
      }
  };
  compare("satellites", x.satellites, y.satellites);
  compare("transponders", x.transponders, y.transponders);
  compare("channels", x.channels, y.channels);
  compare("groups", x.groups, y.groups);
  compare("memberships", x.memberships, y.memberships);
  return where;
}

// The receiver's faults a transfer meets (rxsim link options); "none" most
// often, so that whole transfers run too.
const std::vector<std::string> kLinkFaults = {"none",          "none",       "none",   "none",     "--drop-reply",
                                              "--corrupt-end", "--noise",    "--delay", "--stop-after",
                                              "--hangup-after", "--announce-extra"};

// The ports the configuration dialog offers.
constexpr int kPorts = 4;
// How long the library waits for a reply here: short, so that a receiver
// that falls silent ends a transfer quickly.
constexpr int kReplyWaitMs = 300;
// A transfer that neither ends nor says why within this long is a hang.
constexpr std::chrono::seconds kTransferLimit{30};

class SattuneWindow : public uidriver::Window {
 public:
  explicit SattuneWindow(const uidriver::RunSetup& setup)
      : prompter_(*setup.prompter), pool_(setup.workDir + "/pool"), scratch_(setup.workDir + "/scratch.tcd") {
    fs::create_directories(pool_.folder());
    BuildPool();
    Start("");
    pool_.rebase();
  }
  ~SattuneWindow() override { window_.reset(); }

  Action next(Rng& rng) override {
    const std::string list = rng.pick(kLists);
    const int rows = Rows(list);
    auto row = [&] { return rng.percent(5) ? -1 : rng.below(std::max(1, rows)); };
    const int roll = rng.below(100);
    if (roll < 25) {
      static const std::vector<std::string> mods = {"none", "none", "ctrl", "shift"};
      return Action{"click"}.with("list", list).with("row", row()).with("mod", rng.pick(mods));
    }
    if (roll < 55) return Action{"command"}.with("name", rng.pick(kCommands));
    if (roll < 65) {
      static const std::vector<std::string> keys = {"Delete", "F2",       "Return", "Up",   "Down",
                                                    "PageUp", "PageDown", "Escape", "Home", "End"};
      return Action{"key"}.with("list", list).with("key", rng.pick(keys)).with("shift", rng.percent(20));
    }
    if (roll < 72) return Action{"dclick"}.with("list", list).with("row", row());
    if (roll < 90) {
      const bool fromChannels = rng.percent(60);
      const std::string source = fromChannels ? "ListViewChannel" : "ListViewGroup";
      return Action{"drag"}
          .with("from", source)
          .with("row", rng.below(std::max(1, Rows(source))))
          .with("count", 1 + (rng.percent(30) ? rng.below(5) : 0))
          .with("to-row", rng.percent(15) ? -1 : rng.below(std::max(1, Rows("ListViewGroup"))))
          .with("edge", rng.below(3))
          .with("ticks", rng.below(6));
    }
    if (roll < 95) return Action{"select-group"}.with("row", rng.below(std::max(1, Rows("ListViewGroups"))));
    if (roll < 96) {
      // A filter typed over the channel or favourites list (part of a name,
      // a number or nothing), or a click on a Details heading.
      if (rng.percent(30)) return Action{"sort"}.with("column", rng.below(12));
      const std::string target = rng.percent(60) ? "ListViewChannel" : "ListViewGroup";
      std::string text;
      const int pick = rng.below(4);
      if (pick == 1 && Rows(target) > 0) {
        const std::string shown = List(target)->model()->index(rng.below(Rows(target)), target == "ListViewChannel" ? 1 : 0)
                                      .data().toString().toStdString();
        text = shown.substr(target == "ListViewChannel" ? 0 : shown.find(' ') + 1, 1 + size_t(rng.below(4)));
      } else if (pick == 2) {
        text = std::to_string(rng.below(20000));
      } else if (pick == 3) {
        text = uidriver::RandomText(rng);
      }
      return Action{"filter"}.with("list", target).with("text", text);
    }
    if (roll < 98) {
      const std::string fault = rng.pick(kLinkFaults);
      static const std::vector<std::string> sources = {"sample", "empty-store", "shown"};
      return Action{"transfer"}
          .with("dir", rng.percent(50) ? "download" : "upload")
          .with("fault", fault)
          .with("n", 1 + rng.below(40))
          .with("source", rng.pick(sources))
          .with("stop-ms", rng.percent(20) ? rng.below(1500) : -1)
          .with("toolbar", rng.percent(30));
    }
    // The file by its place in the pool, so that a replay in another
    // folder names the same file.
    int file = -1;
    if (rng.percent(40)) file = rng.below(int(prompter_.openChoices.size()));
    return Action{"close"}.with("file", file);
  }

  void perform(const Action& a) override {
    dialogRng_ = Rng(uint64_t(a.num("seed")) ^ 0x5eedull);
    opened_ = false;
    // A window closed by the last action was checked as it closed (a save
    // on the way out is then read back); the user starts the program again
    // now, with the file named on the command line if any.
    if (!window_->isVisible()) {
      ++restarts_;
      opened_ = !pendingFile_.empty();
      Start(pendingFile_);
      pendingFile_.clear();
    }
    pathBefore_ = window_->fileName();
    mayWriteDocument_ = a.get("name") == "MenuSave" || a.get("name") == "ToolButtonSave";
    const std::string& name = a.name;
    if (name == "click" || name == "dclick") {
      QAbstractItemView* view = List(a.get("list"));
      const QPoint pos = uidriver::RowPoint(*view, int(a.num("row")));
      const std::string mod = a.get("mod");
      const Qt::KeyboardModifiers m = mod == "ctrl"    ? Qt::ControlModifier
                                      : mod == "shift" ? Qt::ShiftModifier
                                                       : Qt::NoModifier;
      // A press on a row may prepare a drag; the release ends it, and no
      // move follows, so no real drag (which would wait for the mouse) runs.
      if (name == "click")
        QTest::mouseClick(view->viewport(), Qt::LeftButton, m, pos);
      else
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, m, pos);
    } else if (name == "command") {
      QAction* action = window_->findChild<QAction*>(QString::fromStdString(a.get("name")));
      if (action && action->isEnabled()) action->trigger();
      if (a.get("name") == "MenuManual") CheckManual();
    } else if (name == "key") {
      QAbstractItemView* view = List(a.get("list"));
      view->setFocus();
      QTest::keyClick(view, Qt::Key(uidriver::KeyOf(a.get("key"))),
                      a.num("shift") ? Qt::ShiftModifier : Qt::NoModifier);
    } else if (name == "drag") {
      Drag(a);
    } else if (name == "filter") {
      const QString text = QString::fromStdString(a.get("text"));
      if (a.get("list") == "ListViewChannel") {
        window_->SetChannelFilter(text);
      } else if (auto* panel = window_->findChild<sattune::TFavouritesPanel*>("GroupBoxFavorites")) {
        panel->filterBox()->setText(text);
      }
    } else if (name == "sort") {
      if (window_->findChild<QAction*>("MenuDetails")->isChecked()) window_->SortChannels(int(a.num("column")));
    } else if (name == "select-group") {
      QAbstractItemView* groups = List("ListViewGroups");
      const int r = int(a.num("row"));
      if (r >= 0 && r < Rows("ListViewGroups")) groups->setCurrentIndex(groups->model()->index(r, 0));
    } else if (name == "transfer") {
      Transfer(a);
    } else if (name == "close") {
      window_->close();
      uidriver::Settle();
      const int index = int(a.num("file", -1));
      if (!window_->isVisible() && index >= 0 && index < int(prompter_.openChoices.size()))
        pendingFile_ = prompter_.openChoices[size_t(index)];
    }
    uidriver::Settle();
    for (const std::string& note : prompter_.notes())
      if (note.find("-> Ok") != std::string::npos || note.find("-> Yes") != std::string::npos)
        mayWriteDocument_ = true;
  }

  // Help > Manual shows the manual's one window on a page; it is closed
  // again, as a user does, so that the editor's window has the keyboard.
  void CheckManual() {
    guicommon::ManualWindow* manual = window_->manual().window();
    if (!manual || !manual->isVisible()) {
      manualProblems_.push_back("manual-missing: Help > Manual showed no manual window");
      return;
    }
    if (manual->PageHeading().isEmpty())
      manualProblems_.push_back("manual-page: the manual shows no page (" + manual->windowTitle().toStdString() + ")");
    prompter_.notes().push_back("manual " + manual->windowTitle().toStdString());
    manual->close();
  }

  std::vector<std::string> check() override {
    std::vector<std::string> problems = std::move(transferProblems_);
    transferProblems_.clear();
    problems.insert(problems.end(), manualProblems_.begin(), manualProblems_.end());
    manualProblems_.clear();
    const auto lists = CheckLists();
    problems.insert(problems.end(), lists.begin(), lists.end());
    const auto file = CheckFile();
    problems.insert(problems.end(), file.begin(), file.end());
    if (QApplication::overrideCursor()) problems.push_back("busy-left: the busy cursor stays on with nothing running");
    return problems;
  }

  std::string summary() const override {
    std::ostringstream out;
    out << "saves " << saves_ << ", restarts " << restarts_ << ", transfers " << transfers_ << " ("
        << transfersDone_ << " done)";
    return out.str();
  }

 private:
  QAbstractItemView* List(const std::string& name) const {
    return window_->findChild<QAbstractItemView*>(QString::fromStdString(name));
  }
  const QAbstractItemModel* ModelOf(const std::string& name) const {
    const QAbstractItemModel* model = List(name)->model();
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model);
    return proxy ? proxy->sourceModel() : model;
  }
  int Rows(const std::string& name) const {
    QAbstractItemView* view = List(name);
    return view && view->model() ? view->model()->rowCount() : 0;
  }

  void BuildPool() {
    settings::TSatelliteStore store;
    store.Clear();
    const char* names[] = {"Astra 19.2E", "Hotbird 13E", "T\xFCrksat 42E"};
    for (int s = 0; s < 3; ++s) {
      auto* satellite = store.AddSatellite(names[s]);
      for (int t = 0; t < 3; ++t) {
        auto* tp = store.AddTransponder(satellite);
        tp->Frequency = 10700 + 250 * t + s;
        tp->SymbolRate = 22000 + 5500 * t;
        tp->Polarization = t % 2;
        tp->Fec = t + 1;
        for (int c = 0; c < 4; ++c) {
          const std::string name =
              (c == 3 ? std::string("Z\xFCrich ") : std::string("Kanal ")) + std::to_string(s * 100 + t * 10 + c);
          auto* channel = store.AddChannel(name, tp);
          channel->ServiceType = c == 2 ? 1 : 0;
          channel->ServiceId = 1000 + s * 100 + t * 10 + c;
          channel->VideoPid = 101 + c;
          channel->AudioPid = 102 + c;
          channel->PcrPid = 103;
          channel->PmtPid = 104;
          channel->Encrypted = c % 2;
          store.AddChannelToGroups(channel);
        }
      }
    }
    store.AddGroup("Mine", settings::GroupUser)->AppendChannel(store.GetChannel(1), true);
    // The first channel once more, last: Find Duplicates has a group of each
    // kind to show.
    settings::TChannelItem* again = store.AddChannel("Kanal 0", store.GetChannel(0)->Transponder);
    again->ServiceId = store.GetChannel(0)->ServiceId;
    settings::SaveSettingsFile(store, pool_.path("sample.tcd"));
    store.Clear();
    settings::SaveSettingsFile(store, pool_.path("empty-store.tcd"));
    // The receivers' stores, kept apart from the files the window may write
    // over (with a settings file or a table).
    for (const char* name : {"sample", "empty-store"})
      fs::copy_file(pool_.path(std::string(name) + ".tcd"), ReceiverSource(name), fs::copy_options::overwrite_existing);
    const std::vector<uint8_t> full = FilePool::read(pool_.path("sample.tcd"));
    std::vector<uint8_t> bytes = full;
    bytes.resize(bytes.size() / 2);
    pool_.write("half.tcd", bytes);
    bytes = full;
    Rng rng(11);
    for (int i = 0; i < 40 && !bytes.empty(); ++i) bytes[size_t(rng.below(int(bytes.size())))] ^= 0xA5;
    pool_.write("flipped.tcd", bytes);
    bytes = full;
    bytes.insert(bytes.end(), 17, uint8_t(0));
    pool_.write("longer.tcd", bytes);
    pool_.write("empty.tcd", {});
    pool_.write("database.bin", std::vector<uint8_t>(4096, 0xFF));
    fs::create_directories(pool_.path("locked"));
    pool_.write("locked/kept.tcd", full);
    fs::permissions(pool_.path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    pool_.write("plainfile", {'x'});
    const std::string brokenTable = "Position,Name\r\n0,\"unclosed\r\n";
    pool_.write("broken.csv", std::vector<uint8_t>(brokenTable.begin(), brokenTable.end()));
    for (const char* name : {"sample.tcd", "empty-store.tcd", "half.tcd", "flipped.tcd", "longer.tcd", "empty.tcd",
                             "database.bin", "locked/kept.tcd", "missing.tcd", "saved-a.tcd", "table.csv",
                             "broken.csv"})
      prompter_.openChoices.push_back(pool_.path(name));
    prompter_.openChoices.push_back(pool_.folder());
    for (const char* name : {"saved-a.tcd", "saved-b.tcd", "saved-a.tcd", "sample.tcd", "locked/new.tcd",
                             "plainfile/x.tcd", "no-such-folder/x.tcd", "table.csv", "lists.pdf"})
      prompter_.saveChoices.push_back(pool_.path(name));
    prompter_.saveChoices.push_back(pool_.folder());
  }

  void Start(const std::string& file) {
    window_.reset();
    window_ = std::make_unique<sattune::TFForm>(prompter_);
    window_->setDialogRunner([this](QDialog& dialog) {
      if (auto* transfer = qobject_cast<sattune::TDownloadDlg*>(&dialog)) return RunTransferDialog(*transfer);
      if (dialog.objectName() == "DuplicatesDialog")
        return uidriver::RunDuplicatesDialog(dialog, dialogRng_, prompter_.notes());
      return uidriver::FillAndAnswer(dialog, dialogRng_, prompter_.notes());
    });
    window_->show();
    window_->activateWindow();
    if (!file.empty()) window_->OpenFile(file);
    uidriver::Settle();
    basePath_.clear();
    baseBytes_.clear();
  }

  void Drag(const Action& a) {
    auto* commands = window_->findChild<sattune::TFavouritesCommands*>("FavouritesCommands");
    auto* panel = window_->findChild<sattune::TFavouritesPanel*>("GroupBoxFavorites");
    if (!commands || !panel) return;
    QAbstractItemView* source = List(a.get("from"));
    const int first = int(a.num("row"));
    if (first < 0 || first >= Rows(a.get("from"))) return;
    uidriver::SelectRows(*source, first, int(a.num("count")));
    QListView* favourites = panel->list();
    // Over the list: on a row, below the rows, or at an edge (which runs
    // the auto-scroll; its timer's ticks are given without waiting).
    QPoint at = uidriver::RowPoint(*favourites, int(a.num("to-row")), false);
    if (a.num("edge") == 1) at = QPoint(2, favourites->viewport()->height() / 2);
    if (a.num("edge") == 2) at = QPoint(favourites->viewport()->width() - 2, favourites->viewport()->height() / 2);
    QMimeData data;
    commands->DragBegins();
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    panel->DragOver(&move);
    for (int i = 0; i < a.num("ticks"); ++i)
      if (panel->autoScrollTimer()->isActive()) panel->AutoScrollStep();
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    panel->Drop(&drop, source == favourites ? static_cast<QObject*>(favourites) : static_cast<QObject*>(source));
    commands->DragEnds();
  }

  std::string ReceiverSource(const std::string& name) const {
    return pool_.folder() + "/../source-" + name + ".tcd";
  }

  // One transfer against a receiver of its own, started for the action
  // with the action's fault; the ports all lead to it while it runs.
  void Transfer(const Action& a) {
    const bool download = a.get("dir") == "download";
    const std::string received = pool_.folder() + "/../received.tcd";
    const std::string source = pool_.folder() + "/../receiver.tcd";
    std::error_code ignored;
    fs::remove(received, ignored);
    settings::TSatelliteStore receiverStore;
    if (!download) {
      if (a.get("source") == "shown") {
        settings::SaveSettingsFile(window_->store(), source);
      } else {
        fs::copy_file(ReceiverSource(a.get("source")), source, fs::copy_options::overwrite_existing, ignored);
      }
      settings::LoadSettingsFile(receiverStore, source);
    }
    std::vector<std::string> args = {"--once"};
    if (download) {
      args.insert(args.end(), {"--save", received});
    } else {
      args.insert(args.end(), {"--load", source});
    }
    const std::string fault = a.get("fault");
    const std::string n = std::to_string(a.num("n", 1));
    if (fault == "--noise") {
      args.insert(args.end(), {fault, "16"});
    } else if (fault == "--delay") {
      args.insert(args.end(), {fault, "0.05"});
    } else if (fault == "--announce-extra") {
      if (!download) args.insert(args.end(), {fault, "channels=" + n});
    } else if (fault != "none") {
      args.insert(args.end(), {fault, n});
    }
    testsupport::RxsimProcess receiver("link", args, pool_.folder() + "/../rxsim.log");
    if (receiver.path().empty()) {
      transferProblems_.push_back("driver: rxsim did not start for " + a.line());
      return;
    }
    for (int port = 1; port <= kPorts; ++port)
      ::setenv(("COM" + std::to_string(port)).c_str(), receiver.path().c_str(), 1);
    stopAfterMs_ = int(a.num("stop-ms", -1));
    transferRan_ = false;
    const std::vector<uint8_t> before = StoreBytes(window_->store(), scratch_);
    const bool wasModified = window_->modified();
    const size_t notesBefore = prompter_.notes().size();
    ++transfers_;
    const char* command = download ? (a.num("toolbar") ? "ToolButtonDownload" : "MenuDownload")
                                   : (a.num("toolbar") ? "ToolButtonUpload" : "MenuUpload");
    QAction* action = window_->findChild<QAction*>(command);
    if (action && action->isEnabled()) action->trigger();
    uidriver::Settle();
    for (int port = 1; port <= kPorts; ++port) ::unsetenv(("COM" + std::to_string(port)).c_str());
    if (!transferRan_) return;  // the question before an upload kept the store

    bool told = false;
    for (size_t i = notesBefore; i < prompter_.notes().size(); ++i)
      if (prompter_.notes()[i].rfind("tell ", 0) == 0) told = true;
    const std::vector<uint8_t> after = StoreBytes(window_->store(), scratch_);
    if (download) {
      if (after != before) transferProblems_.push_back("download-changed-store: a download changed the store");
      if (!window_->modified() && wasModified)
        transferProblems_.push_back("download-unmarks: a download dropped the modified mark");
      if (transferResult_ == QDialog::Accepted) {
        ++transfersDone_;
        settings::TSatelliteStore got;
        if (receiver.nextLine(std::chrono::seconds(5)) != "download finished" ||
            !settings::LoadSettingsFile(got, received).Complete())
          transferProblems_.push_back("download-unfinished: the dialog closed as done, the receiver has no store");
        else if (const std::string where = FirstRecordDifference(got, *ThroughFile(window_->store())); !where.empty())
          transferProblems_.push_back("download-differs: the receiver holds other records than the store sent (" +
                                      where + ")");
      }
    } else if (transferResult_ == QDialog::Accepted && !told) {
      ++transfersDone_;
      if (const std::string where = FirstRecordDifference(window_->store(), receiverStore); !where.empty())
        transferProblems_.push_back("upload-differs: the uploaded store holds other records than the receiver's (" +
                                    where + ")");
      // The receiver's store may be the document's own: then nothing changed.
      if (!window_->modified() && after != before)
        transferProblems_.push_back("upload-unmarked: an uploaded store is not marked as changed");
    } else if (!uploadReplaced_ && after != before) {
      transferProblems_.push_back("upload-failed-changed: an upload that did not end well changed the store");
    }
  }

  // The store as its settings file gives it back: the receiver's store
  // reaches the driver through one (rxsim --save), and a file keeps a
  // satellite's link to its group only through the group's members.
  std::unique_ptr<settings::TSatelliteStore> ThroughFile(const settings::TSatelliteStore& store) {
    auto again = std::make_unique<settings::TSatelliteStore>();
    settings::SaveSettingsFile(store, scratch_);
    settings::LoadSettingsFile(*again, scratch_);
    return again;
  }

  // The transfer dialog as a user runs it: the action button, then the
  // reports until the dialog closes or says why it stopped; now and then
  // Cancel at a random moment. Never longer than kTransferLimit.
  int RunTransferDialog(sattune::TDownloadDlg& dialog) {
    if (stopAfterMs_ < -1) return QDialog::Rejected;  // no receiver: not a transfer action
    transferRan_ = true;
    QEventLoop loop;
    bool hung = true;
    QObject::connect(&dialog, &QDialog::finished, &loop, [&] {
      hung = false;
      loop.quit();
    });
    prompter_.onMessage = [&] {
      hung = false;
      // Let a second message (a hang-up is told twice) come before Cancel.
      QTimer::singleShot(200, &loop, &QEventLoop::quit);
    };
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(kTransferLimit);
    if (stopAfterMs_ >= 0)
      QTimer::singleShot(stopAfterMs_, &loop, [&] {
        hung = false;
        prompter_.notes().push_back("transfer stopped by the user");
        loop.quit();
      });
    dialog.show();
    const size_t notesBefore = prompter_.notes().size();
    if (auto* start = dialog.findChild<QPushButton*>("ButtonDownload")) QTest::mouseClick(start, Qt::LeftButton);
    // A download of a store without satellites starts nothing, and says
    // nothing: the dialog waits for Cancel.
    const bool startedNothing = prompter_.notes().size() != notesBefore || !dialog.isVisible() ||
                                (dialog.windowTitle() == "Download" && window_->store().SatelliteCount() == 0);
    if (startedNothing)
      hung = false;
    else
      loop.exec();
    prompter_.onMessage = nullptr;
    if (hung && dialog.isVisible())
      transferProblems_.push_back("transfer-hang: the transfer dialog neither ended nor said why in " +
                                  std::to_string(kTransferLimit.count()) + " s");
    transferResult_ = dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
    if (dialog.isVisible()) {
      if (auto* cancel = dialog.findChild<QPushButton*>("BtnCnacel")) QTest::mouseClick(cancel, Qt::LeftButton);
      if (dialog.isVisible()) dialog.reject();
    }
    uploadReplaced_ = dialog.storeReplaced();
    stopAfterMs_ = -2;
    return transferResult_;
  }

  std::vector<std::string> CheckLists() const {
    std::vector<std::string> problems;
    const settings::TSatelliteStore& store = window_->store();
    // What a row holds, read from the list's model behind any filter or
    // sort (the commands' own tests check what a filtered list shows).
    const auto text = [this](const char* list, int row, int column) {
      return ModelOf(list)->index(row, column).data().toString();
    };
    const auto Rows = [this](const char* list) { return ModelOf(list)->rowCount(); };
    const int groups = Rows("ListViewGroups");
    if (groups != store.GroupCount())
      problems.push_back("list-count: the group list shows " + std::to_string(groups) + " rows, the store holds " +
                         std::to_string(store.GroupCount()) + " groups");
    else
      for (int i = 0; i < store.GroupCount(); ++i)
        if (text("ListViewGroups", i, 0) != guicommon::FromLatin1(store.GetGroup(i)->Name)) {
          problems.push_back(TextKey(text("ListViewGroups", i, 0), store.GetGroup(i)->Name) + ": group row " +
                             std::to_string(i) + " shows '" + text("ListViewGroups", i, 0).toStdString() + "'");
          break;
        }
    const int satellites = Rows("ListViewSat");
    if (satellites != 0) {
      if (satellites != store.SatelliteCount())
        problems.push_back("list-count: the satellite list shows " + std::to_string(satellites) +
                           " rows, the store holds " + std::to_string(store.SatelliteCount()));
      else
        for (int i = 0; i < store.SatelliteCount(); ++i)
          if (text("ListViewSat", i, 0) != guicommon::FromLatin1(store.GetSatellite(i)->Name)) {
            problems.push_back(TextKey(text("ListViewSat", i, 0), store.GetSatellite(i)->Name) + ": satellite row " +
                               std::to_string(i) + " shows '" + text("ListViewSat", i, 0).toStdString() + "'");
            break;
          }
    }
    const int channels = Rows("ListViewChannel");
    if (channels != 0) {
      if (channels != store.ChannelCount())
        problems.push_back("list-count: the channel list shows " + std::to_string(channels) +
                           " rows, the store holds " + std::to_string(store.ChannelCount()));
      else
        for (int i = 0; i < store.ChannelCount(); ++i)
          if (text("ListViewChannel", i, 1) != guicommon::FromLatin1(store.GetChannel(i)->Name)) {
            problems.push_back(TextKey(text("ListViewChannel", i, 1), store.GetChannel(i)->Name) + ": channel row " +
                               std::to_string(i) + " shows '" + text("ListViewChannel", i, 1).toStdString() +
                               "', the store holds '" + guicommon::FromLatin1(store.GetChannel(i)->Name).toStdString() +
                               "'");
            break;
          }
    }
    const settings::TGroupItem* group = store.CurrentGroup;
    std::vector<settings::TChannelItem*> members;
    if (group && group->Kind != settings::GroupAll) members = group->Channels();
    if (group && group->Kind == settings::GroupAll)
      for (const auto& c : store.Channels()) members.push_back(c.get());
    const int favourites = Rows("ListViewGroup");
    if (favourites != int(members.size()))
      problems.push_back("favourites-count: the favourites list shows " + std::to_string(favourites) +
                         " rows, the current group has " + std::to_string(members.size()) + " channels");
    else
      for (int i = 0; i < favourites; ++i) {
        const QString expected = QString::number(i + 1) + " " + guicommon::FromLatin1(members[size_t(i)]->Name);
        if (text("ListViewGroup", i, 0) != expected) {
          problems.push_back(
              TextKey(text("ListViewGroup", i, 0), std::to_string(i + 1) + " " + members[size_t(i)]->Name) +
              ": favourites row " + std::to_string(i) + " shows '" + text("ListViewGroup", i, 0).toStdString() +
              "', the store holds '" + expected.toStdString() + "'");
          break;
        }
      }
    return problems;
  }

  std::vector<std::string> CheckFile() {
    std::vector<std::string> problems;
    const std::string path = window_->fileName();
    std::set<std::string> allowed(prompter_.savesAnswered().begin(), prompter_.savesAnswered().end());
    if (mayWriteDocument_) allowed.insert(pathBefore_);
    for (const std::string& change : pool_.changesSince(allowed))
      problems.push_back("file-touched: a file the driver did not ask to write changed: " + change);
    if (window_->modified() || path.empty()) return problems;
    const std::vector<uint8_t> shown = StoreBytes(window_->store(), scratch_);
    const std::vector<uint8_t> file = FilePool::read(path);
    const bool justSaved = allowed.count(path) != 0;
    if (shown == file) {
      if (justSaved) {
        ++saves_;
        // The file read back into a store of its own writes the same bytes.
        settings::TSatelliteStore again;
        const auto loaded = settings::LoadSettingsFile(again, path);
        if (loaded.error || StoreBytes(again, scratch_) != file) {
          const settings::TSatelliteStore& shownStore = window_->store();
          std::string what = loaded.error ? "a load error" : "another store";
          std::string key = "save-reopen";
          if (!loaded.error) {
            what += " (groups " + std::to_string(shownStore.GroupCount()) + " -> " +
                    std::to_string(again.GroupCount()) + ", channels " + std::to_string(shownStore.ChannelCount()) +
                    " -> " + std::to_string(again.ChannelCount()) + ")";
            for (int g = 0; g < std::min(shownStore.GroupCount(), again.GroupCount()); ++g)
              if (shownStore.GetGroup(g)->Name != again.GetGroup(g)->Name) {
                what += ", group " + std::to_string(g) + " '" + shownStore.GetGroup(g)->Name + "' reads back as '" +
                        again.GetGroup(g)->Name + "'";
                key = "group-name-lost";
                break;
              }
          }
          problems.push_back(key + ": " + path + " read back right after saving gives " + what);
        }
      }
      basePath_ = path;
      baseBytes_ = shown;
      baseFile_ = file;
      return problems;
    }
    const bool openedNow = opened_ || std::any_of(prompter_.opensAnswered().begin(), prompter_.opensAnswered().end(),
                                                  [&](const std::string& p) { return p == path; });
    if (openedNow && !justSaved) {
      basePath_ = path;
      baseBytes_ = shown;
      baseFile_ = file;
      return problems;
    }
    // As it was when the store and its file were last in step (a save that
    // failed changes neither).
    if (basePath_ == path && baseBytes_ == shown && baseFile_ == file) return problems;
    // Open asks about the changes, then drops the mark before the file is
    // chosen: cancelling the choice leaves the changes unmarked.
    const bool openCancelled = std::any_of(prompter_.notes().begin(), prompter_.notes().end(),
                                           [](const std::string& n) { return n == "open dialog -> Cancel"; });
    // Save As (and Save without a file name) drops the mark when the
    // user cancels the file choice, saving nothing.
    const bool saveCancelled = std::any_of(prompter_.notes().begin(), prompter_.notes().end(),
                                           [](const std::string& n) { return n == "save dialog -> Cancel"; });
    // The question before Open or New answered "save", the save failed, and
    // the window went on as if saved: the changes are dropped unasked.
    const bool saveFailed = std::any_of(prompter_.notes().begin(), prompter_.notes().end(), [](const std::string& n) {
      return n.find("Cannot create file") != std::string::npos;
    });
    const char* key = saveFailed      ? "save-fail-discards"
                      : openCancelled ? "open-cancel-unmarks"
                      : saveCancelled ? "save-cancel-unmarks"
                                      : "unmodified-differs";
    problems.push_back(std::string(key) + ": the window shows no change but the store differs from its file " + path);
    // Told once: a run that goes on past it (a fault whose fix is to come)
    // takes this state as the one in step.
    basePath_ = path;
    baseBytes_ = shown;
    baseFile_ = file;
    return problems;
  }

  uidriver::DriverPrompter& prompter_;
  FilePool pool_;
  std::string scratch_;
  std::unique_ptr<sattune::TFForm> window_;
  Rng dialogRng_;
  std::string pathBefore_;
  bool mayWriteDocument_ = false;
  bool opened_ = false;
  std::string pendingFile_;
  std::string basePath_;
  std::vector<uint8_t> baseBytes_;
  std::vector<uint8_t> baseFile_;
  int saves_ = 0, restarts_ = 0, transfers_ = 0, transfersDone_ = 0;
  // The running transfer action: when to stop it (-1: never; -2: no
  // transfer action runs), whether its dialog came, how it ended.
  int stopAfterMs_ = -2;
  bool transferRan_ = false;
  int transferResult_ = 0;
  bool uploadReplaced_ = false;
  std::vector<std::string> transferProblems_;
  std::vector<std::string> manualProblems_;
};

}  // namespace

int main(int argc, char** argv) {
  fnStSetReplyWait(kReplyWaitMs);
  return uidriver::RunDriver(argc, argv, "sattune_driver",
                             [](const uidriver::RunSetup& setup) { return std::make_unique<SattuneWindow>(setup); });
}
