/*
 * Runs the apply-channel-order command. The user picks a reference file, the file is read, and a
 * dialog confirms it and asks whether favourites are applied too. The order is then applied inside
 * history.Perform under the command's name. Cancelling either prompt, or a read error, ends the
 * command before anything is applied. Afterwards the view is refreshed, and the outcome summary
 * goes both to the status bar and to an information message.
 */
#include "db_editor/apply_order_command.h"

#include <QStatusBar>
#include <QString>

#include "db_editor/dabra_view.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/channel_order.h"
#include "gui_common/apply_order_dialog.h"
#include "gui_common/latin1_text.h"
#include "order_reference/reference_file.h"
#include "platform/prompter.h"

namespace dabra {

void ApplyOrderFrom(CDabraView& view, CUndoHistory& history, platform::Prompter& prompter, QStatusBar& statusBar,
                    const guicommon::DialogRunner& runDialog, QWidget& parent) {
  const std::optional<std::string> path = prompter.chooseOpenFile(order_reference::kFileFilter, "");
  if (!path) return;
  const auto read = order_reference::read(*path);
  if (!read.ok()) {
    prompter.tell(kApplicationTitle, read.error, platform::MessageKind::Error);
    return;
  }
  const std::optional<bool> favourites =
      guicommon::AskApplyOrder(runDialog, &parent, *path, order_reference::kindName(read.kind),
                               read.reference->entries.size(), read.reference->carriesFavourites);
  if (!favourites) return;
  common::order::ApplyOutcome outcome;
  // The lambda captures outcome by reference and stores the result of the apply in it. The summary
  // below reads it after Perform returns.
  history.Perform(order_reference::kCommandName,
                  [&] { outcome = vrx::channel_order::apply(*read.reference, *favourites); });
  view.RefreshAll();
  const std::string summary = outcome.summary();
  // The status bar gets the summary through FromLatin1, while the prompter takes the std::string
  // as it is.
  statusBar.showMessage(guicommon::FromLatin1(summary));
  prompter.tell(kApplicationTitle, summary, platform::MessageKind::Information);
}

}  // namespace dabra
