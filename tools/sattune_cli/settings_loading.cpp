#include "tools/sattune_cli/settings_loading.h"

#include <iostream>

#include "common/file_io.h"
#include "settings_store/settings_file.h"

namespace sattunecli {

void printError(const std::string& text) { std::cerr << "sattune-cli: " << text << "\n"; }

LoadOutcome loadSettings(const std::string& path, settings::TSatelliteStore& store) {
  store.SetMessageReporter([&path](const std::string& text) { printError(path + ": " + text); });
  store.Clear();
  std::vector<uint8_t> data;
  const common::Result r = common::fileio::readFile(path, data);
  if (!r) {
    printError("Cannot open file " + r.error);
    return LoadOutcome::Unreadable;
  }
  try {
    settings::DecodeSettings(store, data, path);
  } catch (const settings::SettingsFileError& e) {
    printError(e.what());
    return LoadOutcome::Damaged;
  }
  return LoadOutcome::Complete;
}

bool saveSettings(const std::string& path, const settings::TSatelliteStore& store) {
  try {
    store.SaveToFile(path);
  } catch (const settings::SettingsFileError& e) {
    printError(e.what());
    return false;
  }
  return true;
}

}  // namespace sattunecli
