/*
 * Builds the editor's main window: its menus, toolbar and status bar, and the helper objects
 * behind the list, clipboard, import/export and print commands. Each menu command is a QAction
 * made by AddCommand and tagged with its command number in a dynamic property. Command later finds
 * an action by that number, which is how the toolbar and the clipboard wiring reuse the menu's
 * actions, so BuildMenus must run before BuildToolBar and BuildListCommands. The undo history's
 * signals drive the view's refresh and the Undo/Redo states. The recent-file list is shown in two
 * places, the File menu and the Open button's drop-down, and both are rebuilt together.
 */
#include "db_editor/main_frame.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "db_editor/apply_order_command.h"
#include "db_editor/channel_drag.h"
#include "db_editor/clipboard_commands.h"
#include "db_editor/colour_list_ctrl.h"
#include "db_editor/undo_history.h"
#include "db_editor/commands.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/find_duplicates.h"
#include "db_editor/import_export_commands.h"
#include "db_editor/list_command_ids.h"
#include "db_editor/list_commands.h"
#include "db_editor/list_menus.h"
#include "db_editor/loader_dlg.h"
#include "db_editor/pictures.h"
#include "db_editor/undo_history.h"
#include "db_engine/channel_report.h"
#include "gui_common/manual_window.h"
#include "gui_common/print_commands.h"
#include "gui_common/trace_choice.h"
#include "loader/profile_keys.h"
#include "platform/profile.h"

namespace dabra {

namespace {

// AddCommand writes this dynamic property and Command reads it; an action that never got it reads
// as 0.
constexpr const char* kCommandIdProperty = "commandId";
// The message pane's idle text.
constexpr const char* kReady = "Ready";

// A command's prompt: the status-bar text, then after a line break the
// tool tip of its toolbar button.
void SetPrompt(QAction* action, const QString& prompt) {
  // The status tip is the text before the first line break, and the tool tip is the rest; "Open an
  // existing document\nOpen" gives the status tip "Open an existing document" and the tool tip
  // "Open". A prompt without a break sets only the status tip.
  action->setStatusTip(prompt.section('\n', 0, 0));
  if (prompt.contains('\n')) action->setToolTip(prompt.section('\n', 1));
}

// Numbered from 1 with a mnemonic ampersand: index 0 and "/a/b.bin" give "&1 /a/b.bin".
QString RecentText(size_t index, const std::string& path) {
  return QString("&%1 %2").arg(index + 1).arg(QString::fromStdString(path));
}

}  // namespace

CMainFrame::CMainFrame(CDabraDoc& document, platform::Profile& profile, platform::Prompter& prompter, QWidget* parent,
                       guicommon::DialogRunner runDialog)
    : QMainWindow(parent),
      document_(document),
      profile_(profile),
      prompter_(prompter),
      recentFiles_(profile, cmd::kRecentFileCount),
      manual_(std::make_unique<guicommon::ManualAccess>(prompter, kApplicationTitle)),
      runDialog_(std::move(runDialog)) {
  setObjectName("MainFrame");
  // The default opener maps the request: the upload flag picks the direction, and the path is
  // passed only when fileGiven is set. setLoaderOpener can replace this opener.
  openLoader_ = [this](const LoaderRequest& request) {
    OpenLoaderWindow(request.upload ? LoaderDirection::Upload : LoaderDirection::Download,
                     request.fileGiven ? request.path : std::string());
  };
  history_ = new CUndoHistory(document_, this);
  view_ = new CDabraView(document_, profile_, this, runDialog_);
  setCentralWidget(view_);
  // The order matters: BuildToolBar and BuildListCommands look up actions that BuildMenus made,
  // and ConnectFilterAndDetails uses the filter pane that BuildStatusBar creates.
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  BuildListCommands();
  // After undo or redo restores a state, the view is refilled and keeps its current item.
  connect(history_, &CUndoHistory::restored, view_, &CDabraView::RefreshKeepingCurrent);
  ConnectFilterAndDetails();
  connect(history_, &CUndoHistory::stateChanged, this, &CMainFrame::UpdateEditCommands);
  // Called once directly, so Undo and Redo show the history's state before any stateChanged signal
  // arrives.
  UpdateEditCommands();
  // The entries are loaded first so that both recent-file menus are filled from them.
  recentFiles_.Load();
  RefreshRecentMenus();
  UpdateTitle();
  // The window starts just large enough for the form.
  resize(sizeHint());
}

CMainFrame::~CMainFrame() {
  // The clipboard commands follow the lists' selections and the focus, which
  // change while the window's widgets go: they go first.
  delete clipboard_;
}

// The action is appended to the menu and named "Command<id>"; the text carries the "\tCtrl+N"
// hint, while the shortcut itself is set separately. Without a handler the action starts disabled.
// Cut, Copy and Paste are made that way, and BuildListCommands gives them their slots and enabled
// states later.
QAction* CMainFrame::AddCommand(QMenu* menu, int id, const char* text, const char* shortcut,
                                std::function<void()> handler, const char* prompt) {
  QAction* action = menu->addAction(text);
  action->setProperty(kCommandIdProperty, id);
  action->setObjectName(QString("Command%1").arg(id));
  if (shortcut) action->setShortcut(QKeySequence(shortcut));
  if (prompt) SetPrompt(action, prompt);
  if (handler)
    connect(action, &QAction::triggered, this, std::move(handler));
  else
    action->setEnabled(false);  // no handler: shown disabled
  return action;
}

// Each call scans every QAction below the window, recursively through child objects, and returns
// the first one with a matching number.
QAction* CMainFrame::Command(int id) const {
  for (QAction* action : findChildren<QAction*>()) {
    if (action->property(kCommandIdProperty).toInt() == id) return action;
  }
  return nullptr;
}

void CMainFrame::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");

