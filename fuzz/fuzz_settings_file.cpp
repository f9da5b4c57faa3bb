// The settings file reader: any bytes as a ".tcd" file read into a store.
// A store that read without damage must save to bytes that read back to the
// same store, which saves to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_check.h"
#include "settings_store/satellite_store.h"
#include "settings_store/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  settings::TSatelliteStore store;
  store.SetMessageReporter([](const std::string&) {});
  const auto outcome = settings::LoadSettingsBytes(store, std::span(data, size), "input.tcd");
  if (outcome.error) return 0;

  const auto saved = settings::EncodeSettings(store);
  settings::TSatelliteStore again;
  again.SetMessageReporter([](const std::string&) {});
  const auto reread = settings::LoadSettingsBytes(again, saved, "saved.tcd");
  FUZZ_CHECK(!reread.error, "a saved store reads back without damage");
  FUZZ_CHECK(reread.report.Complete(), "every record of a saved store reads back");
  FUZZ_CHECK(settings::EncodeSettings(again) == saved, "a saved store reads back to the same store");
  return 0;
}
