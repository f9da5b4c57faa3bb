// The database editor used at random: clicks, multi-selections, double
// clicks, keys, in-place renames, the lists' pop-up commands, channel drags
// within and between lists (edge scrolling included), the main menu's
// commands with their dialogs and file choices, the firmware loader window
// (opened by Download and Upload; its buttons, lists, Escape and closing, at
// any moment of a transfer, against the simulated boot loader with random
// faults: loader_driving.h), and closing the window.
// After every action: the eight lists show what the engine holds, the
// modified mark tells the truth about the file, a save reopens to the same
// bytes, no file changes that the driver did not ask to have written, the
// loader leaves the document alone and no transfer is left waiting, and an
// upload writes the receiver's image only where it says Done.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "db_editor/channel_drag.h"
#include "db_editor/colour_list_ctrl.h"
#include "db_editor/commands.h"
#include "db_editor/dabra_app.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/list_command_ids.h"
#include "db_editor/list_menus.h"
#include "db_editor/main_frame.h"
#include "db_engine/database_file.h"
#include "db_engine/database_lists.h"
#include "db_engine/file_conversion.h"
#include "db_engine/sdx_import.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_nv.h"
#include "fuzz/ui/driver.h"
#include "fuzz/ui/file_pool.h"
#include "fuzz/ui/list_driving.h"
#include "fuzz/ui/loader_driving.h"
#include "gui_common/latin1_text.h"
#include "gui_common/manual_window.h"
#include "platform/profile.h"

namespace {

namespace fs = std::filesystem;
namespace cmd = dabra::cmd;
using dabra::CColourListCtrl;
using dabra::ListKind;
using uidriver::Action;
using uidriver::FilePool;
using uidriver::Rng;

#ifndef SUITE_SHARED_DATA_DIR
#define SUITE_SHARED_DATA_DIR ""
#endif

const std::vector<std::string> kListNames = vrx::dblists::kindNames();

ListKind KindOf(const std::string& name) { return vrx::dblists::kindFromName(name).value_or(ListKind::Tv); }
std::string NameOf(ListKind kind) { return kListNames[size_t(kind)]; }

// The engine's database as a save would write it now.
std::vector<uint8_t> EngineImage() {
  vrx::VRX_CopyTablesToFlash();
  std::vector<uint8_t> out(vrx::dbfile::kFileSize);
  size_t at = 0;
  for (const auto& area : vrx::dbfile::fileLayout()) {
    vrx::dbfile::areaToFile(area, vrx::VRX_GetFlashImage(), vrx::VRX_GetEepromImage(), out.data() + at);
    at += area.size;
  }
  return out;
}

// The satellites' display order is a byte of the database, but the window
// sets it without marking the document (the heading's toggle) and every
// refresh of the lists puts it back to the default order: a display
// setting, not the user's data. The images are compared without it.
std::vector<size_t> gDisplayOrderBytes;

std::vector<uint8_t> WithoutDisplayOrder(std::vector<uint8_t> image) {
  for (size_t at : gDisplayOrderBytes)
    if (at < image.size()) image[at] = 0;
  return image;
}

// Where two images differ: "N bytes differ, first at 0x..., last at 0x...".
std::string DescribeDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t count = 0, first = 0, last = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) {
      if (count++ == 0) first = i;
      last = i;
    }
  char text[120];
  std::snprintf(text, sizeof text, "%zu bytes differ, first at 0x%zX, last at 0x%zX", count, first, last);
  return text;
}

// The main menu's commands the driver picks from, with how often.
const std::vector<std::pair<int, int>> kCommands = {
    {cmd::ID_FILE_NEW, 4},         {cmd::ID_FILE_OPEN, 8},
    {cmd::ID_FILE_SAVE, 6},        {cmd::ID_FILE_SAVE_AS, 6},
    {cmd::ID_FILE_MRU_FIRST, 5},   {cmd::ID_IMPORT_SDX, 6},
    {cmd::ID_RESET_DATABASE, 2},   {cmd::ID_COLOUR_CONFIGURATION, 2},
    {cmd::ID_VIEW_TOOLBAR, 1},     {cmd::ID_HELP_FINDER, 1},
    {cmd::ID_APP_ABOUT, 1},        {cmd::ID_DOWNLOAD, 4},
    {cmd::ID_UPLOAD, 3},           {cmd::ID_EXPORT_TP_TABLE, 2},
    {cmd::ID_EXPORT_PID_TABLE, 2}, {cmd::ID_NEXT_PANE, 1},
    {cmd::ID_EXPORT_CSV, 2},       {cmd::ID_IMPORT_CSV, 3},
    {cmd::ID_APPLY_ORDER, 3},      {cmd::ID_EXPORT_PDF, 1},
    {cmd::ID_FILE_PRINT_PREVIEW, 1},
    {cmd::ID_PREV_PANE, 1},        {cmd::ID_APP_EXIT, 1},
    {cmd::ID_EDIT_UNDO, 6},        {cmd::ID_EDIT_REDO, 3},
    {cmd::ID_EDIT_CUT, 2},         {cmd::ID_EDIT_COPY, 3},
    {cmd::ID_EDIT_PASTE, 3},       {cmd::ID_FIND_NEXT, 1},
    {cmd::ID_FIND_PREVIOUS, 1},    {cmd::ID_GOTO_CHANNEL, 1},
    {cmd::ID_MOVE_UP, 2},          {cmd::ID_MOVE_DOWN, 2},
    {cmd::ID_FIND_DUPLICATES, 3},
    {cmd::ID_VIEW_DETAILS, 2},
};