  fileMenu_ = bar->addMenu("&File");
  fileMenu_->setObjectName("MenuFile");
  AddCommand(
      fileMenu_, cmd::ID_FILE_NEW, "&New\tCtrl+N", "Ctrl+N", [this] { OnFileNew(); }, "Create a new document\nNew");
  AddCommand(
      fileMenu_, cmd::ID_FILE_OPEN, "&Open...\tCtrl+O", "Ctrl+O", [this] { OnFileOpen(); },
      "Open an existing document\nOpen");
  AddCommand(
      fileMenu_, cmd::ID_FILE_SAVE, "&Save\tCtrl+S", "Ctrl+S", [this] { OnFileSave(); },
      "Save the active document\nSave");
  AddCommand(
      fileMenu_, cmd::ID_FILE_SAVE_AS, "Save &As...", nullptr, [this] { OnFileSaveAs(); },
      "Save the active document with a new name\nSave As");
  AddCommand(fileMenu_, cmd::ID_IMPORT_SDX, "&Import SDX File", nullptr, [this] { importExport_->OnImportSdx(); });
  // What the import answered once, to be changed here.
  QAction* mpeg1 = AddCommand(
      fileMenu_, cmd::ID_TAKE_MPEG1_RADIO, "Take \"MPG1\" &Radio From Lists", nullptr, [] {},
      "Import SDX File takes the radio services current lists mark \"MPG1\"\nTake MPG1 Radio");
  mpeg1->setCheckable(true);
  // Checked only when the stored value is exactly 1; a missing key reads as 0.
  mpeg1->setChecked(profile_.getInt(loader::kProfileSection, loader::kMpeg1RadioKey, 0) == 1);
  connect(mpeg1, &QAction::triggered, this,
          [this](bool on) { profile_.writeInt(loader::kProfileSection, loader::kMpeg1RadioKey, on ? 1 : 0); });
  // Keeping one's own order on a fresh list.
  AddCommand(
      fileMenu_, cmd::ID_APPLY_ORDER, "Apply &Order From...", nullptr,
      [this] { ApplyOrderFrom(*view_, *history_, prompter_, *statusBar(), runDialog_, *this); },
      "Put the TV and radio lists into the order of another list\nApply Order From");
  // The channel lists as a table for spreadsheets, and such a table back.
  QMenu* fileExport = fileMenu_->addMenu("&Export");
  fileExport->setObjectName("MenuFileExport");
  AddCommand(
      fileExport, cmd::ID_EXPORT_CSV, "&CSV...", nullptr, [this] { importExport_->OnExportCsv(); },
      "Write the TV and radio channels as a table for spreadsheets\nExport CSV");
  QMenu* fileImport = fileMenu_->addMenu("I&mport");
  fileImport->setObjectName("MenuFileImport");
  AddCommand(
      fileImport, cmd::ID_IMPORT_CSV, "&CSV...", nullptr, [this] { importExport_->OnImportCsv(); },
      "Apply a table of channels: names, order, flags and favourites\nImport CSV");
  // Print, Print Preview and Export PDF go between the Import submenu and the recent files.
  BuildPrintCommands();
  fileMenu_->addSeparator();
  // The placeholder has no handler, so it is disabled; RefreshRecentMenus shows it only while the
  // list is empty.
  recentPlaceholder_ = AddCommand(fileMenu_, cmd::ID_FILE_MRU_FIRST, "Recent File");
  recentPlaceholder_->setObjectName("RecentFilePlaceholder");
  // The recent-file actions are inserted before this separator, so they sit between the
  // placeholder and Exit.
  recentEnd_ = fileMenu_->addSeparator();
  AddCommand(
      fileMenu_, cmd::ID_APP_EXIT, "E&xit", nullptr, [this] { close(); },
      "Quit the application; prompts to save documents\nExit");

