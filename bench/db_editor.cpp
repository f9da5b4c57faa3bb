// The database editor's view over a full database, without a display:
//
// - RefreshAll, rebuilding all eight lists, then painting the view once, at
//   the full table sizes (98 satellites, 1365 transponders, 4915 channels,
//   full favourite lists) and at a half and a quarter of the channels, so
//   that per_row shows whether the cost grows with the rows alone;
// - ShowRelated for a click on a satellite that owns 500 transponders and
//   2000 channels, alone (paint:0) and with the view painted once (paint:1).
//
// - Undo and redo of one step on the full database until the lists are
//   painted again: a step that locks one channel (step:0) and Reset Database
//   (step:1), with the bytes the step keeps (step_bytes);
// - the memory 100 steps keep (history_bytes): each locking one channel
//   (step:0) or deleting 49 channels (step:1).
//
// - A keystroke in the TV list's filter box until the list is painted, the
//   texts typed in turn as a user narrows and clears a search (the first
//   and the last put the proxy in and take it out), and a click on a
//   Details heading until the list is painted, by a name, a number and a
//   text of several fields in turn: at a quarter, a half and all of the
//   channels. Goal: 16 ms each at full size.
//
// Time per iteration is one refresh, one click, one undo, one redo, one
// keystroke or one sort; per_row is the refresh time divided by the rows of
// all eight lists (CPU time, in seconds).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>

#include "db_editor/colour_list_ctrl.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/undo_history.h"
#include "db_engine/database_file.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"
#include "platform/profile.h"

namespace {

using dabra::ListKind;

constexpr int kSatellites = 98;
constexpr int kTransponders = 1365;
constexpr int kBigSatelliteTransponders = 500;
constexpr int kFavouriteEntries = 248;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// Satellite slot 0 owns 500 transponders and, with four channels on each of
// them, the first 2000 channels; the others share the rest of the table.
// Every favourite list is full.
void buildDatabase(int channels) {
  vrx::resetEngineState();
  vrx::test::blankDatabase();
  for (int sat = 0; sat < kSatellites; ++sat) {
    check(vrx::VRX_AppendSatellite(10 * (sat + 1), ("Satellite " + std::to_string(sat)).c_str()) == 0, "satellite");
    vrx::VRX_SetSatelliteLnb(sat, 9750, 10600, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1);
  }
  for (int i = 0; i < kTransponders; ++i) {
    const int sat = i < kBigSatelliteTransponders ? 0 : 1 + i % (kSatellites - 1);
    check(vrx::VRX_InsertTransponder(sat, 10700000 + (i % 700) * 3000, i & 1, 27500, 0, 0, 0, 0, 0) >= 0, "insert");
  }
  check(vrx::VRX_GetTransponderCount() == kTransponders, "transponder table not full");
  for (int n = 0; n < channels; ++n) {
    const int tp = n / 4;
    const bool tv = n % 4 != 3;
    const std::string name = "Channel " + std::to_string(n);
    check(vrx::VRX_AddChannel(vrx::VRX_GetTransponderSatellite(tp), tp, name.c_str(), tv ? 512 : 8191, 650, 512,
                              tv ? 1 : 0, 1 + n % 4, n % 5 == 0, 0, "", 1) >= 0,
          "channel");
  }
  int listed[2] = {0, 0};
  for (int ch = 0; ch < vrx::VRX_GetChannelCount(); ++ch) {
    int& count = listed[vrx::VRX_IsTvChannel(ch) ? 1 : 0];
    if (count == kFavouriteEntries) continue;
    check(vrx::VRX_SetChannelFavourites(ch, 0xFF) == 0, "favourite list full");
    ++count;
  }
}

struct Editor {
  dabra::CDabraDoc document;
  platform::MemoryProfile profile;
  dabra::CDabraView view{document, profile};

