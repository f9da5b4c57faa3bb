/*
 * Collects subcommand installers from static Registration objects, installs them in order and runs
 * one command with its standard output checked. Function-local statics hold the registry, the exit
 * code, the quiet flag and the tool name. runTool swaps std::cout's buffer for
 * CheckedStandardOutput, then runCommand sets the tool name, installs every command, refuses an
 * unknown command word and parses. The chosen command's callback runs during the parse and sets
 * the exit code. Afterwards checkStandardOutput turns output that was not written into exit 1, and
 * std::cout gets its own buffer back.
 */
#include "tools/common/cli_registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "common/temporary_files.h"
#include "tools/common/standard_streams.h"

namespace clitool {

namespace {

struct Entry {
  int order;
  Installer install;
  CommandKind kind;
};

std::vector<Entry>& installers() {
  // A function-local static is built on first use, so Registration objects constructed during
  // static initialization of other files find the list ready.
  static std::vector<Entry> list;
  return list;
}

int& exitCodeSlot() {
  static int code = kExitSuccess;
  return code;
}

bool& quietSlot() {
  static bool quiet = false;
  return quiet;
}

std::string& toolNameSlot() {
  static std::string name;
  return name;
}

// Every writing command binds its --quiet to the same flag, and require_subcommand(1) lets only
// one command run.
void addQuietFlag(CLI::App& cmd) { cmd.add_flag("-q,--quiet", quietSlot(), "print nothing on success"); }

// The first word that is no option must name a command; CLI11 alone would
// only say that a command is required.
std::optional<std::string> unknownCommand(CLI::App& app, int argc, char** argv) {
  // The first non-empty word not starting with '-' is taken as the command word; nullopt when it
  // matches a subcommand's name or alias, or when there is no such word, which leaves the missing
  // command to CLI11.
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.empty() || word.front() == '-') continue;
    for (const CLI::App* cmd : app.get_subcommands({})) {
      if (cmd->check_name(word)) return std::nullopt;
    }
    return word;
  }
  return std::nullopt;
}

// std::cout through stdout's own buffer, as with the standard one (so its
// output stays in order with printf's), but keeping the system's reason of
// the first failed write: by the time the tool ends, errno is long gone.
class CheckedStandardOutput : public std::streambuf {
 public:
  int firstError() const { return firstError_; }

 protected:
  int overflow(int c) override {
    // With no put area set, each character reaches overflow or xsputn; eof means there is nothing
    // to put, and not_eof reports success.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (std::fputc(c, stdout) != EOF) return c;
    failed();
    return traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const size_t written = std::fwrite(text, 1, size_t(count), stdout);
    // A short write returns the count actually written, which makes the ostream set badbit.
    if (written < size_t(count)) failed();
    return std::streamsize(written);
  }
  int sync() override {
    if (std::fflush(stdout) == 0) return 0;
    failed();
    return -1;
  }

 private:
  void failed() {
    // Only the first failure's errno is kept; later failures do not overwrite it.
    if (firstError_ == 0) firstError_ = errno;
  }
  int firstError_ = 0;
};

// A command's output that never reached its reader is a failure, also when
// the command itself succeeded ("dabra-cli json x.bin > /dev/full").
int checkStandardOutput(int code, const CheckedStandardOutput& checked) {
  // Cleared so an errno read after fflush belongs to this flush and not to an older call.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int err = checked.firstError() != 0 ? checked.firstError() : errno;
  // Success needs the final flush to succeed, stdout's error indicator to be clear and std::cout
  // not to have failed.
  if (flushed && !std::ferror(stdout) && !std::cout.fail()) return code;
  printError(err != 0 ? common::Result::fromErrno(kStandardOutputName, err)
                      : common::Result::failure(common::ErrorKind::Other, kStandardOutputName, "write error"));
  // A command that already failed keeps its own code (1 or 2); only a success becomes 1.
  return code == kExitSuccess ? kExitFailure : code;
}

