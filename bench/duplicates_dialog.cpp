// The Find Duplicates dialog filled and painted once without a display, for
// 25, 50 and 100 % of the database's 4915 channels, every one of them in a
// group of two and half of them in a second group: the most rows a search of
// the largest database gives (2457 service and 1228 name groups, 7371
// channel rows). Time per iteration is one search shown and painted.
#include <benchmark/benchmark.h>

#include <QTreeWidget>

#include "gui_common/duplicates_dialog.h"

namespace {

constexpr int kChannels = 4915;

std::vector<guicommon::DuplicateRows> Groups(int channels) {
  std::vector<guicommon::DuplicateRows> out;
  const auto row = [](int n) {
    return guicommon::DuplicateRow{QString("TV %1").arg(n + 1), QString("Channel %1").arg(n), "Satellite 12"};
  };
  for (int n = 0; n + 1 < channels; n += 2)
    out.push_back({common::duplicates::Reason::SameService, {row(n), row(n + 1)}});
  for (int n = 0; n + 3 < channels; n += 4) out.push_back({common::duplicates::Reason::SameName, {row(n), row(n + 3)}});
  return out;
}

void BM_ShowDuplicates(benchmark::State& state) {
  const std::vector<guicommon::DuplicateRows> groups = Groups(kChannels * int(state.range(0)) / 100);
  guicommon::DuplicatesDialog dialog({[&] { return groups; }, [](int, int) {}, [] {}});
  dialog.show();
  for (auto _ : state) {
    dialog.Search();
    benchmark::DoNotOptimize(dialog.grab());
  }
  state.counters["groups"] = double(groups.size());
}
BENCHMARK(BM_ShowDuplicates)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
