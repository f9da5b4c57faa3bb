/*
 * Supplies the programs' DialogRunner, which simply calls exec().
 */
#include "gui_common/dialog_runner.h"

#include <QDialog>

namespace guicommon {

int ExecDialog(QDialog& dialog) { return dialog.exec(); }

}  // namespace guicommon