class DabraWindow : public uidriver::Window {
 public:
  explicit DabraWindow(const uidriver::RunSetup& setup)
      : prompter_(*setup.prompter), pool_(setup.workDir), loader_(pool_, prompter_) {
    BuildPool();
    Start({});
    pool_.rebase();
  }
  ~DabraWindow() override { app_.reset(); }

  Action next(Rng& rng) override;
  void perform(const Action& action) override;
  std::vector<std::string> check() override;
  std::string summary() const override {
    std::ostringstream out;
    out << "saves " << saves_ << ", reopen checks " << reopens_ << ", opens " << opens_ << ", restarts " << restarts_
        << ", dialogs " << dialogs_ << ", loader " << loader_.Summary();
    return out.str();
  }

 private:
  void BuildPool();
  void Start(const QStringList& files);
  dabra::CMainFrame& frame() const { return *app_->frame(); }
  CColourListCtrl& list(ListKind kind) const { return frame().view().List(kind); }
  int rows(ListKind kind) const { return list(kind).Model().rowCount(); }

  void Command(int id, int which);
  void CheckManual();
  void Popup(const Action& a);
  void Drag(const Action& a);
  void Rename(CColourListCtrl& l, int row, const Action& a);
  void FinishEditors(Rng& rng);

  std::vector<std::string> CheckLists() const;
  std::vector<std::string> CheckDocument();

  uidriver::DriverPrompter& prompter_;
  FilePool pool_;
  uidriver::LoaderDriving loader_;
  platform::MemoryProfile profile_;
  std::ostringstream errors_;
  std::unique_ptr<dabra::CDabraApp> app_;
  Rng dialogRng_;
  int menuCommand_ = 0;
  std::vector<uint8_t> factoryImage_;
  std::vector<std::string> loaderProblems_;
  // Found by an action itself (the manual's window), reported with the checks.
  std::vector<std::string> otherProblems_;

  // What the last action did, for the checks.
  std::string pathBefore_;
  bool mayWriteDocument_ = false;
  bool opened_ = false;
  // The image the document was last in step with its file, and the file's
  // bytes then.
  std::string basePath_;
  std::vector<uint8_t> baseImage_;
  std::vector<uint8_t> baseFile_;
  std::set<std::string> writtenByEditor_;

  int saves_ = 0, reopens_ = 0, opens_ = 0, restarts_ = 0, dialogs_ = 0;
};

// ---- the files ------------------------------------------------------------------------

