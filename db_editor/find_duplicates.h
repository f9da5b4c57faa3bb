// Tool > Find Duplicates of the database editor: the shared duplicates dialog
// over the engine's TV and radio lists.
#pragma once

class QWidget;

namespace platform {
class Prompter;
}

namespace dabra {

class CDabraView;
class CUndoHistory;

// Runs the dialog through the view's dialog runner, or says that there are no
// duplicates. Choosing a channel selects it in its TV or radio list; keeping
// the first of each group deletes the others through the engine's channel
// delete, as one undo step, and takes their rows out of the lists.
void FindDuplicates(CDabraView& view, CUndoHistory& history, platform::Prompter& prompter, QWidget* parent);

}  // namespace dabra
