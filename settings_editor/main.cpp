// Sattune, the settings editor: one main window over one settings store.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>

#include "gui_common/command_line.h"
#include "gui_common/qt_profile.h"
#include "gui_common/qt_prompter.h"
#include "settings_editor/tfform.h"

int main(int argc, char* argv[]) {
  // The application object is made first, because the parser below processes its arguments.
  const std::unique_ptr<QCoreApplication> app = guicommon::MakeApplication(argc, argv);
  QApplication::setApplicationName(sattune::ApplicationTitle);
  QApplication::setApplicationVersion(SUITE_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription("Edits the satellites, transponders, channels and favourite groups of a receiver.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("file", "A settings file (.tcd) to open at start.", "[file]");
  // process prints the help or version text itself and exits, before any window is built.
  parser.process(*app);

  guicommon::QtPrompter prompter;
  guicommon::QtProfile profile(sattune::ApplicationTitle, sattune::ApplicationTitle);
  sattune::TFForm window(prompter);
  // The profile is declared before the window, so it outlives the window that uses it.
  window.UseProfile(profile);
  prompter.setParent(&window);
  // The name in the file system's own encoding.
  if (!parser.positionalArguments().isEmpty())
    window.OpenFile(QFile::encodeName(parser.positionalArguments().first()).toStdString());
  // Any file is opened before the window is shown. Only the first positional argument is used; the
  // rest are ignored.
  window.show();
  // Runs the event loop until the application quits; its result becomes the process's exit code.
  return QApplication::exec();
}
