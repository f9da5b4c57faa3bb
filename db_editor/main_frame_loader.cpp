// The editor's way into the firmware loader window.
#include <QFile>

#include "common/file_io.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/loader_dlg.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"

namespace dabra {

// A closed window may wait for its deletion a little longer; it no longer counts.
CLoaderDlg* CMainFrame::LoaderWindow() const {
  for (CLoaderDlg* dialog : findChildren<CLoaderDlg*>(QString(), Qt::FindDirectChildrenOnly))
    if (!dialog->isClosed()) return dialog;
  return nullptr;
}

CLoaderDlg* CMainFrame::OpenLoaderWindow(LoaderDirection direction, const std::string& path) {
  if (CLoaderDlg* open = LoaderWindow()) {
    open->raise();
    open->activateWindow();
    return open;
  }
  auto* dialog = new CLoaderDlg(profile_, prompter_, this);
  dialog->setDialogRunner([this](QDialog& device) { return runDialog_(device); });
  connect(dialog, &CLoaderDlg::imageUploaded, this,
          [this](const QString& path) { AfterImageUploaded(QFile::encodeName(path).toStdString()); });
  dialog->show();
  dialog->Open(direction == LoaderDirection::Upload ? CLoaderDlg::Mode::Upload : CLoaderDlg::Mode::Download, path);
  return dialog;
}

// The receiver's image went into the document's own file: an unchanged
// document shows the file as it now is, so that what the window shows and
// what Save would write stay the file's. A changed document stays on screen,
// marked as differing from its file, also when undone to the state it was
// last saved in: that file is gone.
void CMainFrame::AfterImageUploaded(const std::string& path) {
  const std::string& own = document_.GetPathName();
  if (own.empty() || common::fileio::distinctFiles(own, path)) return;
  if (document_.IsModified()) {
    history_->ForgetSavedState();
    return;
  }
  OpenDocumentFile(own);
}

}  // namespace dabra
