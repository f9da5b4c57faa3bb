// The duplicate search of both cores at 25, 50 and 100 % of their channel
// limits (4915 database channels, 4000 settings channels), with about a
// quarter of the channels in a group: every eighth channel a second of the
// channel before it (same transponder and service id), every eighth from the
// fourth one the name of the channel four before on its satellite.
//
// Time per iteration is one search (groups with their texts) or one choice
// of the channels keeping the first of each group deletes; counters:
// channels, groups.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/store_fill.h"
#include "db_engine/duplicates.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"
#include "settings_store/duplicates.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// The factory database (81 satellites, 985 transponders) with `percent` of
// the channel table, TV and radio mixed.
void fillDatabase(int percent) {
  vrx::resetEngineState();
  vrx::test::newDatabase();
  const int channels = vrx::kChannelSlots * percent / 100;
  const int transponders = vrx::VRX_GetTransponderCount();
  for (int n = 0; n < channels; ++n) {
    const int tp = (n * 13) % transponders;
    const int sat = vrx::VRX_GetTransponderSatellite(tp);
    const bool tv = n % 4 != 0;
    const std::string name = "Channel " + std::to_string(n);
    check(vrx::VRX_AddChannel(sat, tp, name.c_str(), tv ? 512 : vrx::kNoPid, 650, 512, tv ? 1 : 0, 1 + n, 0, 0, "",
                              1) >= 0,
          "channel add failed");
  }
  namespace f = vrx::ch_rec;
  for (int n = 1; n < channels; ++n) {
    if (n % 8 != 0 && n % 8 != 4) continue;
    uint8_t* rec = vrx::state().channel(n);
    const uint8_t* like = vrx::state().channel(n % 8 == 0 ? n - 1 : n - 4);
    vrx::setField(rec, f::satellite, vrx::getField(like, f::satellite));
    if (n % 8 == 0) {
      vrx::setField(rec, f::transponder, vrx::getField(like, f::transponder));
      vrx::setField(rec, f::serviceId, vrx::getField(like, f::serviceId));
    } else {
      vrx::setText(rec, f::name, vrx::getText(like, f::name), size_t(vrx::kChannelNameChars));
    }
  }
  check(vrx::VRX_GetChannelCount() == channels, "wrong channel count");
}

void BM_DatabaseDuplicates(benchmark::State& state) {
  fillDatabase(int(state.range(0)));
  size_t groups = 0;
  for (auto _ : state) {
    const auto found = vrx::duplicates::findDuplicates();
    groups = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["channels"] = double(vrx::VRX_GetChannelCount());
  state.counters["groups"] = double(groups);
}
BENCHMARK(BM_DatabaseDuplicates)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_DatabaseKeepFirst(benchmark::State& state) {
  fillDatabase(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(vrx::duplicates::slotsBeyondFirst().data());
  state.counters["channels"] = double(vrx::VRX_GetChannelCount());
}
BENCHMARK(BM_DatabaseKeepFirst)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// FillStore's store with the same share of duplicates.
void fillStore(settings::TSatelliteStore& store, int percent) {
  benchsupport::FillStore(store, percent);
  for (int c = 0; c < store.ChannelCount(); ++c) {
    settings::TChannelItem* channel = store.GetChannel(c);
    channel->ServiceId = c + 1;
    if (c == 0 || (c % 8 != 0 && c % 8 != 4)) continue;
    const settings::TChannelItem* like = store.GetChannel(c % 8 == 0 ? c - 1 : c - 4);
    channel->Transponder = like->Transponder;
    channel->Satellite = like->Satellite;
    if (c % 8 == 0)
      channel->ServiceId = like->ServiceId;
    else
      channel->Name = like->Name;
  }
}

void BM_SettingsDuplicates(benchmark::State& state) {
  settings::TSatelliteStore store;
  fillStore(store, int(state.range(0)));
  size_t groups = 0;
  for (auto _ : state) {
    const auto found = settings::FindDuplicates(store);
    groups = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["channels"] = double(store.ChannelCount());
  state.counters["groups"] = double(groups);
}
BENCHMARK(BM_SettingsDuplicates)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SettingsKeepFirst(benchmark::State& state) {
  settings::TSatelliteStore store;
  fillStore(store, int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(settings::ChannelsBeyondFirst(store).data());
  state.counters["channels"] = double(store.ChannelCount());
}
BENCHMARK(BM_SettingsKeepFirst)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
