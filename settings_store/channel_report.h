// The settings file's channels as a printed list shows them: its TV
// channels, its radio channels, then each group a user or a satellite made
// that holds channels, in the store's order.
#pragma once

#include <string>

#include "common/channel_report.h"

namespace settings {

class TSatelliteStore;

// The report of the store; `title` and `date` go to every page's header.
common::report::ChannelReport ChannelReport(const TSatelliteStore& store, const std::string& title,
                                            const std::string& date);

}  // namespace settings
