// The main window's File > Apply Order From: the channel positions put into
// the order of another list the user chooses, as one undo step.
#include <QLabel>

#include "gui_common/apply_order_dialog.h"
#include "gui_common/latin1_text.h"
#include "order_reference/reference_file.h"
#include "settings_editor/busy_cursor.h"
#include "settings_editor/tfform.h"
#include "settings_store/channel_order.h"

namespace sattune {

// An empty result means the user cancelled the file chooser, which opens in the folder of the last
// file chosen.
void TFForm::ApplyOrderFrom() {
  const std::optional<std::string> path = doc_.prompter.chooseOpenFile(order_reference::kFileFilter, lastFolder_);
  if (!path) return;
  // The folder is kept before the file is read, so a file that fails to read still sets where the
  // next chooser opens.
  lastFolder_ = FolderOf(*path);
  const auto read = order_reference::read(*path);
  if (!read.ok()) {
    doc_.prompter.tell(ApplicationTitle, read.error, platform::MessageKind::Error);
    return;
  }
  const std::optional<bool> favourites =
      guicommon::AskApplyOrder(doc_.runDialog, this, *path, order_reference::kindName(read.kind),
                               read.reference->entries.size(), read.reference->carriesFavourites);
  // No value means the user cancelled the question; otherwise the answer goes to
  // settings::ApplyOrder as its favourites choice.
  if (!favourites) return;
  common::order::ApplyOutcome outcome;
  {
    BusyCursor busy;
    // The rows are taken before Perform replaces the items, so ShowRestoredStore can select the
    // same positions in the reordered store.
    RememberRows();
    doc_.Perform(order_reference::kCommandName,
                 [&] { outcome = settings::ApplyOrder(doc_.store, *read.reference, *favourites); });
    ShowRestoredStore();
  }
  const std::string summary = outcome.summary();
  statusPanel_->setText(guicommon::FromLatin1(summary));
  doc_.prompter.tell(ApplicationTitle, summary, platform::MessageKind::Information);
}

}  // namespace sattune
