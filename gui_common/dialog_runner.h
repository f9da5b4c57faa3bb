// How a window runs its modal dialogs. The programs run them with
// QDialog::exec(); the window tests and the random-action drivers hand the
// windows a runner that fills and answers each dialog instead, so that
// nothing ever waits on a real modal dialog.
#pragma once

#include <functional>

class QDialog;

namespace guicommon {

// Runs the dialog and gives its result as QDialog::exec() does.
using DialogRunner = std::function<int(QDialog&)>;

// The programs' runner: QDialog::exec().
int ExecDialog(QDialog& dialog);

}  // namespace guicommon
