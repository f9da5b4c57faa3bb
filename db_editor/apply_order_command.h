// File "Apply Order From...": the TV and radio lists put into the order of
// another list the user chooses (a database, a SatCoDx list, a channel
// table or a settings file), as one undo step, with the counts shown.
#pragma once

#include "gui_common/dialog_runner.h"

class QStatusBar;
class QWidget;

namespace platform {
class Prompter;
}  // namespace platform

namespace dabra {

class CDabraView;
class CUndoHistory;

// Asks for the reference, then shows it in a dialog (run by `runDialog`)
// whose check box takes its favourite groups and flags too, where it keeps
// them. A reference that cannot be read is told and nothing changes; so
// does a cancel of either.
void ApplyOrderFrom(CDabraView& view, CUndoHistory& history, platform::Prompter& prompter, QStatusBar& statusBar,
                    const guicommon::DialogRunner& runDialog, QWidget& parent);

}  // namespace dabra