  Editor() {
    view.OnInitialUpdate();
    view.show();
    QApplication::processEvents();
  }
  int rows() const {
    int total = 0;
    for (ListKind kind : {ListKind::Satellites, ListKind::Transponders, ListKind::Tv, ListKind::Radio,
                          ListKind::Networks, ListKind::Cas, ListKind::TvFavourites, ListKind::RadioFavourites})
      total += view.List(kind).Model().rowCount();
    return total;
  }
  // What the user waits for: the lists laid out and drawn.
  void paint() {
    QApplication::processEvents();
    view.repaint();
  }
};

void BM_RefreshAll(benchmark::State& state) {
  buildDatabase(int(state.range(0)));
  Editor editor;
  for (auto _ : state) {
    editor.view.RefreshAll();
    editor.paint();
  }
  const int rows = editor.rows();
  check(editor.view.List(ListKind::Tv).Model().rowCount() + editor.view.List(ListKind::Radio).Model().rowCount() ==
            state.range(0),
        "channel lists incomplete");
  state.counters["rows"] = double(rows);
  state.counters["per_row"] =
      benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefreshAll)->Arg(1229)->Arg(2458)->Arg(4915)->Unit(benchmark::kMillisecond);

void BM_ShowRelatedSatellite(benchmark::State& state) {
  buildDatabase(4915);
  Editor editor;
  const bool paint = state.range(0) != 0;
  for (auto _ : state) {
    editor.view.OnRowClicked(ListKind::Satellites, 0);
    if (paint) editor.paint();
  }
  int related = 0;
  const auto& tv = editor.view.List(ListKind::Tv).Model();
  for (int row = 0; row < tv.rowCount(); ++row) related += tv.RelatedBit(row) ? 0 : 1;
  check(related == 1500, "the big satellite's TV channels are not all related");
  state.counters["related_channels"] = 2000;
}
BENCHMARK(BM_ShowRelatedSatellite)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FilterKeystroke(benchmark::State& state) {
  buildDatabase(int(state.range(0)));
  Editor editor;
  const QString typed[] = {"c", "ch", "channel 1", "channel 12", "channel 123", "channel 12", "3", ""};
  size_t next = 0;
  for (auto _ : state) {
    editor.view.SetFilter(ListKind::Tv, typed[next]);
    editor.paint();
    next = (next + 1) % std::size(typed);
  }
  editor.view.SetFilter(ListKind::Tv, "channel 12");
  check(editor.view.List(ListKind::Tv).shownRowCount() > 0, "the filter found nothing");
  state.counters["channels"] = double(state.range(0));
}
BENCHMARK(BM_FilterKeystroke)->Arg(1229)->Arg(2458)->Arg(4915)->Unit(benchmark::kMillisecond);

void BM_SortByColumn(benchmark::State& state) {
  buildDatabase(int(state.range(0)));
  Editor editor;
  editor.view.SetDetails(true);
  editor.paint();
  dabra::CColourListCtrl& tv = editor.view.List(ListKind::Tv);
  using vrx::dblists::ChannelColumn;
  const int columns[] = {0, 1 + int(ChannelColumn::ServiceId), 1 + int(ChannelColumn::Frequency),
                         1 + int(ChannelColumn::Satellite)};
  size_t next = 0;
  for (auto _ : state) {
    tv.SortByColumn(columns[next]);
    editor.paint();
    next = (next + 1) % std::size(columns);
  }
  check(!tv.inReceiverOrder(), "the list is not sorted");
  state.counters["channels"] = double(state.range(0));
}
BENCHMARK(BM_SortByColumn)->Arg(1229)->Arg(2458)->Arg(4915)->Unit(benchmark::kMillisecond);

// One step on the full database: a lock of one channel or Reset Database.
void PerformStep(dabra::CUndoHistory& history, int kind, int n) {
  if (kind == 0) {
    check(history.Perform("Lock", [n] { vrx::VRX_SetChannelLock(n % 4915, 1); }), "lock changed nothing");
  } else {
    check(history.Perform("Reset Database", [] { vrx::DatabaseFile::resetDatabase(); }), "reset changed nothing");
  }
}

// `undo` true times the undo (the redo between is not timed), else the redo.
void UndoRedo(benchmark::State& state, bool undo) {
  buildDatabase(4915);
  Editor editor;
  dabra::CUndoHistory history(editor.document);
  QObject::connect(&history, &dabra::CUndoHistory::restored, &editor.view, &dabra::CDabraView::RefreshKeepingCurrent);
  PerformStep(history, int(state.range(0)), 0);
  editor.view.RefreshAll();
  editor.paint();
  for (auto _ : state) {
    if (!undo) {
      state.PauseTiming();
      history.Undo();
      editor.paint();
      state.ResumeTiming();
    }
    undo ? history.Undo() : history.Redo();
    editor.paint();
    if (undo) {
      state.PauseTiming();
      history.Redo();
      editor.paint();
      state.ResumeTiming();
    }
  }
  check(editor.view.List(ListKind::Tv).Model().rowCount() > 0 || state.range(0) == 1, "lists empty");
  state.counters["step_bytes"] = double(history.MemoryBytes());
}

void BM_UndoOneStep(benchmark::State& state) { UndoRedo(state, true); }
void BM_RedoOneStep(benchmark::State& state) { UndoRedo(state, false); }
BENCHMARK(BM_UndoOneStep)->ArgName("step")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoOneStep)->ArgName("step")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The memory is the figure; the time is that of the 100 steps themselves.
void BM_HundredSteps(benchmark::State& state) {
  const bool deletes = state.range(0) != 0;
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    buildDatabase(4915);
    dabra::CDabraDoc document;
    dabra::CUndoHistory history(document);
    state.ResumeTiming();
    for (int step = 0; step < 100; ++step) {
      if (deletes) {
        check(history.Perform("Delete Channel",
                              [step] {
                                for (int k = 0; k < 49; ++k) vrx::VRX_DeleteChannel(step * 49 + k, 0);
                              }),
              "delete changed nothing");
      } else {
        PerformStep(history, 0, step * 37);
      }
    }
    bytes = history.MemoryBytes();
    check(history.stack().count() == 100, "not 100 steps");
  }
  state.counters["history_bytes"] = double(bytes);
  state.counters["history_MiB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_HundredSteps)->ArgName("step")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
