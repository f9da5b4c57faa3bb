// Subcommand registration and the conventions shared by the command-line
// tools.
//
// Each command lives in its own source file and registers an installer from
// a static object; main() installs them all in order. This keeps the
// commands of a tool independent of each other.
//
// Conventions every tool follows through runTool():
// - exit code 0 on success, 1 on failure, 2 on a usage error (an unknown
//   command, a missing or bad argument);
// - messages on standard error as "<tool>: <path>: <reason>";
// - --version on the tool; --quiet on every command that writes files;
// - standard output is flushed and checked before the tool exits: output
//   that could not be written is a failure.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

#include "common/result.h"

namespace clitool {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Adds one subcommand to the app. The subcommand's callback sets the exit
// code through setExitCode() (0 on success).
using Installer = std::function<void(CLI::App& app)>;

// Whether a command writes files: a writing command gets --quiet.
enum class CommandKind { Reads, Writes };

// Registers an installer; `order` sorts the commands in --help.
struct Registration {
  Registration(int order, Installer installer, CommandKind kind = CommandKind::Reads);
};

// Installs every registered command.
void installAll(CLI::App& app);

// Exit code of the command that ran.
void setExitCode(int code);
int exitCode();

// Runs a tool: parses the command line, runs the chosen command, checks
// standard output and returns the exit code. Exceptions from a command are
// printed as errors (exit 1). Temporary files of interrupted writes are
// removed when SIGINT, SIGTERM or SIGHUP ends the tool.
int runTool(CLI::App& app, int argc, char** argv);

// The running tool's name, as messages begin.
const std::string& toolName();

// Prints "<tool>: <text>" on standard error.
void printError(const std::string& text);
// Prints "<tool>: <path>: <reason>" for a failed file or device operation.
void printError(const common::Result& failure);
// Prints as printError() and sets exit code 1.
void fail(const std::string& text);
void fail(const common::Result& failure);

// Whether --quiet was given to the running command.
bool quiet();

// The one line a writing command prints once it has written a file:
// "<path>: <what>" on standard output, with the path as the user gave it.
// Nothing with --quiet, nor when the output went to standard output ("-").
void reportWritten(const std::string& path, const std::string& what = "written");

// Adds --trace FILE to a command that talks to a receiver: a protocol trace
// of the exchange, one line per chunk written or read, goes to FILE
// (replaced when it is there).
void addTraceOption(CLI::App& cmd, std::string& path);

// Adds --force to a command that creates a file; mayReplace() then lets an
// existing file be replaced only with it.
void addForceFlag(CLI::App& cmd, bool& force);
// True when `path` does not exist yet or `force` is set; otherwise prints
// "<tool>: <path>: File exists (--force replaces it)", sets exit code 1 and
// returns false.
bool mayReplace(const std::string& path, bool force);

}  // namespace clitool
