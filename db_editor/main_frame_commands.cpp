// The main window's document commands, help and the About box.
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "db_editor/commands.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/main_frame.h"
#include "db_editor/pictures.h"
#include "db_editor/undo_history.h"
#include "db_engine/database_lists.h"
#include "gui_common/manual_window.h"
#include "platform/prompter.h"

namespace dabra {

namespace {

std::string FolderOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

class CAboutBox : public QDialog {
 public:
  explicit CAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle("About Tornel");
    auto* icon = new QLabel;
    icon->setPixmap(DrawToolPicture(ToolPicture::Open).pixmap(32, 32));
    auto* text = new QLabel("Tornel Version 1.0");
    text->setObjectName("AboutText");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
  }
};

}  // namespace

void CMainFrame::setDialogRunner(guicommon::DialogRunner runner) {
  runDialog_ = runner;
  view_->setDialogRunner(std::move(runner));
}

void CMainFrame::OnFileNew() {
  if (!SaveModified()) return;
  document_.OnNewDocument();
  AfterNewOrOpen();
}

void CMainFrame::OnFileOpen() {
  const std::string start = document_.GetPathName().empty() ? lastFolder_ : document_.GetPathName();
  const std::optional<std::string> path = prompter_.chooseOpenFile(kDatabaseFileFilter, start);
  if (!path) return;
  lastFolder_ = FolderOf(*path);
  OpenDocumentFile(*path);
}

// A file that cannot be opened leaves the document on screen as it was.
common::Result CMainFrame::OpenDocumentFile(const std::string& path) {
  if (!SaveModified())
    return common::Result::failure(common::ErrorKind::Interrupted, path, "not opened: the user cancelled");
  const common::Result opened = document_.OnOpenDocument(path);
  if (!opened) {
    ShowError("Cannot open " + opened.error);
    return opened;
  }
  // A file that was altered on opening is not the document's file: it
  // does not become a recent file either.
  if (!document_.GetPathName().empty()) {
    recentFiles_.Add(document_.GetPathName());
    RefreshRecentMenus();
  }
  AfterNewOrOpen();
  TellOpenNotes();
  return opened;
}

void CMainFrame::OnRecentFile(size_t index) {
  if (index >= recentFiles_.entries().size()) return;
  const std::string path = recentFiles_.entries()[index];
  const common::Result opened = OpenDocumentFile(path);
  // A file that could not be opened leaves the list; after a cancelled
  // question it stays.
  if (opened || opened.kind == common::ErrorKind::Interrupted) return;
  recentFiles_.Remove(index);
  RefreshRecentMenus();
}

bool CMainFrame::OnFileSave() {
  if (document_.GetPathName().empty()) return OnFileSaveAs();
  const common::Result saved = document_.OnSaveDocument(document_.GetPathName());
  if (!saved) {
    ShowError(saved.error);
    return false;
  }
  history_->MarkSaved();
  return true;
}

bool CMainFrame::OnFileSaveAs() {
  const std::string suggested = document_.SuggestedSavePath();
  const std::string start = suggested.empty() ? lastFolder_ : suggested;
  const std::optional<std::string> path = prompter_.chooseSaveFile(kDatabaseFileFilter, start);
  if (!path) return false;
  lastFolder_ = FolderOf(*path);
  const common::Result saved = document_.OnSaveDocument(*path);
  if (!saved) {
    ShowError(saved.error);
    return false;
  }
  history_->MarkSaved();
  recentFiles_.Add(document_.GetPathName());
  RefreshRecentMenus();
  UpdateTitle();
  return true;
}

bool CMainFrame::SaveModified() {
  if (!document_.IsModified()) return true;
  const std::string question = "Save changes to " + document_.GetTitle() + "?";
  switch (prompter_.ask(kApplicationTitle, question, platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes:
      return OnFileSave();
    case platform::Answer::No:
      return true;
    default:
      return false;
  }
}

// The window shrinks back to the form where the user made it larger; it
// never grows.
void CMainFrame::AfterNewOrOpen() {
  if (isVisible()) {
    const QSize extra = view_->size() - view_->FormSize();
    resize(width() - std::max(0, extra.width()), height() - std::max(0, extra.height()));
  }
  view_->OnInitialUpdate();
  // Nothing before New or Open can be gone back to; the document's mark
  // tells whether it starts as its file (the program's own first database
  // and an altered file do not).
  history_->Clear(!document_.IsModified());
  UpdateTitle();
}

void CMainFrame::OnEditUndo() { history_->Undo(); }

void CMainFrame::OnEditRedo() { history_->Redo(); }

QString ResetStatusText(int channels) {
  return QString("Reset: %1 channels removed \u2014 Ctrl+Z to undo").arg(channels);
}

void CMainFrame::OnResetDatabase() {
  using vrx::dblists::ListKind;
  using vrx::dblists::rowSlots;
  const int channels = int(rowSlots(ListKind::Tv).size() + rowSlots(ListKind::Radio).size());
  // A database that was the factory one already gives no step to undo.
  if (history_->Perform("Reset Database", [this] { view_->OnResetDatabase(); }))
    statusBar()->showMessage(ResetStatusText(channels));
}

void CMainFrame::UpdateEditCommands() {
  QAction* undo = Command(cmd::ID_EDIT_UNDO);
  QAction* redo = Command(cmd::ID_EDIT_REDO);
  if (!undo || !redo) return;
  undo->setText(history_->UndoMenuText());
  undo->setEnabled(history_->CanUndo());
  redo->setText(history_->RedoMenuText());
  redo->setEnabled(history_->CanRedo());
}

void CMainFrame::ShowError(const std::string& text) {
  prompter_.tell(kApplicationTitle, text, platform::MessageKind::Error);
}

// The file was loaded, but not as it is: the user learns what changed and
// that the file itself stays as it was.
void CMainFrame::TellOpenNotes() {
  const std::string& path = document_.AlteredFile();
  if (path.empty()) return;
  std::string text;
  for (const std::string& note : document_.notes().describe(path)) text += note + ".\n";
  text += "The database opens as a new document; saving it writes a new file and leaves " + path + " as it is.";
  prompter_.tell(kApplicationTitle, text, platform::MessageKind::Warning);
}

void CMainFrame::OnHelpTopics() { manual_->Show(); }

void CMainFrame::OnAbout() {
  CAboutBox box(this);
  runDialog_(box);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (SaveModified())
    event->accept();
  else
    event->ignore();
}

}  // namespace dabra
