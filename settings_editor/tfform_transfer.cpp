// The main window's transfer commands: Download and Upload, each one run of
// the transfer dialog.
#include "settings_editor/tfform.h"

#include "gui_common/trace_choice.h"
#include "link/host/link_host.h"
#include "settings_editor/download_dialog.h"

namespace sattune {

// Each transfer opens the port afresh, and its trace replaces the file.
bool TFForm::StartTrace() {
  if (linkra::LinkHost::setTrace(traceChoice_->path())) return true;
  doc_.prompter.tell(ApplicationTitle, guicommon::TraceChoice::FailureText(linkra::LinkHost::openFailure()),
                     platform::MessageKind::Error);
  return false;
}

void TFForm::Download() {
  if (!StartTrace()) return;
  TDownloadDlg dialog(doc_.prompter, this);
  dialog.Execute(portNumber_, doc_.store, true, doc_.runDialog);
}

void TFForm::Upload() {
  // An upload replaces the whole store: offer to keep unsaved changes first,
  // as before any other command that replaces the document.
  if (!AskToSaveChanges() || !StartTrace()) return;
  TDownloadDlg dialog(doc_.prompter, this);
  // The receiver's store replaces the document's as one step: undoing it
  // brings the document back.
  doc_.Perform("Upload", [&] { dialog.Execute(portNumber_, doc_.store, false, doc_.runDialog); });
  // Also after a refused record left the dialog open and the user cancelled
  // it: the lists must show the store the receiver sent, from its start.
  if (!dialog.storeReplaced()) return;
  ShowStore(ChannelShown::First);
}

}  // namespace sattune
