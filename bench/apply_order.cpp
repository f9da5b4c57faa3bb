// Putting a full database (4915 channels, all favourite lists full) into the
// order of a reference of the same size: the reference holds every channel
// with the TV and radio lists each reversed, so every channel is matched by
// its key and nearly every one moves. Apply is the matching and the moves;
// ReadDatabaseReference is reading such a reference from a database image,
// which passes through the engine's tables and puts the document back.
//
// Time per iteration is one apply or one read; counter: channels.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "db_engine/channel_order.h"
#include "db_engine/database_lists.h"
#include "db_engine/engine_snapshot.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_state.h"
#include "order_reference/reference_file.h"

namespace {

void fill() {
  vrx::resetEngineState();
  if (!vrx::test::fullDatabase()) throw std::runtime_error("the full database could not be made");
}

common::order::Reference reversedReference() {
  common::order::Reference reference;
  const auto entries = vrx::channel_order::entries();
  const size_t tv = vrx::dblists::rowSlots(vrx::dblists::ListKind::Tv).size();
  reference.entries.assign(entries.rbegin() + std::ptrdiff_t(entries.size() - tv), entries.rend());
  reference.entries.insert(reference.entries.end(), entries.rbegin(),
                           entries.rbegin() + std::ptrdiff_t(entries.size() - tv));
  return reference;
}

void BM_ApplyOrderFullDatabase(benchmark::State& state) {
  fill();
  const auto reference = reversedReference();
  const vrx::EngineSnapshot start = vrx::takeSnapshot();
  int matched = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vrx::restoreSnapshot(start);
    state.ResumeTiming();
    const auto outcome = vrx::channel_order::apply(reference, true);
    if (outcome.unmatched != 0 || outcome.moved == 0) throw std::runtime_error("the reference did not match");
    matched = outcome.byKey;
  }
  state.counters["channels"] = matched;
}
BENCHMARK(BM_ApplyOrderFullDatabase)->Unit(benchmark::kMillisecond);

void BM_ReadDatabaseReference(benchmark::State& state) {
  fill();
  const auto image = vrx::test::savedImage();
  const std::string bytes(image.begin(), image.end());
  size_t entries = 0;
  for (auto _ : state) {
    const auto read = order_reference::readBytes("reference.bin", bytes);
    if (!read.ok()) throw std::runtime_error(read.error);
    entries = read.reference->entries.size();
  }
  state.counters["channels"] = double(entries);
}
BENCHMARK(BM_ReadDatabaseReference)->Unit(benchmark::kMillisecond);

}  // namespace