void DabraWindow::BuildPool() {
  std::vector<std::string> sdx;
  {
    vrx::DatabaseFile file;
    file.newDatabase();
    file.save(pool_.path("factory.bin"));
    factoryImage_ = FilePool::read(pool_.path("factory.bin"));
    vrx::VRX_SetSatSortMode(1);  // which bytes hold the display order
    const std::vector<uint8_t> byOrbit = EngineImage();
    vrx::VRX_SetSatSortMode(0);
    gDisplayOrderBytes.clear();
    for (size_t i = 0; i < byOrbit.size(); ++i)
      if (byOrbit[i] != factoryImage_[i]) gDisplayOrderBytes.push_back(i);
    factoryImage_ = WithoutDisplayOrder(factoryImage_);
    // A database with channels: a real list imported when there is one,
    // else a few channels.
    const std::string shared = std::string(SUITE_SHARED_DATA_DIR) + "/sdx";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(shared, ec))
      if (entry.path().extension() == ".sdx") sdx.push_back(entry.path().string());
    std::sort(sdx.begin(), sdx.end());
    if (!sdx.empty()) {
      const auto bytes = FilePool::read(sdx.front());
      vrx::sdx::importList(bytes);
    } else {
      for (int i = 0; i < 40; ++i)
        vrx::VRX_AddChannel(0, i % 3, ("Channel " + std::to_string(i)).c_str(), 100 + i, 200 + i, 100 + i,
                            i % 5 == 0 ? 2 : 1, 1000 + i, i % 2, 0, i % 3 ? "" : "Net", 1);
    }
    file.save(pool_.path("channels.bin"));
    for (const std::string& path : sdx) {
      pool_.watchOutside(path);
      prompter_.openChoices.push_back(path);
    }
    if (!sdx.empty()) {
      auto head = FilePool::read(sdx.back());
      head.resize(std::min<size_t>(head.size(), 1000));
      pool_.write("cut.sdx", head);
      head.resize(37);
      pool_.write("stub.sdx", head);
    }
  }
  const std::vector<uint8_t> full = FilePool::read(pool_.path("channels.bin"));
  // Damaged copies: the start scribbled over (no database marks: the engine
  // repairs it), bytes flipped all over, cut short, one byte short, longer.
  std::vector<uint8_t> bytes = full;
  std::fill(bytes.begin(), bytes.begin() + 4096, uint8_t(0x5A));
  pool_.write("scribbled.bin", bytes);
  bytes = full;
  Rng rng(7);
  for (int i = 0; i < 2000; ++i) bytes[size_t(rng.below(int(bytes.size())))] ^= uint8_t(1 + rng.below(255));
  pool_.write("flipped.bin", bytes);
  bytes = full;
  bytes.resize(100000);
  pool_.write("truncated.bin", bytes);
  bytes = full;
  bytes.pop_back();
  pool_.write("one-short.bin", bytes);
  bytes = full;
  bytes.insert(bytes.end(), 300, uint8_t(0xEE));
  pool_.write("longer.bin", bytes);
  pool_.write("zeros.bin", std::vector<uint8_t>(vrx::dbfile::kFileSize, 0));
  pool_.write("empty.bin", {});
  const std::string text = "not a database\n";
  pool_.write("notes.bin", std::vector<uint8_t>(text.begin(), text.end()));
  // A read-only folder (the driver may run as root, to whom nothing is
  // read-only: hence also a "folder" that is a file, and a missing one).
  fs::create_directories(pool_.path("locked"));
  pool_.write("locked/kept.bin", full);
  fs::permissions(pool_.path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  pool_.write("plainfile", {'x'});
  const std::string brokenTable = "Slot,Name\r\n0,\"unclosed\r\n";
  pool_.write("broken.csv", std::vector<uint8_t>(brokenTable.begin(), brokenTable.end()));

  for (const char* name :
       {"factory.bin", "channels.bin", "scribbled.bin", "flipped.bin", "truncated.bin", "one-short.bin", "longer.bin",
        "zeros.bin", "empty.bin", "notes.bin", "locked/kept.bin", "missing.bin", "cut.sdx", "stub.sdx", "saved-a.bin",
        "table.csv", "broken.csv"})
    prompter_.openChoices.push_back(pool_.path(name));
  prompter_.openChoices.push_back(pool_.folder());
  for (const char* name : {"saved-a.bin", "saved-b.bin", "saved-a.bin", "channels.bin", "locked/new.bin",
                           "plainfile/x.bin", "no-such-folder/x.bin", "table.h", "pid.h", "table.csv", "lists.pdf"})
    prompter_.saveChoices.push_back(pool_.path(name));
  prompter_.saveChoices.push_back(pool_.folder());
  loader_.BuildPool({pool_.path("channels.bin"), pool_.path("factory.bin")}, sdx);
}

void DabraWindow::Start(const QStringList& files) {
  app_.reset();
  app_ = std::make_unique<dabra::CDabraApp>(profile_, prompter_);
  if (!app_->InitInstance(QString::fromStdString(pool_.path("dabra")), files, errors_)) {
    // The program would end here; the user starts it again without a file.
    app_ = std::make_unique<dabra::CDabraApp>(profile_, prompter_);
    app_->InitInstance(QString::fromStdString(pool_.path("dabra")), {}, errors_);
  }
  frame().setDialogRunner([this](QDialog& dialog) {
    ++dialogs_;
    if (dialog.objectName() == "DuplicatesDialog")
      return uidriver::RunDuplicatesDialog(dialog, dialogRng_, prompter_.notes());
    return uidriver::FillAndAnswer(dialog, dialogRng_, prompter_.notes());
  });
  frame().listMenus().setMenuRunner([this](QMenu& menu, const QPoint&) -> QAction* {
    return uidriver::FindCommand(menu, menuCommand_, dabra::CListMenus::CommandOf);
  });
  frame().channelDrag().setWidgetFinder([this](const QPoint& global) -> QWidget* {
    for (int k = 0; k < 8; ++k) {
      QWidget* viewport = list(ListKind(k)).viewport();
      if (viewport->rect().contains(viewport->mapFromGlobal(global))) return viewport;
    }
    return &frame();
  });
  frame().show();
  frame().activateWindow();
  uidriver::Settle();
  basePath_.clear();
  baseImage_.clear();
}

