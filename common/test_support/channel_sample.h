// A channel as the clipboard carries it, on Astra 19.2E at 11778 MHz H: the
// sample the cores' paste tests add to their documents.
#pragma once

#include <string>

#include "common/channel_transfer.h"

namespace testsupport {

inline common::channels::Channel AstraChannel(const std::string& name, int serviceId) {
  common::channels::Channel c;
  c.name = name;
  c.satelliteName = "Astra";
  c.orbit = 192;
  c.frequency = 11778000;
  c.horizontal = true;
  c.symbolRate = 27500;
  c.serviceId = serviceId;
  c.videoPid = 101;
  c.audioPid = 102;
  c.pcrPid = 103;
  return c;
}

}  // namespace testsupport
