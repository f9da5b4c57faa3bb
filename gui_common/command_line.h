// The programs' command lines: --help and --version work on a terminal
// without a display.
#pragma once

#include <QCoreApplication>
#include <memory>

namespace guicommon {

// A QCoreApplication when the command line asks for --help or --version
// (they need no display, and the platform would refuse to start without
// one), else a QApplication for the windows.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv);

}  // namespace guicommon