// ---- actions --------------------------------------------------------------------------

Action DabraWindow::next(Rng& rng) {
  if (frame().LoaderWindow() && rng.percent(30)) return uidriver::LoaderDriving::Next(rng);
  const ListKind kind = ListKind(rng.below(8));
  const int n = rows(kind);
  auto row = [&](int count) { return rng.percent(5) ? -1 : rng.below(std::max(1, count)); };
  const int roll = rng.below(100);
  if (roll < 22) {
    static const std::vector<std::string> mods = {"none", "none", "none", "ctrl", "shift"};
    return Action{"click"}.with("list", NameOf(kind)).with("row", row(n)).with("mod", rng.pick(mods));
  }
  if (roll < 42) {
    // A command that the list's menu offers now (most of the time).
    std::unique_ptr<QMenu> menu = dabra::CListMenus::BuildMenu(list(kind));
    std::vector<int> ids;
    if (menu) uidriver::CollectCommands(*menu, dabra::CListMenus::CommandOf, ids);
    const int command = ids.empty() || rng.percent(5) ? 0 : rng.pick(ids);
    return Action{"popup"}.with("list", NameOf(kind)).with("row", row(n)).with("cmd", command);
  }
  if (roll < 54) {
    static const std::vector<std::string> keys = {"Delete", "F2",       "Return", "Up",   "Down",
                                                  "PageUp", "PageDown", "Escape", "Home", "End"};
    return Action{"key"}.with("list", NameOf(kind)).with("key", rng.pick(keys)).with("shift", rng.percent(20));
  }
  if (roll < 60) {
    static const std::vector<std::string> lists = {"networks", "tv-favourites", "radio-favourites", "tv"};
    const ListKind target = KindOf(rng.pick(lists));
    static const std::vector<std::string> ends = {"enter", "enter", "escape", "away"};
    return Action{"rename"}
        .with("list", NameOf(target))
        .with("row", row(rows(target)))
        .with("text", uidriver::RandomText(rng))
        .with("end", rng.pick(ends));
  }
  if (roll < 67) return Action{"dclick"}.with("list", NameOf(kind)).with("row", row(n));
  if (roll < 76) {
    const ListKind from = rng.percent(60) ? ListKind::Tv : ListKind::Radio;
    const ListKind to = rng.percent(80) ? from : ListKind(rng.below(8));
    static const std::vector<std::string> where = {"row", "row", "row", "top", "bottom", "outside"};
    return Action{"drag"}
        .with("list", NameOf(from))
        .with("row", rng.below(std::max(1, rows(from))))
        .with("count", 1 + (rng.percent(30) ? rng.below(6) : 0))
        .with("to", NameOf(to))
        .with("at", rng.pick(where))
        .with("to-row", rng.below(std::max(1, rows(to))))
        .with("steps", rng.below(12));
  }
  if (roll < 96) {
    int total = 0;
    for (const auto& c : kCommands) total += c.second;
    int pick = rng.below(total);
    int id = kCommands.front().first;
    for (const auto& c : kCommands)
      if ((pick -= c.second) < 0) {
        id = c.first;
        break;
      }
    return Action{"command"}.with("id", id).with("which", rng.below(cmd::kRecentFileCount));
  }
  if (roll < 97) return Action{"heading"};
  if (roll < 98) {
    // A filter typed over a channel or favourite list: part of a name the
    // list shows, a number, or nothing; or a click on a Details heading.
    static const std::vector<std::string> lists = {"tv", "radio", "tv-favourites", "radio-favourites"};
    const ListKind target = KindOf(rng.pick(lists));
    if (rng.percent(30)) return Action{"sort"}.with("list", NameOf(rng.percent(50) ? ListKind::Tv : ListKind::Radio))
                                  .with("column", rng.below(dabra::RecordListModel::DetailColumns));
    std::string text;
    const int pick = rng.below(4);
    if (pick == 1 && rows(target) > 0) {
      const std::string name = list(target).Model().index(rng.below(rows(target))).data().toString().toStdString();
      text = name.substr(0, std::min<size_t>(name.size(), 1 + size_t(rng.below(4))));
    } else if (pick == 2) {
      text = std::to_string(rng.below(20000));
    } else if (pick == 3) {
      text = uidriver::RandomText(rng);
    }
    return Action{"filter"}.with("list", NameOf(target)).with("text", text);
  }
  // Closing the window; the user starts the program again, now and then
  // with a file on the command line.
  // The file by its place in the pool, so that a replay in another
  // folder names the same file.
  int file = -1;
  if (rng.percent(40)) file = rng.below(int(prompter_.openChoices.size()));
  return Action{"close"}.with("file", file);
}

