#include "db_editor/apply_order_command.h"

#include <QStatusBar>
#include <QString>

#include "db_editor/dabra_view.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/channel_order.h"
#include "gui_common/latin1_text.h"
#include "order_reference/reference_file.h"
#include "platform/prompter.h"

namespace dabra {

void ApplyOrderFrom(CDabraView& view, CUndoHistory& history, platform::Prompter& prompter, QStatusBar& statusBar) {
  const std::optional<std::string> path = prompter.chooseOpenFile(order_reference::kFileFilter, "");
  if (!path) return;
  const auto read = order_reference::read(*path);
  if (!read.ok()) {
    prompter.tell(kApplicationTitle, read.error, platform::MessageKind::Error);
    return;
  }
  bool favourites = false;
  if (read.reference->carriesFavourites) {
    const platform::Answer answer =
        prompter.ask(kApplicationTitle, order_reference::kFavouritesQuestion, platform::Buttons::YesNoCancel);
    if (answer == platform::Answer::Cancel) return;
    favourites = answer == platform::Answer::Yes;
  }
  common::order::ApplyOutcome outcome;
  history.Perform(order_reference::kCommandName,
                  [&] { outcome = vrx::channel_order::apply(*read.reference, favourites); });
  view.RefreshAll();
  const std::string summary = outcome.summary();
  statusBar.showMessage(guicommon::FromLatin1(summary));
  prompter.tell(kApplicationTitle, summary, platform::MessageKind::Information);
}

}  // namespace dabra
