#include "tools/sattune_cli/settings_loading.h"

#include <iostream>

#include "settings_store/settings_file.h"

namespace sattunecli {

void printError(const std::string& text) { std::cerr << "sattune-cli: " << text << "\n"; }

LoadOutcome loadSettings(const std::string& path, settings::TSatelliteStore& store) {
  store.SetMessageReporter([&path](const std::string& text) { printError(path + ": " + text); });
  const settings::SettingsLoadOutcome outcome = settings::LoadSettingsFile(store, path);
  if (outcome.error) printError(outcome.error->what());
  if (outcome.error && outcome.error->Kind() == settings::SettingsFileProblem::CannotOpen)
    return LoadOutcome::Unreadable;
  const std::string notRead = outcome.report.NotReadSummary();
  if (!notRead.empty()) printError(path + " was read incompletely; not read: " + notRead);
  if (outcome.error) return LoadOutcome::Damaged;
  return outcome.Complete() ? LoadOutcome::Complete : LoadOutcome::Incomplete;
}

bool saveSettings(const std::string& path, const settings::TSatelliteStore& store) {
  const auto error = settings::SaveSettingsFile(store, path);
  if (error) printError(error->what());
  return !error;
}

}  // namespace sattunecli