void DabraWindow::Command(int id, int which) {
  QAction* action = nullptr;
  if (id == cmd::ID_FILE_MRU_FIRST) {
    // The recent files show in the File menu under their own names.
    std::vector<QAction*> recent;
    for (QAction* a : frame().FileMenu()->actions())
      if (a->objectName().startsWith("RecentFile") && a->isVisible() && a->isEnabled()) recent.push_back(a);
    if (!recent.empty()) action = recent[size_t(which) % recent.size()];
    opened_ = action != nullptr;
  } else {
    action = frame().Command(id);
  }
  if (!action || !action->isEnabled()) return;
  if (id == cmd::ID_FILE_SAVE) mayWriteDocument_ = true;
  action->trigger();
  if (id == cmd::ID_HELP_FINDER) CheckManual();
}

// Help Topics shows the manual's one window on a page; it is closed again,
// as a user does, so that the editor's window has the keyboard.
void DabraWindow::CheckManual() {
  guicommon::ManualWindow* manual = frame().manual().window();
  if (!manual || !manual->isVisible()) {
    otherProblems_.push_back("manual-missing: Help Topics showed no manual window");
    return;
  }
  int windows = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    windows += dynamic_cast<guicommon::ManualWindow*>(widget) != nullptr && widget->isVisible();
  if (windows != 1) otherProblems_.push_back("manual-count: " + std::to_string(windows) + " manual windows shown");
  if (manual->PageHeading().isEmpty())
    otherProblems_.push_back("manual-page: the manual shows no page (" + manual->windowTitle().toStdString() + ")");
  prompter_.notes().push_back("manual " + manual->windowTitle().toStdString());
  manual->close();
}

void DabraWindow::Popup(const Action& a) {
  CColourListCtrl& l = list(KindOf(a.get("list")));
  menuCommand_ = int(a.num("cmd"));
  const QPoint pos = uidriver::RowPoint(l, int(a.num("row")));
  frame().listMenus().OnContextMenu(l, pos);
  menuCommand_ = 0;
}

void DabraWindow::Rename(CColourListCtrl& l, int row, const Action& a) {
  if (row < 0 || row >= l.Model().rowCount() || !l.ViewIndex(row).isValid()) return;
  l.setFocus();
  l.setCurrentIndex(l.ViewIndex(row));
  QTest::keyClick(&l, Qt::Key_F2);
  uidriver::EndEdit(l, QString::fromStdString(a.get("text")), a.get("end"), list(ListKind::Cas));
}

// A name left open for editing (after Add Network or a pop-up's Rename) is
// finished as a user would: typed and confirmed, or abandoned.
void DabraWindow::FinishEditors(Rng& rng) {
  for (int k = 0; k < 8; ++k) {
    CColourListCtrl& l = list(ListKind(k));
    if (!uidriver::OpenEditor(l)) continue;
    static const std::vector<std::string> ends = {"enter", "escape", "away"};
    const std::string text = uidriver::RandomText(rng);
    const std::string end = rng.pick(ends);
    prompter_.notes().push_back("edit in " + NameOf(ListKind(k)) + " -> '" + text + "' " + end);
    uidriver::EndEdit(l, QString::fromStdString(text), end, list(ListKind::Cas));
  }
}

void DabraWindow::Drag(const Action& a) {
  CColourListCtrl& from = list(KindOf(a.get("list")));
  CColourListCtrl& to = list(KindOf(a.get("to")));
  const int first = int(a.num("row"));
  if (first < 0 || first >= from.Model().rowCount()) return;
  uidriver::SelectRows(from, first, int(a.num("count")));
  const QPoint press = uidriver::RowPoint(from, first);
  QPoint target;
  const std::string at = a.get("at");
  if (at == "top")
    target = QPoint(to.viewport()->width() / 2, 2);
  else if (at == "bottom")
    target = QPoint(to.viewport()->width() / 2, to.viewport()->height() - 2);
  else if (at == "outside")
    target = QPoint(-40, -40);
  else
    target = uidriver::RowPoint(to, int(a.num("to-row")), false);
  dabra::CChannelDrag& drag = frame().channelDrag();
  uidriver::PressAndMove(from, press);
  if (!drag.dragging()) return;
  const QPoint global = to.viewport()->mapToGlobal(target);
  uidriver::MoveWithButton(from, global);
  // The edge scrolling's timer ticks, without waiting for them.
  for (int i = 0; i < a.num("steps"); ++i) {
    if (drag.scrollingUp()) drag.ScrollStep(true);
    if (drag.scrollingDown()) drag.ScrollStep(false);
  }
  uidriver::Release(from, global);
}

