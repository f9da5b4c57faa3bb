// File "Apply Order From...": the TV and radio lists put into the order of
// another list the user chooses (a database, a SatCoDx list, a channel
// table or a settings file), as one undo step, with the counts shown.
#pragma once

class QStatusBar;

namespace platform {
class Prompter;
}  // namespace platform

namespace dabra {

class CDabraView;
class CUndoHistory;

// Asks for the reference, then (when it keeps them) whether to take its
// favourite groups and flags too. A reference that cannot be read is told
// and nothing changes; so does a cancel at either question.
void ApplyOrderFrom(CDabraView& view, CUndoHistory& history, platform::Prompter& prompter, QStatusBar& statusBar);

}  // namespace dabra
