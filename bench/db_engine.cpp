// The channel database engine's heaviest editing paths at the receiver's
// table limits:
//
// - filling the empty channel table of a new database to 4915 channels with
//   VRX_AddChannel (each add first looks for a channel to update, so the fill
//   is quadratic by design);
// - building the TV service list over 4915 channels with sort types 1 (name),
//   7 (grouped by satellite), 13 (grouped by CAS system) and 16 (name, then
//   grouped by first letter), and 11 (grouped by transponder: 985 groups,
//   the grouping with the most groups);
// - deleting, whole, a satellite that owns 500 of 1220 transponders and 2000
//   of 4880 channels, some of them in every TV favourite list.
//
// Time per iteration is the time of one operation; the fill also reports
// per_add, the time of one VRX_AddChannel (CPU time, in seconds).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "db_engine/default_tables.h"
#include "db_engine/service_list.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_defaults.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_nv.h"
#include "db_engine/vrx_state.h"

namespace {

constexpr int kChannels = 4915;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// A fresh engine with the document's New: the factory database without
// channels (81 satellites, 985 transponders).
void newDatabase() {
  vrx::resetEngineState();
  vrx::test::newDatabase();
}

// A fresh engine with no satellites, transponders or channels.
void blankDatabase() {
  vrx::resetEngineState();
  vrx::test::blankDatabase();
}

const char* const kWords[] = {"Sport", "news", "Cinema", "KIDS", "Music", "Doku", "arte", "Zeta", "_Info", "1Plus"};
const char* const kNetworks[] = {"", "Sky", "Canal", "Bouquet One", "TNT"};

std::string channelName(int n) {
  return std::string(kWords[(n * 7) % 10]) + " " + kWords[(n / 10) % 10] + " " + std::to_string(n % 97);
}

// Adds channel n of a full table spread over the factory transponders.
int32_t addChannel(int n, bool allTv) {
  const int tp = (n * 13) % vrx::VRX_GetTransponderCount();
  const int sat = vrx::VRX_GetTransponderSatellite(tp);
  const bool tv = allTv || n % 4 != 0;
  const uint16_t cas = n % 3 == 0 ? 0 : uint16_t(1u << (n % 11));
  const std::string name = channelName(n);
  return vrx::VRX_AddChannel(sat, tp, name.c_str(), tv ? 512 + n % 1000 : 8191, 650 + n % 1000, 512, tv ? 1 : 0, 1 + n,
                        n % 5 == 0, cas, kNetworks[n % 5], 1);
}

void BM_FillChannelTable(benchmark::State& state) {
  newDatabase();
  vrx::VRX_CopyTablesToFlash();  // the state every iteration starts from
  for (auto _ : state) {
    state.PauseTiming();
    vrx::VRX_LoadDatabase();
    check(vrx::VRX_GetChannelCount() == 0, "channel table not empty");
    state.ResumeTiming();
    for (int n = 0; n < kChannels; ++n) benchmark::DoNotOptimize(addChannel(n, false));
  }
  check(vrx::VRX_GetChannelCount() == kChannels, "channel table not full");
  state.counters["per_add"] = benchmark::Counter(
      double(kChannels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillChannelTable)->Unit(benchmark::kMillisecond);

void BM_BuildServiceList(benchmark::State& state) {
  newDatabase();
  for (int n = 0; n < kChannels; ++n) check(addChannel(n, true) == 1, "channel add failed");
  const int sortType = int(state.range(0));
  vrx::setField(vrx::state().listViewRecord(1), vrx::listview_rec::sortType, uint32_t(sortType));
  vrx::VRX_BuildServiceList(0);
  check(vrx::VRX_ServiceList().size() >= size_t(sortType == 16 ? 4000 : kChannels), "service list too short");
  for (auto _ : state) {
    vrx::VRX_BuildServiceList(0);
    benchmark::DoNotOptimize(vrx::VRX_ServiceList().data());
  }
  state.counters["listed"] = double(vrx::VRX_ServiceList().size());
  state.counters["groups"] = double(vrx::serviceListGroups().size());
}
BENCHMARK(BM_BuildServiceList)->Arg(1)->Arg(7)->Arg(11)->Arg(13)->Arg(16)->Unit(benchmark::kMicrosecond);

// Ten satellites; slot 4 owns 500 transponders, the others 80 each, and
// every transponder carries four channels.
void buildSatelliteDatabase() {
  blankDatabase();
  constexpr int kSatellites = 10, kDoomed = 4;
  for (int sat = 0; sat < kSatellites; ++sat) {
    check(vrx::VRX_AppendSatellite(100 * (sat + 1), ("Sat " + std::to_string(sat)).c_str()) == 0, "satellite add failed");
    vrx::VRX_SetSatelliteLnb(sat, 9750, 10600, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1);
  }
  for (int sat = 0; sat < kSatellites; ++sat) {
    const int transponders = sat == kDoomed ? 500 : 80;
    for (int i = 0; i < transponders; ++i)
      check(vrx::VRX_InsertTransponder(sat, 10700000 + i * 3000, i & 1, 27500, 0, 0, 0, 0, 0) >= 0, "insert failed");
  }
  for (int tp = 0; tp < vrx::VRX_GetTransponderCount(); ++tp) {
    for (int k = 0; k < 4; ++k) {
      const int n = tp * 4 + k;
      check(vrx::VRX_AddChannel(vrx::VRX_GetTransponderSatellite(tp), tp, channelName(n).c_str(), k < 3 ? 512 : 8191, 650, 512,
                           k < 3 ? 1 : 0, 1 + k, 0, 0, "", 1) >= 0,
            "channel add failed");
    }
  }
  // Every TV list is full, half of it with channels of the doomed satellite.
  int listed[2] = {0, 0};
  for (int ch = 0; ch < vrx::VRX_GetChannelCount(); ++ch) {
    const int sat = vrx::VRX_GetChannelSatellite(ch);
    if (!vrx::VRX_IsTvChannel(ch) || (sat != kDoomed && sat != kDoomed + 1)) continue;
    int& count = listed[sat - kDoomed];
    if (count == 124) continue;
    check(vrx::VRX_SetChannelFavourites(ch, 0xFF) == 0, "favourite list full");
    ++count;
  }
  check(vrx::VRX_GetTransponderCount() == 1220 && vrx::VRX_GetChannelCount() == 4880, "unexpected table sizes");
}

void BM_DeleteSatelliteWith500Transponders(benchmark::State& state) {
  buildSatelliteDatabase();
  vrx::VRX_CopyTablesToFlash();
  for (auto _ : state) {
    state.PauseTiming();
    vrx::VRX_LoadDatabase();
    state.ResumeTiming();
    check(vrx::VRX_DeleteSatellite(4, 1) == 0, "delete failed");
  }
  check(vrx::VRX_GetTransponderCount() == 720 && vrx::VRX_GetSatelliteCount(0) == 9, "delete left the wrong tables");
}
BENCHMARK(BM_DeleteSatelliteWith500Transponders)->Unit(benchmark::kMicrosecond);

}  // namespace