void DabraWindow::perform(const Action& a) {
  dialogRng_ = Rng(uint64_t(a.num("seed")) ^ 0x5eedull);
  pathBefore_ = app_->document().GetPathName();
  mayWriteDocument_ = false;
  opened_ = false;
  loader_.Clear();
  loaderProblems_.clear();
  otherProblems_.clear();
  const std::string& name = a.name;
  const int id = int(a.num("id"));
  const bool withLoader = name == "loader" || (name == "command" && (id == cmd::ID_DOWNLOAD || id == cmd::ID_UPLOAD));
  // The loader sends and fetches files; the document stays as it is.
  std::vector<uint8_t> engineBefore;
  const bool modifiedBefore = app_->document().IsModified();
  const std::string ownFile = app_->document().GetPathName();
  if (withLoader) engineBefore = WithoutDisplayOrder(EngineImage());
  if (name == "click" || name == "dclick") {
    CColourListCtrl& l = list(KindOf(a.get("list")));
    const QPoint pos = uidriver::RowPoint(l, int(a.num("row")));
    const std::string mod = a.get("mod");
    const Qt::KeyboardModifiers m = mod == "ctrl"    ? Qt::ControlModifier
                                    : mod == "shift" ? Qt::ShiftModifier
                                                     : Qt::NoModifier;
    if (name == "click")
      QTest::mouseClick(l.viewport(), Qt::LeftButton, m, pos);
    else
      QTest::mouseDClick(l.viewport(), Qt::LeftButton, m, pos);
  } else if (name == "popup") {
    Popup(a);
  } else if (name == "key") {
    CColourListCtrl& l = list(KindOf(a.get("list")));
    l.setFocus();
    QTest::keyClick(&l, Qt::Key(uidriver::KeyOf(a.get("key"))), a.num("shift") ? Qt::ShiftModifier : Qt::NoModifier);
  } else if (name == "rename") {
    CColourListCtrl& l = list(KindOf(a.get("list")));
    Rename(l, int(a.num("row")), a);
  } else if (name == "drag") {
    Drag(a);
  } else if (name == "command" && withLoader) {
    // Only an upload writes the document's file; a download's save of the
    // document first is the editor's.
    const std::string target = id == cmd::ID_UPLOAD ? app_->document().LoaderPath() : std::string();
    loader_.Run(a, frame(), target, [&] { Command(id, int(a.num("which"))); });
  } else if (name == "command") {
    Command(id, int(a.num("which")));
  } else if (name == "loader") {
    loader_.Perform(a, frame(), app_->document().LoaderPath());
  } else if (name == "filter") {
    frame().view().SetFilter(KindOf(a.get("list")), QString::fromStdString(a.get("text")));
  } else if (name == "sort") {
    list(KindOf(a.get("list"))).SortByColumn(int(a.num("column")));
  } else if (name == "heading") {
    CColourListCtrl& l = list(ListKind::Satellites);
    QTest::mouseClick(l.header()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, l.header()->height() / 2));
  } else if (name == "close") {
    frame().close();
    uidriver::Settle();
    if (!frame().isVisible()) {
      ++restarts_;
      const int index = int(a.num("file", -1));
      const std::string file =
          index >= 0 && index < int(prompter_.openChoices.size()) ? prompter_.openChoices[size_t(index)] : "";
      opened_ = !file.empty();
      Start(file.empty() ? QStringList{} : QStringList{QString::fromStdString(file)});
      prompter_.notes().push_back("restarted" + (file.empty() ? std::string() : " with " + file));
    }
  }
  uidriver::Settle();
  // An upload into the document's own file shows that file in an unchanged
  // document (the file checks below compare the two).
  const bool reloaded = !ownFile.empty() && !modifiedBefore &&
                        std::any_of(loader_.uploaded().begin(), loader_.uploaded().end(), [&](const std::string& p) {
                          std::error_code ec;
                          return fs::equivalent(p, ownFile, ec);
                        });
  if (withLoader && !reloaded) {
    if (WithoutDisplayOrder(EngineImage()) != engineBefore)
      loaderProblems_.push_back("loader-touched-document: the editor's database changed while the loader ran (" +
                                DescribeDifference(engineBefore, WithoutDisplayOrder(EngineImage())) + ")");
    if (name == "loader" && app_->document().IsModified() != modifiedBefore)
      loaderProblems_.push_back("loader-touched-document: the loader window changed the document's modified mark");
  }
  Rng tail(uint64_t(a.num("seed")) ^ 0xed17ull);
  FinishEditors(tail);
  // Exit from the menu closes the window as well.
  if (!frame().isVisible()) {
    ++restarts_;
    Start({});
  }
  for (const std::string& note : prompter_.notes())
    if (note.find("-> Yes") != std::string::npos) mayWriteDocument_ = true;
  opens_ += int(prompter_.opensAnswered().size());
}

