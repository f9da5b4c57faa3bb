// The main window's transfer commands: Download and Upload, each one run of
// the transfer dialog.
#include <QTreeWidget>

#include "settings_editor/download_dialog.h"
#include "settings_editor/tfform.h"

namespace sattune {

void TFForm::Download() {
  TDownloadDlg dialog(prompter_, this);
  dialog.Execute(portNumber_, store_, true, runDialog_);
}

void TFForm::Upload() {
  // An upload replaces the whole store: offer to keep unsaved changes first,
  // as before any other command that replaces the document.
  if (!AskToSaveChanges()) return;
  TDownloadDlg dialog(prompter_, this);
  dialog.Execute(portNumber_, store_, false, runDialog_);
  // Also after a refused record left the dialog open and the user cancelled
  // it: the rows stand for items the store no longer has.
  if (!dialog.storeReplaced()) return;
  ShowUploadedStore();
  // The store no longer matches the file: closing must ask before losing it.
  modified_ = true;
}

void TFForm::ShowUploadedStore() {
  ResetLists();
  FillSatelliteList();
  if (satellites_->topLevelItemCount() > 0) satellites_->setCurrentItem(satellites_->topLevelItem(0));
  FillChannelList();
  if (channels_->topLevelItemCount() > 0) channels_->setCurrentItem(channels_->topLevelItem(0));
  if (store_.GroupCount() > 0 && groups_->topLevelItemCount() > 0) {
    groups_->setCurrentItem(groups_->topLevelItem(0));
    SelectGroup(groups_->topLevelItem(0));
  }
}

}  // namespace sattune
