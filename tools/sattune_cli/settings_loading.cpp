/*
 * Reads and writes settings files for the commands and tells the user on standard error what went
 * wrong. loadSettings installs a message reporter that prefixes the input's name and reads either
 * a file or standard input. It then sorts the core's result into four outcomes: a failure to open
 * becomes Unreadable, and a load that ended in error becomes Damaged. Otherwise the result is
 * Complete or Incomplete, depending on whether the core's report marks it complete. namesAFile and
 * inputName treat "-" as standard input; saveSettings prints the core's save error.
 */
#include "tools/sattune_cli/settings_loading.h"

#include <vector>

#include "settings_store/settings_file.h"
#include "tools/common/cli_registry.h"
#include "tools/common/standard_streams.h"

namespace sattunecli {

namespace {

// "-": the bytes of standard input, read as the core reads a file's.
settings::SettingsLoadOutcome loadStandardInput(settings::TSatelliteStore& store) {
  std::vector<uint8_t> data;
  // When standard input cannot be read, the store is cleared and a CannotOpen error is built.
  // loadSettings then treats it like a file that cannot be opened: it returns Unreadable.
  if (const common::Result read = clitool::readInput("-", data); !read) {
    store.Clear();
    settings::SettingsLoadOutcome unreadable;
    unreadable.error = settings::SettingsFileError(settings::SettingsFileProblem::CannotOpen,
                                                   std::string("Cannot open file ") + clitool::kStandardInputName,
                                                   read.reason, read.systemError);
    return unreadable;
  }
  // The bytes go through the same core loader as a file's, named as standard input in its
  // messages.
  return settings::LoadSettingsBytes(store, data, clitool::kStandardInputName);
}

}  // namespace

void printError(const std::string& text) { clitool::printError(text); }

std::string inputName(const std::string& path) {
  return clitool::isStandardStream(path) ? clitool::kStandardInputName : path;
}

const CLI::Validator& namesAFile() {
  static const CLI::Validator validator(
      [](std::string& path) -> std::string {
        // CLI11 accepts a value when the validator returns an empty string; "-" gets the message
        // instead.
        return clitool::isStandardStream(path) ? "a settings file is written to a file, not to standard output" : "";
      },
      "FILE", "names a file");
  return validator;
}

LoadOutcome loadSettings(const std::string& path, settings::TSatelliteStore& store) {
  const std::string name = inputName(path);
  // Every refusal the store reports while loading is printed at once, prefixed with the input's
  // name.
  store.SetMessageReporter([&name](const std::string& text) { printError(name + ": " + text); });
  const settings::SettingsLoadOutcome outcome =
      clitool::isStandardStream(path) ? loadStandardInput(store) : settings::LoadSettingsFile(store, path);
  // The error is printed first. A CannotOpen error then ends the load as Unreadable, without a
  // summary of records not read.
  if (outcome.error) printError(outcome.error->what());
  if (outcome.error && outcome.error->Kind() == settings::SettingsFileProblem::CannotOpen)
    return LoadOutcome::Unreadable;
  const std::string notRead = outcome.report.NotReadSummary();
  // For any other outcome, a last line lists what was not read, when the core's report names
  // anything.
  if (!notRead.empty()) printError(name + " was read incompletely; not read: " + notRead);
  // An error outranks the summary: the load is Damaged even if the report alone would call it
  // complete.
  if (outcome.error) return LoadOutcome::Damaged;
  return outcome.Complete() ? LoadOutcome::Complete : LoadOutcome::Incomplete;
}

bool saveSettings(const std::string& path, const settings::TSatelliteStore& store) {
  const auto error = settings::SaveSettingsFile(store, path);
  if (error) printError(error->what());
  return !error;
}

}  // namespace sattunecli