// ---- invariants -------------------------------------------------------------------------

// A name typed in place stays shown as typed until the next refill while
// the engine keeps what fits: the engine's name must then be the start of
// the shown one, with characters outside Latin-1 standing as '?'.
bool ShownAsTyped(const QString& shown, const QString& stored) {
  const QString trimmed = QString(stored).remove(QRegularExpression("\\s+$"));
  return shown.startsWith(trimmed) || shown.trimmed().startsWith(trimmed.trimmed());
}

std::vector<std::string> DabraWindow::CheckLists() const {
  std::vector<std::string> problems;
  if (!frame().view().initialised()) return problems;
  for (int k = 0; k < 8; ++k) {
    const ListKind kind = ListKind(k);
    const auto expected =
        kind == ListKind::Satellites ? vrx::dblists::satelliteRowsInDisplayOrder() : vrx::dblists::rows(kind);
    const dabra::RecordListModel& model = list(kind).Model();
    if (model.rowCount() != int(expected.size())) {
      // Add Network shows a row before the name is typed; left empty or
      // abandoned, the row stays without a network behind it.
      const bool addedRow = kind == ListKind::Networks && model.rowCount() > int(expected.size());
      problems.push_back(std::string(addedRow ? "network-row-left" : "list-count") + ": the " + NameOf(kind) +
                         " list shows " + std::to_string(model.rowCount()) + " rows, the engine holds " +
                         std::to_string(expected.size()));
      continue;
    }
    for (int r = 0; r < model.rowCount(); ++r) {
      QString shown = model.data(model.index(r), Qt::DisplayRole).toString();
      QString stored = guicommon::FromLatin1(expected[size_t(r)].text);
      if (model.details() && model.hasParts()) {
        // Details: the parts of the row, a column each.
        QStringList shownParts, storedParts;
        for (int column = 0; column < model.columnCount(); ++column)
          shownParts << model.data(model.index(r, column), Qt::DisplayRole).toString();
        for (const std::string& part : vrx::dblists::rowParts(kind, expected[size_t(r)].slot))
          storedParts << guicommon::FromLatin1(part);
        shown = shownParts.join(" | ");
        stored = storedParts.join(" | ");
      }
      if (shown == stored) continue;
      if (model.editable() && ShownAsTyped(shown, stored)) continue;
      // A name typed in place that the engine did not take as shown:
      // characters its Latin-1 cannot hold, or a name it refused (empty, or
      // another record's).
      std::string key = "list-text";
      if (model.editable()) key = guicommon::FirstNonLatin1(shown).isEmpty() ? "rename-shown" : "rename-lossy";
      problems.push_back(key + ": row " + std::to_string(r) + " of the " + NameOf(kind) + " list shows '" +
                         shown.toStdString() + "', the engine holds '" + stored.toStdString() + "'");
      break;
    }
  }
  return problems;
}

