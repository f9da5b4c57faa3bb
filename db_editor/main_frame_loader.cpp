// The editor's way into the firmware loader window.
#include "db_editor/loader_dlg.h"
#include "db_editor/main_frame.h"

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
  dialog->show();
  dialog->Open(direction == LoaderDirection::Upload ? CLoaderDlg::Mode::Upload : CLoaderDlg::Mode::Download, path);
  return dialog;
}

}  // namespace dabra
