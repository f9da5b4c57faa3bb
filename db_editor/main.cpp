// Dabra, the database editor shown as "Tornel": one window over one
// receiver database.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <iostream>

#include "db_editor/dabra_app.h"
#include "gui_common/qt_profile.h"
#include "gui_common/command_line.h"
#include "gui_common/qt_prompter.h"

int main(int argc, char* argv[]) {
  const std::unique_ptr<QCoreApplication> app = guicommon::MakeApplication(argc, argv);
  QApplication::setApplicationName(dabra::kApplicationTitle);
  QApplication::setApplicationVersion(SUITE_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Edits the satellites, transponders, channels, networks and favourite groups of a "
      "receiver database (.bin).");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("file", "A database file (.bin) to open at start.", "[file]");
  const QCommandLineOption loaderOption(
      "loader", "Open the firmware loader window (S/W Loader) at start, handed the file named, to download it.");
  parser.addOption(loaderOption);
  // process() handles --help and --version itself and stops on an unknown option, so these never
  // reach the editor.
  parser.process(*app);

  guicommon::QtProfile profile(dabra::kProfileCompany, dabra::kProfileApplication);
  guicommon::QtPrompter prompter;
  dabra::CDabraApp editor(profile, prompter);
  // InitInstance gets the program path and the positional file names, and is handed std::cerr;
  // when it fails, the process ends with status 1 before any window is shown.
  if (!editor.InitInstance(QFile::decodeName(argv[0]), parser.positionalArguments(), std::cerr)) return 1;
  // The prompter's dialogs can be parented to the frame only now that InitInstance has made the
  // frame.
  prompter.setParent(editor.frame());
  editor.frame()->show();
  // With --loader, the loader window opens in download mode on the first positional argument;
  // value(0) gives an empty path when no file was named.
  if (parser.isSet(loaderOption))
    editor.frame()->OpenLoaderWindow(dabra::LoaderDirection::Download,
                                     QFile::encodeName(parser.positionalArguments().value(0)).toStdString());
  return QApplication::exec();
}
