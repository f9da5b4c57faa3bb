// SatCoDx import into a new database: the three real lists and a generated
// list of 10,000 records (100 transponders on ten orbits, a hundred services
// each). The channel table holds 4915 channels, so the generated list also
// measures the records refused by a full table.
//
// Counters: us_per_record (import time per record in the list), used and
// table_full.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "db_engine/database_file.h"
#include "db_engine/sdx_import.h"
#include "common/test_support/test_support.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_database.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kRealLists[] = {vrx::test::kSdxAstra103, vrx::test::kSdxAstra105, vrx::test::kSdxTurksat103};

// 10,000 records in the list format: 127 characters and a line end each.
std::vector<uint8_t> generatedList() {
  static const int kOrbits[] = {192, 130, 282, 235, 420, 3300, 90, 160, 70, 3592};
  std::vector<uint8_t> list;
  for (int n = 0; n < 10000; ++n) {
    const int tp = n / 100;
    char record[129];
    std::snprintf(record, sizeof record,
                  "SATCODX103Satellite  %-7s%c%s%09d%c%-8.8s%04d%-14s%05d0%04d%04d%04d%05d%-13s_%-5s%s%-11.11s  ",
                  "", n % 5 == 0 ? 'R' : 'T', "MPG2", 10700000 + (tp % 10) * 40000 + (tp / 10) * 1000, '0' + tp % 2,
                  ("Svc" + std::to_string(n)).c_str(), kOrbits[tp % 10], "", 27500, 100 + n % 100, 200 + n % 100,
                  100 + n % 100, 1 + n % 100 + 100 * tp, "", "", n % 3 == 0 ? "IRDT" : "____", "Channel");
    record[127] = '\n';
    list.insert(list.end(), record, record + 128);
  }
  return list;
}

void importInto(benchmark::State& state, const std::vector<uint8_t>& list) {
  vrx::DatabaseFile document;
  vrx::sdx::ImportSummary summary;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    document.newDatabase();
    state.ResumeTiming();
    const auto start = Clock::now();
    summary = vrx::sdx::importList(list);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["us_per_record"] = seconds / double(state.iterations()) / double(summary.records) * 1e6;
  state.counters["records"] = double(summary.records);
  state.counters["used"] = double(summary.used);
  state.counters["table_full"] = double(summary.rejected[size_t(vrx::sdx::Reject::TableFull)]);
}

void BM_ImportRealList(benchmark::State& state) {
  const std::string path = vrx::test::sdxSample(kRealLists[state.range(0)]);
  if (path.empty()) {
    state.SkipWithError("real SatCoDx lists not found beside the checkout");
    return;
  }
  state.SetLabel(kRealLists[state.range(0)]);
  importInto(state, testsupport::readBytes(path));
}
BENCHMARK(BM_ImportRealList)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ImportGeneratedList(benchmark::State& state) { importInto(state, generatedList()); }
BENCHMARK(BM_ImportGeneratedList)->Unit(benchmark::kMillisecond);

}  // namespace
