/*
 * Chooses the application type from argv before Qt parses it.
 */
#include "gui_common/command_line.h"

#include <QApplication>
#include <cstring>

namespace guicommon {

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
  // Only exact matches count; abbreviations or attached values still start a QApplication.
  for (int i = 1; i < argc; ++i) {
    for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"})
      if (std::strcmp(argv[i], option) == 0) return std::make_unique<QCoreApplication>(argc, argv);
  }
  return std::make_unique<QApplication>(argc, argv);
}

}  // namespace guicommon
