// A store with a message recorder, and shorthands for building test content.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings_store/satellite_store.h"

namespace settings::testing {

// Fixture whose store reports into `messages`, so a test can check which texts the store would
// have shown and in what order.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    // The lambda captures this; the store is a member of the same fixture, so it never outlives
    // the vector it appends to.
    store.SetMessageReporter([this](const std::string& text) { messages.push_back(text); });
  }

  TTransponderItem* AddTransponder(TSatelliteItem* sat, int32_t frequency, int32_t symbolRate = 27500,
                                   int32_t polarization = 0, int32_t fec = 0) {
    // The store creates the transponder; the fields are overwritten afterwards, so the defaults
    // used here are symbol rate 27500 and polarization and FEC index 0.
    TTransponderItem* tp = store.AddTransponder(sat);
    tp->Frequency = frequency;
    tp->SymbolRate = symbolRate;
    tp->Polarization = polarization;
    tp->Fec = fec;
    return tp;
  }

  TChannelItem* AddChannel(const std::string& name, TTransponderItem* tp, uint8_t serviceType = 0) {
    TChannelItem* ch = store.AddChannel(name, tp);
    ch->ServiceType = serviceType;
    return ch;
  }

  std::vector<std::string> ChannelNames(const TGroupItem* group) const {
    std::vector<std::string> names;
    // Names in the group's own order, duplicates included.
    for (const TChannelItem* ch : group->Channels()) names.push_back(ch->Name);
    return names;
  }

  std::vector<std::string> ChannelNames() const {
    std::vector<std::string> names;
    // Every channel the store holds, in store order, whether grouped or not.
    for (const auto& ch : store.Channels()) names.push_back(ch->Name);
    return names;
  }

  // The text of the refusal raised by `action`, or "" when none is raised.
  template <class Action>
  static std::string RefusalOf(Action action) {
    try {
      action();
    } catch (const TSatelliteException& e) {
      // Only TSatelliteException counts as a refusal; any other exception leaves RefusalOf and
      // fails the test.
      return e.what();
    }
    return "";
  }

  TSatelliteStore store;
  std::vector<std::string> messages;
};

}  // namespace settings::testing