  QMenu* edit = bar->addMenu("&Edit");
  edit->setObjectName("MenuEdit");
  QAction* undo = AddCommand(
      edit, cmd::ID_EDIT_UNDO, "&Undo\tCtrl+Z", "Ctrl+Z", [this] { OnEditUndo(); }, "Undo the last action\nUndo");
  // setShortcuts replaces the single shortcut AddCommand set; the first key in the list is the one
  // the menu shows.
  undo->setShortcuts({QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")});
  QAction* redo = AddCommand(
      edit, cmd::ID_EDIT_REDO, "&Redo\tCtrl+Y", "Ctrl+Y", [this] { OnEditRedo(); },
      "Redo the previously undone action\nRedo");
  redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  edit->addSeparator();
  // Passed no handler, so Cut stays disabled until BuildListCommands connects it and enables it
  // from the clipboard state.
  QAction* cut = AddCommand(edit, cmd::ID_EDIT_CUT, "Cu&t\tCtrl+X", "Ctrl+X", {},
                            "Cut the selection and put it on the Clipboard\nCut");
  cut->setShortcuts({QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")});
  QAction* copy = AddCommand(edit, cmd::ID_EDIT_COPY, "&Copy\tCtrl+C", "Ctrl+C", {},
                             "Copy the selection and put it on the Clipboard\nCopy");
  copy->setShortcuts({QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")});
  QAction* paste =
      AddCommand(edit, cmd::ID_EDIT_PASTE, "&Paste\tCtrl+V", "Ctrl+V", {}, "Insert Clipboard contents\nPaste");
  paste->setShortcuts({QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")});
  // The channel lists' keys; they act on the channel list with the focus
  // (the last one searched or moved in otherwise).
  edit->addSeparator();
  // The argument is the direction: 1 searches forward, and -1 (Find Previous) searches backward.
  AddCommand(
      edit, cmd::ID_FIND_NEXT, "Find &Next\tF3", "F3", [this] { listCommands_->FindAgain(1); },
      "Find the next channel whose name starts with the text searched for\nFind Next");
  AddCommand(
      edit, cmd::ID_FIND_PREVIOUS, "Find Pre&vious\tShift+F3", "Shift+F3", [this] { listCommands_->FindAgain(-1); },
      "Find the previous channel whose name starts with the text searched for\nFind Previous");
  AddCommand(
      edit, cmd::ID_GOTO_CHANNEL, "&Go to Channel...\tCtrl+G", "Ctrl+G", [this] { listCommands_->GoToChannel(); },
      "Go to a channel by its number\nGo to Channel");
  // The step is -1 rows for up and 1 for down, on the channel list that FocusedChannelList picks.
  AddCommand(
      edit, cmd::ID_MOVE_UP, "Move &Up\tCtrl+Up", "Ctrl+Up",
      [this] { channelDrag_->MoveSelectedBy(listCommands_->FocusedChannelList(), -1); },
      "Move the selected channels one row up\nMove Up");
  AddCommand(
      edit, cmd::ID_MOVE_DOWN, "Move Do&wn\tCtrl+Down", "Ctrl+Down",
      [this] { channelDrag_->MoveSelectedBy(listCommands_->FocusedChannelList(), 1); },
      "Move the selected channels one row down\nMove Down");

  QMenu* viewMenu = bar->addMenu("&View");
  viewMenu->setObjectName("MenuView");
  // The empty handler keeps the action enabled; BuildToolBar links its checked state to the
  // toolbar's visibility.
  QAction* toolbar = AddCommand(
      viewMenu, cmd::ID_VIEW_TOOLBAR, "&Toolbar", nullptr, [] {}, "Show or hide the toolbar\nToggle ToolBar");
  toolbar->setCheckable(true);
  toolbar->setChecked(true);
  viewMenu->addSeparator();
  // ConnectFilterAndDetails connects this action and restores its checked state from the profile.
  QAction* details = AddCommand(
      viewMenu, cmd::ID_VIEW_DETAILS, "&Details", nullptr, [] {},
      "Show the channel lists as tables; click a heading to sort\nDetails");
  details->setCheckable(true);
  AddCommand(
      viewMenu, cmd::ID_FILTER_CHANNELS, "&Filter Channels\tCtrl+F", "Ctrl+F", [this] { view_->FocusFilter(); },
      "Show only the channels whose name, service id or frequency you type\nFilter");

  QMenu* tool = bar->addMenu("&Tool");
  tool->setObjectName("MenuTool");
  AddCommand(tool, cmd::ID_DOWNLOAD, "&Download to Receiver", nullptr, [this] { OnDownload(); });
  AddCommand(tool, cmd::ID_UPLOAD, "&Upload From Receiver", nullptr, [this] { OnUpload(); });
  AddCommand(tool, cmd::ID_RESET_DATABASE, "&Reset Database", nullptr, [this] { OnResetDatabase(); });
  AddCommand(
      tool, cmd::ID_FIND_DUPLICATES, "&Find Duplicates...", nullptr,
      [this] { FindDuplicates(*view_, *history_, prompter_, this); },
      "List the channels that are there twice and keep the first of each");
  AddCommand(tool, cmd::ID_COLOUR_CONFIGURATION, "&Color Configuration", nullptr,
             [this] { view_->OnColourConfiguration(); });
  // The firmware table exports.
  QMenu* exports = tool->addMenu("Export");
  exports->setObjectName("MenuExport");
  AddCommand(exports, cmd::ID_EXPORT_TP_TABLE, "Export tp table", nullptr, [this] { importExport_->OnExportTpTable(); });
  AddCommand(exports, cmd::ID_EXPORT_PID_TABLE, "Export pid table", nullptr,
             [this] { importExport_->OnExportPidTable(); });
  tool->addSeparator();
  // The loader window takes the stored choice up when it opens; one that
  // is open already changes its trace at once.
  traceChoice_ = new guicommon::TraceChoice(tool, prompter_, [this](const std::string& path) {
    profile_.writeString(loader::kProfileSection, loader::kTraceFileKey, path);
    if (CLoaderDlg* loader = LoaderWindow()) loader->UseTrace(path);
  });
  // The menu starts with the stored path, or "" when the profile holds none.
  traceChoice_->setPath(profile_.getString(loader::kProfileSection, loader::kTraceFileKey, ""));

  QMenu* help = bar->addMenu("&Help");
  help->setObjectName("MenuHelp");
  AddCommand(
      help, cmd::ID_HELP_FINDER, "&Help Topics", "F1", [this] { OnHelpTopics(); }, "Open the manual\nHelp Topics");
  help->addSeparator();
  AddCommand(
      help, cmd::ID_APP_ABOUT, "&About Tornel...", nullptr, [this] { OnAbout(); },
      "Display program information, version number and copyright\nAbout");
}

// The channel lists on paper or in a PDF; the toolbar's Print button is the
// menu's command.
void CMainFrame::BuildPrintCommands() {
  // The report is built on each call from the document path's base name and today's date. The
  // dialog callback reads runDialog_ when it is called, so a later setDialogRunner also affects
  // printing.
  print_ = new guicommon::PrintCommands(
      [this] { return vrx::channelReport(common::report::baseName(document_.GetPathName()), common::report::today()); },
      [this] { return document_.GetPathName(); }, prompter_,
      [this](QDialog& dialog) { return runDialog_(dialog); }, this);
  fileMenu_->addSeparator();
  AddCommand(
      fileMenu_, cmd::ID_FILE_PRINT, "&Print...\tCtrl+P", "Ctrl+P", [this] { print_->Print(); },
      "Print the TV and radio lists and the favourite groups\nPrint");
  AddCommand(
      fileMenu_, cmd::ID_FILE_PRINT_PREVIEW, "Print Pre&view...", nullptr, [this] { print_->PrintPreview(); },
      "Show the pages Print would print\nPrint Preview");
  AddCommand(
      fileMenu_, cmd::ID_EXPORT_PDF, "Export P&DF...", nullptr, [this] { print_->ExportPdf(); },
      "Write the printed lists to a PDF file\nExport PDF");
}

void CMainFrame::BuildToolBar() {
  toolBar_ = addToolBar("Standard");
  toolBar_->setObjectName("ToolBar");
  toolBar_->setIconSize(QSize(16, 15));
  // An entry with id 0 stands for a separator; its picture is never drawn.
  const std::pair<int, ToolPicture> buttons[] = {
      {cmd::ID_FILE_NEW, ToolPicture::New},     {cmd::ID_FILE_OPEN, ToolPicture::Open},
      {cmd::ID_FILE_SAVE, ToolPicture::Save},   {0, ToolPicture::New},
      {cmd::ID_EDIT_CUT, ToolPicture::Cut},     {cmd::ID_EDIT_COPY, ToolPicture::Copy},
      {cmd::ID_EDIT_PASTE, ToolPicture::Paste}, {0, ToolPicture::New},
      {cmd::ID_FILE_PRINT, ToolPicture::Print}, {0, ToolPicture::New},
      {cmd::ID_APP_ABOUT, ToolPicture::About},
  };
  for (const auto& [id, picture] : buttons) {
    if (id == 0) {
      toolBar_->addSeparator();
      continue;
    }
    // Each number here must name an action that BuildMenus made; a missing one would give nullptr
    // here.
    QAction* action = Command(id);
    action->setIcon(DrawToolPicture(picture));
    toolBar_->addAction(action);
  }

  // The Open button drops down the recent files.
  recentPopup_ = new QMenu("Recent Files", this);
  recentPopup_->setObjectName("RecentFilesPopup");
  popupPlaceholder_ = recentPopup_->addAction("Recent File");
  popupPlaceholder_->setEnabled(false);
  // widgetForAction gives the button the toolbar made for Open, and the cast guards against none.
  // With MenuButtonPopup, a click on the button runs Open and the arrow drops down the recent
  // files.
  if (auto* open = qobject_cast<QToolButton*>(toolBar_->widgetForAction(Command(cmd::ID_FILE_OPEN)))) {
    open->setObjectName("OpenButton");
    open->setMenu(recentPopup_);
    open->setPopupMode(QToolButton::MenuButtonPopup);
  }

  QAction* toggle = Command(cmd::ID_VIEW_TOOLBAR);
  // This is a two-way link. Hiding the toolbar by any means clears the check, and setChecked emits
  // toggled only on a real change, so the two never loop.
  connect(toggle, &QAction::toggled, toolBar_, &QToolBar::setVisible);
  connect(toolBar_, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
}

void CMainFrame::BuildListCommands() {
  // listCommands_ must exist first, since the list menus and the clipboard commands take it.
  listCommands_ = new CListCommands(*view_, *history_, prompter_, this);
  listMenus_ = new CListMenus(*view_, *listCommands_, this);
  channelDrag_ = new CChannelDrag(*view_, *history_, this);
  importExport_ = new CImportExport(*view_, *history_, prompter_, profile_, *statusBar(), this);
  // When an import changes the MPG1 choice, the File menu's check mark follows it.
  connect(importExport_, &CImportExport::mpeg1RadioChoice, Command(cmd::ID_TAKE_MPEG1_RADIO), &QAction::setChecked);
  clipboard_ = new CClipboardCommands(*view_, *listCommands_, *history_, prompter_, *statusBar(), this);
  connect(Command(cmd::ID_EDIT_CUT), &QAction::triggered, clipboard_, &CClipboardCommands::Cut);
  connect(Command(cmd::ID_EDIT_COPY), &QAction::triggered, clipboard_, &CClipboardCommands::Copy);
  connect(Command(cmd::ID_EDIT_PASTE), &QAction::triggered, clipboard_, &CClipboardCommands::Paste);
  // Cut and Copy both depend on CanCopy; Paste depends on CanPaste.
  const auto enable = [this] {
    Command(cmd::ID_EDIT_CUT)->setEnabled(clipboard_->CanCopy());
    Command(cmd::ID_EDIT_COPY)->setEnabled(clipboard_->CanCopy());
    Command(cmd::ID_EDIT_PASTE)->setEnabled(clipboard_->CanPaste());
  };
  connect(clipboard_, &CClipboardCommands::stateChanged, this, enable);
  // Run once now for the starting state, before any stateChanged signal.
  enable();

  // Keys of the channel lists alone, shown beside their items in the lists'
  // pop-up menus.
  for (ListKind kind : {ListKind::Tv, ListKind::Radio}) {
    CColourListCtrl* list = &view_->List(kind);
    const auto addKey = [list](const char* name, QList<QKeySequence> keys, std::function<void()> handler) {
      auto* action = new QAction(list);
      action->setObjectName(name);
      action->setShortcuts(keys);
      action->setShortcutContext(Qt::WidgetShortcut);
      connect(action, &QAction::triggered, list, handler);
      list->addAction(action);
    };
    // Delete removes the selected channels of this list; F2, Return and Enter edit its selected
    // channel.
    addKey("DeleteKey", {QKeySequence(Qt::Key_Delete)}, [this, list] { listCommands_->DeleteSelectedChannels(*list); });
    addKey("EditKey", {QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
           [this, list] { listCommands_->EditSelectedChannel(*list); });
  }
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  messagePane_ = new QLabel(kReady);
  messagePane_->setObjectName("MessagePane");
  // A stretch of 1 gives the message pane the spare width and pushes the permanent panes to the
  // right.
  bar->addWidget(messagePane_, 1);
  // Shown only while a list is filtered.
  filterPane_ = new QLabel;
  filterPane_->setObjectName("FilterCountPane");
  filterPane_->hide();
  bar->addPermanentWidget(filterPane_);
  // The lock keys' state cannot be read portably: the panes stay as a
  // reminder of where they are, shown dimmed.
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    auto* pane = new QLabel(indicator);
    pane->setObjectName(QString("Indicator") + indicator);
    // Disabled labels are drawn dimmed.
    pane->setEnabled(false);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    bar->addPermanentWidget(pane);
  }
}

// Details is remembered from one session to the next; the filter boxes
// start empty.
void CMainFrame::ConnectFilterAndDetails() {
  QAction* details = Command(cmd::ID_VIEW_DETAILS);
  // Each toggle shows or hides the tables and writes 1 or 0 to the profile.
  connect(details, &QAction::toggled, this, [this](bool on) {
    view_->SetDetails(on);
    profile_.writeInt(loader::kProfileSection, loader::kDetailsKey, on ? 1 : 0);
  });
  // Connected before the state is restored, so a stored non-zero value also runs SetDetails and
  // writes back. A stored 0 leaves the action unchecked and emits nothing.
  details->setChecked(profile_.getInt(loader::kProfileSection, loader::kDetailsKey, 0) != 0);
  // The view's messages show as temporary status-bar text for 5000 ms.
  connect(view_, &CDabraView::statusText, this, [this](const QString& text) { statusBar()->showMessage(text, 5000); });
  connect(view_, &CDabraView::filterCountChanged, this, [this] {
    const QString text = view_->FilterCountText();
    filterPane_->setText(text);
    // The pane is shown only while the count text is not empty.
    filterPane_->setVisible(!text.isEmpty());
  });
}

// A temporary message wins while one is shown; otherwise this is the message pane's text, which
// starts as "Ready".
QString CMainFrame::statusMessage() const {
  const QString shown = statusBar()->currentMessage();
  return shown.isEmpty() ? messagePane_->text() : shown;
}

void CMainFrame::RefreshRecentMenus() {
  // In the File menu the entries go before recentEnd_; in the popup a null position appends them.
  FillRecentFiles(fileMenu_, recentEnd_, recentInFileMenu_);
  recentPlaceholder_->setVisible(recentFiles_.entries().empty());
  FillRecentFiles(recentPopup_, nullptr, recentInPopup_);
  popupPlaceholder_->setVisible(recentFiles_.entries().empty());
}

// The old actions are removed and released with deleteLater rather than deleted at once. This runs
// from OnRecentFile, inside the triggered handler of one of these very actions.
void CMainFrame::FillRecentFiles(QMenu* menu, QAction* before, std::vector<QAction*>& shown) {
  for (QAction* action : shown) {
    menu->removeAction(action);
    action->deleteLater();
  }
  shown.clear();
  const auto& entries = recentFiles_.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* action = new QAction(RecentText(i, entries[i]), menu);
    action->setObjectName(QString("RecentFile%1").arg(i + 1));
    action->setStatusTip("Open this document");
    // Only the index is captured; OnRecentFile reads the entry when the action is clicked and
    // ignores an index past the end of the list.
    connect(action, &QAction::triggered, this, [this, i] { OnRecentFile(i); });
    menu->insertAction(before, action);
    shown.push_back(action);
  }
}

void CMainFrame::UpdateTitle() {
  // The document's title followed by " - Tornel".
  setWindowTitle(QString::fromStdString(document_.GetTitle()) + " - " + kApplicationTitle);
}

}  // namespace dabra
