// Runbay: the launcher of the suite's windows.
#include <QApplication>

#include "gui_common/qt_prompter.h"
#include "launcher/runbay_dlg.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Runbay");
  QApplication::setApplicationVersion(SUITE_VERSION);
  guicommon::QtPrompter prompter;
  runbay::CRunbayDlg dialog(prompter);
  prompter.setParent(&dialog);
  dialog.exec();
  return 0;
}
