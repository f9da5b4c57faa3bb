// The settings store's messages shown through the programs' Prompter: each
// text in a plain message box with one OK button, titled with the settings
// editor's application title, as every other box the editor shows for a
// refusal.
#pragma once

#include "platform/prompter.h"
#include "settings_store/satellite_store.h"

namespace settings {

inline constexpr const char* StoreMessageCaption = "Sattune";

// A reporter for TSatelliteStore::SetMessageReporter that tells `prompter`;
// the prompter must outlive the store's use of it.
MessageReporter ReporterOnto(platform::Prompter& prompter);

}  // namespace settings
