// The window programs answer --help and --version on a plain terminal,
// without a display.
#include <gtest/gtest.h>

#include <string>

#include "common/test_support/rxsim_process.h"
#include "common/test_support/test_support.h"

namespace {

TEST(WindowProgramsTest, HelpAndVersionNeedNoDisplay) {
  const struct {
    const char* program;
    const char* version;
  } cases[] = {{"sattune", "Sattune 0.1.0"}, {"dabra", "Tornel 0.1.0"}, {"runbay", "Runbay 0.1.0"}};
  // env -u clears the display variables, so each program must answer without reaching a window
  // system.
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
  for (const auto& c : cases) {
    // Names the program in any failure from this iteration.
    SCOPED_TRACE(c.program);
    const std::string program = testsupport::binDir() + "/" + c.program;
    const testsupport::CommandRun version = testsupport::runCommand(noDisplay + program + " --version");
    EXPECT_EQ(version.exitCode, 0) << version.err;
    // The version output must be exactly that line plus a newline; help only needs to mention
    // --version.
    EXPECT_EQ(version.out, std::string(c.version) + "\n");
    const testsupport::CommandRun help = testsupport::runCommand(noDisplay + program + " --help");
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
  }
}

}  // namespace
