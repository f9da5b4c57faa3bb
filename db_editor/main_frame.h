// The database editor's main window: the menu, the toolbar with the Open
// button's recent-file drop-down, the status bar, and the view. It also
// carries the document commands (New, Open, the recent files, Save, Save
// As, Exit), help and the About box; the database commands are the view's.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "db_editor/recent_file_list.h"
#include "gui_common/dialog_runner.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QToolBar;

namespace platform {
class Profile;
class Prompter;
}  // namespace platform

namespace guicommon {
class ManualAccess;
class PrintCommands;
class TraceChoice;
}  // namespace guicommon

namespace dabra {

class CDabraDoc;
class CDabraView;
class CImportExport;
class CListCommands;
class CListMenus;
class CChannelDrag;
class CClipboardCommands;
class CUndoHistory;
class CLoaderDlg;
class CUndoHistory;

// What the firmware loader window does with the path it is handed.
enum class LoaderDirection { Download, Upload };

inline constexpr const char* kApplicationTitle = "Tornel";
// The status bar after Reset Database, for the `channels` the database held.
QString ResetStatusText(int channels);

inline constexpr const char* kDatabaseFileFilter = "Database Files (*.bin)|*.bin|All Files (*.*)|*||";

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // Dialogs run through `runDialog` (tests fill and answer them).
  CMainFrame(CDabraDoc& document, platform::Profile& profile, platform::Prompter& prompter, QWidget* parent = nullptr,
             guicommon::DialogRunner runDialog = guicommon::ExecDialog);
  ~CMainFrame() override;

  CDabraView& view() const { return *view_; }
  CDabraDoc& document() const { return document_; }
  // Undo and redo: every command that changes the document is a step.
  CUndoHistory& history() const { return *history_; }
  RecentFileList& recentFiles() { return recentFiles_; }
  // The action of a command number; nullptr for none.
  QAction* Command(int id) const;
  // The recent-file drop-down of the Open button.
  QMenu* RecentFilesPopup() const { return recentPopup_; }
  QMenu* FileMenu() const { return fileMenu_; }

  // --- document commands
  void OnFileNew();
  void OnFileOpen();
  // The document commands on a file named already (recent files, the
  // command line). A failure was shown to the user; a question the user
  // cancelled gives ErrorKind::Interrupted.
  common::Result OpenDocumentFile(const std::string& path);
  bool OnFileSave();
  bool OnFileSaveAs();
  void OnRecentFile(size_t index);
  // The question before the document is replaced or closed; false when the
  // user cancelled (or a save that was asked for did not happen).
  bool SaveModified();

  // --- Edit and Tool commands that change the document
  void OnEditUndo();
  void OnEditRedo();
  // Reset Database asks nothing, since it can be undone; the status bar
  // says so.
  void OnResetDatabase();

  // --- frame and application commands
  // Help Topics: the manual's window (one for the application).
  void OnHelpTopics();
  void OnAbout();
  guicommon::ManualAccess& manual() const { return *manual_; }
  // Another way to run the dialogs from now on, the view's too.
  void setDialogRunner(guicommon::DialogRunner runner);

  // The firmware loader window (main_frame_loader.cpp), modeless, handed
  // `path` ("" for none) to download or to upload into. It owns the port
  // while it is open, so there is one at a time: while one is open it is
  // brought to the front as it is, and nothing is handed over.
  CLoaderDlg* OpenLoaderWindow(LoaderDirection direction, const std::string& path = {});
  // The open loader window; nullptr when none is.
  CLoaderDlg* LoaderWindow() const;
  void AfterImageUploaded(const std::string& path);
  // --- Download and Upload (loader_commands.cpp): the firmware loader
  // window on the document's file. Download first offers to save a changed
  // document.
  struct LoaderRequest {
    std::string path;        // the document's file, "" for none
    bool fileGiven = false;  // a file was named
    bool upload = false;     // start in upload mode (only with a file)
  };
  using LoaderOpener = std::function<void(const LoaderRequest& request)>;
  void setLoaderOpener(LoaderOpener opener) { openLoader_ = std::move(opener); }
  void OnDownload();
  void OnUpload();

  // The list commands, their menus, the channel drag and the file imports
  // and exports.
  CListCommands& listCommands() const { return *listCommands_; }
  CListMenus& listMenus() const { return *listMenus_; }
  CChannelDrag& channelDrag() const { return *channelDrag_; }
  CImportExport& importExport() const { return *importExport_; }
  CClipboardCommands& clipboardCommands() const { return *clipboard_; }
  // Print, Print Preview and Export PDF of the channel lists.
  guicommon::PrintCommands& printCommands() const { return *print_; }

  // "<document title> - Tornel".
  void UpdateTitle();
  // The message pane's idle text.
  QString statusMessage() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Building (main_frame.cpp).
  void BuildMenus();
  void BuildPrintCommands();
  void BuildToolBar();
  void BuildStatusBar();
  QAction* AddCommand(QMenu* menu, int id, const char* text, const char* shortcut = nullptr,
                      std::function<void()> handler = {}, const char* prompt = nullptr);
  // Both places that list the recent files, after every change of the list.
  void RefreshRecentMenus();
  void FillRecentFiles(QMenu* menu, QAction* before, std::vector<QAction*>& shown);
  void BuildListCommands();
  void ConnectFilterAndDetails();

  // Command helpers (main_frame_commands.cpp).
  void AfterNewOrOpen();
  void ShowError(const std::string& text);
  void TellOpenNotes();
  // The Undo and Redo commands' texts and states follow the history.
  void UpdateEditCommands();

  CDabraDoc& document_;
  platform::Profile& profile_;
  platform::Prompter& prompter_;
  CUndoHistory* history_ = nullptr;
  CDabraView* view_ = nullptr;
  RecentFileList recentFiles_;
  std::unique_ptr<guicommon::ManualAccess> manual_;
  guicommon::DialogRunner runDialog_;
  LoaderOpener openLoader_;
  std::string lastFolder_;
  CListCommands* listCommands_ = nullptr;
  CListMenus* listMenus_ = nullptr;
  CChannelDrag* channelDrag_ = nullptr;
  CImportExport* importExport_ = nullptr;
  CClipboardCommands* clipboard_ = nullptr;
  guicommon::PrintCommands* print_ = nullptr;

  QMenu* fileMenu_ = nullptr;
  QAction* recentPlaceholder_ = nullptr;
  QAction* recentEnd_ = nullptr;
  std::vector<QAction*> recentInFileMenu_;
  QMenu* recentPopup_ = nullptr;
  QAction* popupPlaceholder_ = nullptr;
  std::vector<QAction*> recentInPopup_;
  QToolBar* toolBar_ = nullptr;
  QLabel* messagePane_ = nullptr;
  QLabel* filterPane_ = nullptr;
  // "Write a trace" of the Tool menu, kept in the profile for the loader.
  guicommon::TraceChoice* traceChoice_ = nullptr;
};

}  // namespace dabra