int runCommand(CLI::App& app, int argc, char** argv) {
  toolNameSlot() = app.get_name();
  // Set up before parsing, so any command that writes temporary files is covered.
  common::fileio::removeTemporariesOnSignal();
  app.require_subcommand(1);
  app.set_version_flag("--version", app.get_name() + " " + SUITE_VERSION);
  installAll(app);

  int code = kExitSuccess;
  // Checked before parsing, so an unknown word gets the tool's own message and exit 2 rather than
  // CLI11's required-command error.
  if (const auto unknown = unknownCommand(app, argc, argv)) {
    printError("unknown command '" + *unknown + "' (" + app.get_name() + " --help lists the commands)");
    code = kExitUsage;
  } else {
    try {
      app.parse(argc, argv);
      code = exitCode();
    } catch (const CLI::ParseError& e) {
      // --help and --version end the parse as well; CLI11 prints them.
      code = e.get_exit_code() == int(CLI::ExitCodes::Success) ? app.exit(e) : kExitUsage;
      if (code == kExitUsage) printError(std::string(e.what()) + " (--help lists the options)");
    } catch (const std::exception& e) {
      printError(e.what());
      code = kExitFailure;
    }
  }
  return code;
}

}  // namespace

Registration::Registration(int order, Installer installer, CommandKind kind) {
  installers().push_back({order, std::move(installer), kind});
}

void installAll(CLI::App& app) {
  // A copy, so sorting leaves the registry itself as it was; the stable sort keeps registration
  // order among equal orders.
  auto list = installers();
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  for (auto& entry : list) {
    // Counting first lets only the commands this installer added get --quiet: with 3 before and 5
    // after, indices 3 and 4 get it.
    const size_t before = app.get_subcommands({}).size();
    entry.install(app);
    if (entry.kind != CommandKind::Writes) continue;
    const auto commands = app.get_subcommands({});
    for (size_t i = before; i < commands.size(); ++i) addQuietFlag(*commands[i]);
  }
}

void setExitCode(int code) { exitCodeSlot() = code; }
int exitCode() { return exitCodeSlot(); }

const std::string& toolName() { return toolNameSlot(); }

void printError(const std::string& text) { std::cerr << toolName() << ": " << text << "\n"; }
void printError(const common::Result& failure) { printError(failure.error); }

void fail(const std::string& text) {
  printError(text);
  setExitCode(kExitFailure);
}

void fail(const common::Result& failure) { fail(failure.error); }

bool quiet() { return quietSlot(); }

void reportWritten(const std::string& path, const std::string& what) {
  // Writing to "-" prints no line, so nothing mixes with the data on standard output.
  if (quiet() || isStandardStream(path)) return;
  std::cout << path << ": " << what << "\n";
}

void addTraceOption(CLI::App& cmd, std::string& path) {
  cmd.add_option("--trace", path,
                 "write a protocol trace to FILE (replaced): one line per chunk written (>) or read (<), with the "
                 "milliseconds since the port opened, the bytes in hex and the packets each chunk completes")
      ->type_name("FILE");
}

void addForceFlag(CLI::App& cmd, bool& force) { cmd.add_flag("-f,--force", force, "replace the file when it exists"); }

bool mayReplace(const std::string& path, bool force) {
  struct stat st {};
  // lstat counts a dangling symbolic link as existing; any lstat failure, not only a missing file,
  // lets the write go ahead.
  if (force || ::lstat(path.c_str(), &st) != 0) return true;
  fail(common::Result::failure(common::ErrorKind::Exists, path, "File exists (--force replaces it)"));
  return false;
}

int runTool(CLI::App& app, int argc, char** argv) {
  CheckedStandardOutput checkedOutput;
  // The previous buffer is restored after the check, so std::cout never points at the local
  // streambuf after runTool returns.
  std::streambuf* const standardBuffer = std::cout.rdbuf(&checkedOutput);
  const int code = runCommand(app, argc, argv);
  const int finalCode = checkStandardOutput(code, checkedOutput);
  std::cout.rdbuf(standardBuffer);
  return finalCode;
}

}  // namespace clitool
