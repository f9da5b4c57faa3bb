// Subcommand registration for the command-line tools.
//
// Each command lives in its own source file and registers an installer from
// a static object; main() installs them all in order. This keeps the
// commands of a tool independent of each other.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>

namespace clitool {

// Adds one subcommand to the app. The subcommand's callback sets the exit
// code through setExitCode() (0 on success).
using Installer = std::function<void(CLI::App& app)>;

// Registers an installer; `order` sorts the commands in --help.
struct Registration {
  Registration(int order, Installer installer);
};

// Installs every registered command.
void installAll(CLI::App& app);

// Exit code of the command that ran.
void setExitCode(int code);
int exitCode();

// Runs a tool: parses the command line, runs the chosen command and returns
// its exit code. Exceptions from a command are printed as errors (exit 1).
int runTool(CLI::App& app, int argc, char** argv);

}  // namespace clitool
