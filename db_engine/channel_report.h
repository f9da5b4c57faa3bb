// The database's channels as a printed list shows them: the TV list, the
// radio list, then each favourite group that holds channels, in the
// receiver's order.
#pragma once

#include <string>

#include "common/channel_report.h"

namespace vrx {

// The report of the engine's database; `title` and `date` go to every
// page's header.
common::report::ChannelReport channelReport(const std::string& title, const std::string& date);

}  // namespace vrx