std::vector<std::string> DabraWindow::CheckDocument() {
  std::vector<std::string> problems;
  dabra::CDabraDoc& doc = app_->document();
  const std::string path = doc.GetPathName();
  std::set<std::string> allowed(prompter_.savesAnswered().begin(), prompter_.savesAnswered().end());
  if (mayWriteDocument_) allowed.insert(pathBefore_);
  // The files an upload may write are judged by the loader's own checks.
  std::set<std::string> watched = allowed;
  watched.insert(loader_.judged().begin(), loader_.judged().end());
  for (const std::string& change : pool_.changesSince(watched))
    problems.push_back("file-touched: a file the driver did not ask to write changed: " + change);
  for (const std::string& p : allowed) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec) && p == path && !doc.IsModified()) writtenByEditor_.insert(p);
  }
  for (const std::string& p : loader_.uploaded()) writtenByEditor_.erase(p);
  if (doc.IsModified() || path.empty()) return problems;
  if (loader_.uploaded().count(path)) {
    // The receiver's image went into the document's file, and the unchanged
    // document was opened again from it: a file from elsewhere, whose
    // database is what the engine made of it.
    const std::vector<uint8_t> image = WithoutDisplayOrder(EngineImage());
    const std::vector<uint8_t> file = WithoutDisplayOrder(FilePool::read(path));
    writtenByEditor_.erase(path);
    basePath_ = path;
    baseImage_ = image;
    baseFile_ = file;
    return problems;
  }

  const std::vector<uint8_t> image = WithoutDisplayOrder(EngineImage());
  const std::vector<uint8_t> file = WithoutDisplayOrder(FilePool::read(path));
  const bool justSaved = allowed.count(path) != 0;
  if (image == file) {
    if (justSaved) {
      ++saves_;
      // Save, then open the file again: the same document (what the
      // engine holds; the satellites' order is the view's, not the file's).
      auto engineRows = [] {
        std::vector<std::vector<std::string>> texts;
        for (int k = 1; k < 8; ++k) {
          std::vector<std::string> one;
          for (const auto& row : vrx::dblists::rows(ListKind(k))) one.push_back(row.text);
          texts.push_back(one);
        }
        return texts;
      };
      const auto before = engineRows();
      frame().OpenDocumentFile(path);
      uidriver::Settle();
      ++reopens_;
      if (const std::vector<uint8_t> again = WithoutDisplayOrder(EngineImage()); again != file)
        problems.push_back("save-reopen: opening " + path + " again right after saving it gives other bytes (" +
                           DescribeDifference(file, again) + ")");
      const auto after = engineRows();
      for (size_t k = 0; k < before.size() && problems.empty(); ++k)
        if (before[k] != after[k])
          problems.push_back(
              std::string(ListKind(k + 1) == ListKind::Networks ? "save-reopen-networks" : "save-reopen") + ": the " +
              NameOf(ListKind(k + 1)) + " list differs after saving and opening " + path + " again");
      pool_.rebase();
    }
    basePath_ = path;
    baseImage_ = image;
    baseFile_ = file;
    return problems;
  }
  const bool openedNow = opened_ || std::any_of(prompter_.opensAnswered().begin(), prompter_.opensAnswered().end(),
                                                [&](const std::string& p) { return fs::weakly_canonical(p) == path; });
  if (openedNow && !writtenByEditor_.count(path)) {
    // A file from elsewhere (repaired, longer, odd bytes in unused areas):
    // the document is what the engine made of it.
    basePath_ = path;
    baseImage_ = image;
    baseFile_ = file;
    return problems;
  }
  // As it was when the document and its file were last in step (a save
  // that failed changes neither).
  if (basePath_ == path && baseImage_ == image && baseFile_ == file) return problems;
  if (justSaved && file.size() != vrx::dbfile::kFileSize)
    problems.push_back("export-over-document: a table was exported over the open document's file " + path +
                       "; the document stays marked unchanged and its file is no database any more");
  else if (image == factoryImage_)
    problems.push_back("new-keeps-file: after New the document shows no change but keeps the file " + path +
                       " (its title, and Save writes the new database over that file without a question)");
  else if (openedNow)
    problems.push_back("reopen-differs: " + path + ", written by the editor, opens to other bytes than it holds");
  else
    problems.push_back("unmodified-differs: the document is marked unchanged but differs from its file " + path);
  // Told once: a run that goes on past it (a fault whose fix is to come)
  // takes this state as the one in step.
  basePath_ = path;
  baseImage_ = image;
  baseFile_ = file;
  return problems;
}

std::vector<std::string> DabraWindow::check() {
  std::vector<std::string> problems = CheckLists();
  const auto doc = CheckDocument();
  problems.insert(problems.end(), doc.begin(), doc.end());
  problems.insert(problems.end(), loaderProblems_.begin(), loaderProblems_.end());
  problems.insert(problems.end(), otherProblems_.begin(), otherProblems_.end());
  const auto transfer = loader_.Check(frame());
  problems.insert(problems.end(), transfer.begin(), transfer.end());
  if (QApplication::overrideCursor()) problems.push_back("busy-left: the busy cursor stays on with nothing running");
  if (!frame().isVisible()) problems.push_back("window-gone: the window is closed");
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  return uidriver::RunDriver(argc, argv, "dabra_driver",
                             [](const uidriver::RunSetup& setup) { return std::make_unique<DabraWindow>(setup); });
}
