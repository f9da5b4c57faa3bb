// CSV export and import of a full database (4915 channels, all favourite
// lists full): the export writes the whole table; the import reads that
// table back unchanged, so it matches every row and changes nothing, which
// is the work a spreadsheet round trip costs before any edit.
//
// Time per iteration is one export or one import; counters: rows, bytes.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "db_engine/channel_csv.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_state.h"

namespace {

void fill() {
  vrx::resetEngineState();
  if (!vrx::test::fullDatabase()) throw std::runtime_error("the full database could not be made");
}

void BM_ExportCsvFullDatabase(benchmark::State& state) {
  fill();
  std::string text;
  for (auto _ : state) {
    text = vrx::channel_csv::exportText();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ExportCsvFullDatabase)->Unit(benchmark::kMillisecond);

void BM_ImportCsvFullDatabase(benchmark::State& state) {
  fill();
  const std::string text = vrx::channel_csv::exportText();
  int rows = 0;
  for (auto _ : state) {
    const auto outcome = vrx::channel_csv::importText(text, true);
    if (!outcome.ok || outcome.changed != 0) throw std::runtime_error("the unchanged import changed something");
    rows = outcome.rows;
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_ImportCsvFullDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
