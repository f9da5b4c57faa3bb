// Runbay: the launcher of the suite's windows.
#include <QApplication>
#include <QCommandLineParser>
#include <memory>

#include "gui_common/command_line.h"
#include "gui_common/qt_prompter.h"
#include "launcher/runbay_dlg.h"

int main(int argc, char* argv[]) {
  // MakeApplication owns the application object, which must exist before the parser and the
  // widgets are used.
  const std::unique_ptr<QCoreApplication> app = guicommon::MakeApplication(argc, argv);
  QApplication::setApplicationName("Runbay");
  QApplication::setApplicationVersion(SUITE_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Starts the suite's editors: the database editor (Loader2.3.exe) and the settings editor (Sattune3.1.exe), "
      "from the current folder.");
  parser.addHelpOption();
  parser.addVersionOption();
  // process handles --help and --version itself. For those options Qt prints the text and ends the
  // program before any window is made.
  parser.process(*app);

  guicommon::QtPrompter prompter;
  runbay::CRunbayDlg dialog(prompter);
  // The prompter is made before the dialog because the dialog holds a reference to it; it is
  // parented only once the dialog exists.
  prompter.setParent(&dialog);
  dialog.exec();
  // The exec result is not used, so the exit code is 0 however the window is closed.
  return 0;
}
