// The settings editor's window with the largest store the limits allow:
// opening the file until its lists are shown, and selecting a satellite
// (300 transponders at full size) until its transponder list is shown. Three
// sizes show that the cost grows linearly; the goal is 100 ms for each at
// full size.
//
// Undo and redo of one step (deleting a transponder) until the lists are
// drawn again, whose goal is 16 ms each at full size, and the memory that a
// hundred such steps hold (goal: 64 MiB at full size).
//
// A keystroke in the channel list's filter box until the list is drawn,
// the texts typed in turn as a user narrows and clears a search, and a click
// on a Details heading until the list is drawn, by a name, a number and the
// transponder in turn; goal: 16 ms each at full size.
//
// Counters: ns_per_row (rows the lists show), rows; for the steps,
// heap_MiB (what the heap grew by) and held_MiB (what the steps hold).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "bench/store_fill.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/tfform.h"
#include "settings_store/settings_file.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string WriteFilledStore(int percent) {
  settings::TSatelliteStore store;
  benchsupport::FillStore(store, percent);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bench-window-" + std::to_string(percent) + ".tcd")).string();
  if (settings::SaveSettingsFile(store, path)) throw std::runtime_error("cannot write " + path);
  return path;
}

int RowCount(sattune::TFForm& window) {
  int rows = 0;
  for (QTreeView* list : window.findChildren<QTreeView*>()) rows += list->model()->rowCount();
  return rows;
}

// Until what the command put into the lists has been laid out and drawn.
void ShowNow(sattune::TFForm& window) {
  QCoreApplication::processEvents();
  window.repaint();
}

void BM_OpenFile(benchmark::State& state) {
  const std::string path = WriteFilledStore(int(state.range(0)));
  platform::ScriptedPrompter prompter;
  sattune::TFForm window(prompter);
  window.show();
  ShowNow(window);
  double total = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    window.OpenFile(path);
    ShowNow(window);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  if (!prompter.shown().empty()) state.SkipWithError("the file did not open cleanly");
  const int rows = RowCount(window);
  state.counters["rows"] = rows;
  state.counters["ns_per_row"] = total / double(state.iterations()) / rows * 1e9;
  std::filesystem::remove(path);
}

void BM_SelectSatellite(benchmark::State& state) {
  const std::string path = WriteFilledStore(int(state.range(0)));
  platform::ScriptedPrompter prompter;
  sattune::TFForm window(prompter);
  window.show();
  window.OpenFile(path);
  ShowNow(window);
  auto* satellites = window.findChild<QAbstractItemView*>("ListViewSat");
  auto* transponders = window.findChild<QAbstractItemView*>("ListViewTP");
  int next = 1;
  double total = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    satellites->setCurrentIndex(satellites->model()->index(next, 0));
    ShowNow(window);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(seconds);
    total += seconds;
    next = 1 - next;
  }
  const int rows = transponders->model()->rowCount();
  if (rows != window.store().GetSatellite(0)->TransponderCount()) state.SkipWithError("the list was not filled");
  state.counters["rows"] = rows;
  state.counters["ns_per_row"] = total / double(state.iterations()) / rows * 1e9;
  std::filesystem::remove(path);
}

// Deletes the first transponder of the first satellite: a step that moves
// every later transponder's position, so most of the store's bytes differ.
void DeleteFirstTransponder(sattune::TFForm& window, platform::ScriptedPrompter& prompter) {
  auto* satellites = window.findChild<QAbstractItemView*>("ListViewSat");
  auto* transponders = window.findChild<QAbstractItemView*>("ListViewTP");
  satellites->setCurrentIndex(satellites->model()->index(0, 0));
  transponders->setCurrentIndex(transponders->model()->index(0, 0));
  prompter.queueAnswer(platform::Answer::Ok);
  window.DeleteTransponder();
}

// One step undone (or redone) per iteration; the other direction between
// iterations is not timed.
void UndoOrRedo(benchmark::State& state, const char* timed, const char* untimed) {
  const std::string path = WriteFilledStore(int(state.range(0)));
  platform::ScriptedPrompter prompter;
  sattune::TFForm window(prompter);
  window.show();
  window.OpenFile(path);
  DeleteFirstTransponder(window, prompter);
  ShowNow(window);
  auto* measured = window.findChild<QAction*>(timed);
  auto* other = window.findChild<QAction*>(untimed);
  if (std::string(timed) == "MenuRedo") other->trigger();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    measured->trigger();
    ShowNow(window);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    other->trigger();
    ShowNow(window);
  }
  if (window.document().undoStack().count() != 1) state.SkipWithError("the step was not there");
  std::filesystem::remove(path);
}

void BM_Undo(benchmark::State& state) { UndoOrRedo(state, "MenuUndo", "MenuRedo"); }
void BM_Redo(benchmark::State& state) { UndoOrRedo(state, "MenuRedo", "MenuUndo"); }

void BM_HundredSteps(benchmark::State& state) {
  const std::string path = WriteFilledStore(int(state.range(0)));
  for (auto _ : state) {
    platform::ScriptedPrompter prompter;
    sattune::TFForm window(prompter);
    window.show();
    window.OpenFile(path);
    ShowNow(window);
    const size_t heapBefore = mallinfo2().uordblks;
    const auto t0 = Clock::now();
    for (int i = 0; i < 100; ++i) DeleteFirstTransponder(window, prompter);
    ShowNow(window);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    const double heap = double(mallinfo2().uordblks) - double(heapBefore);
    if (window.document().undoStack().count() != 100) state.SkipWithError("not every deletion was a step");
    state.counters["heap_MiB"] = heap / (1 << 20);
    state.counters["held_MiB"] = double(window.document().HistoryBytes()) / (1 << 20);
  }
  std::filesystem::remove(path);
}

void BM_FilterKeystroke(benchmark::State& state) {
  const std::string path = WriteFilledStore(int(state.range(0)));
  platform::ScriptedPrompter prompter;
  sattune::TFForm window(prompter);
  window.show();
  window.OpenFile(path);
  ShowNow(window);
  const QString typed[] = {"c", "ch", "channel 1", "channel 12", "channel 123", "channel 12", "3", ""};
  size_t next = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    window.SetChannelFilter(typed[next]);
    ShowNow(window);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    next = (next + 1) % std::size(typed);
  }
  state.counters["channels"] = window.store().ChannelCount();
  std::filesystem::remove(path);
}

void BM_SortByColumn(benchmark::State& state) {
  const std::string path = WriteFilledStore(int(state.range(0)));
  platform::ScriptedPrompter prompter;
  sattune::TFForm window(prompter);
  window.show();
  window.OpenFile(path);
  window.SetDetails(true);
  ShowNow(window);
  const int columns[] = {1, 4, 3, 2};  // name, service id, transponder, satellite
  size_t next = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    window.SortChannels(columns[next]);
    ShowNow(window);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    next = (next + 1) % std::size(columns);
  }
  state.counters["channels"] = window.store().ChannelCount();
  std::filesystem::remove(path);
}

BENCHMARK(BM_FilterKeystroke)->Arg(25)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByColumn)->Arg(25)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFile)->Arg(25)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectSatellite)->Arg(25)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo)->Arg(25)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo)->Arg(25)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredSteps)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
