// A download and an upload of a large store (200 satellites, 2000
// transponders, 4000 channels, 30 groups) through liblinkra.so, over a
// pseudo-terminal, against the simulated receiver (rxsim link from the same
// bin folder).
//
// A pseudo-terminal moves bytes at memory speed, so the measured time is the
// software's own: the library, the receiver simulator and the kernel. The
// counters put it next to what the same bytes need on the receiver's
// 115200-baud line (10 bits per byte, both directions counted):
//   records          records transferred
//   line_ms          the line's time for all bytes of the transfer
//   us_per_record    measured time per record
//   line_us_per_rec  the line's time per record
//   pct_of_line      measured time as a percentage of the line's time
//   cpu_us_per_rec   processor time of this process (the library's threads
//                    and the host) per record: the wall time above also holds
//                    the simulator's work and the wake-up latency of every
//                    reply round trip, which a real line hides in its own time
//   cpu_pct_of_line  that processor time as a percentage of the line's time
//                    (the goal is at most 2, and at most 3 with a trace)
//   trace_kb         the size of the protocol trace of one transfer
//
// Each runs twice: trace:0 without a protocol trace, trace:1 writing one
// into a temporary folder, so the two show what the trace costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "link/host/link_host.h"
#include "link/mapping/record_mapping.h"
#include "settings_store/satellite_store.h"
#include "common/test_support/rxsim_process.h"
#include "common/test_support/test_support.h"

namespace {

using namespace std::chrono_literals;
constexpr int kPort = 7;
constexpr double kLineBytesPerSecond = 115200.0 / 10.0;

void FillStore(settings::TSatelliteStore& store) {
  store.Clear();
  for (int s = 0; s < 200; ++s) {
    auto* sat = store.AddSatellite("Sat " + std::to_string(s));
    sat->Longitude = s * 7 % 1800;
  }
  for (int t = 0; t < 2000; ++t) {
    auto* tp = store.AddTransponder(store.GetSatellite(t % 200));
    tp->Frequency = 10700 + t % 2000;
    tp->SymbolRate = 27500;
  }
  for (int c = 0; c < 4000; ++c) {
    auto* ch = store.AddChannel("Channel " + std::to_string(c), store.GetTransponder(c * 13 % 2000));
    ch->ServiceType = uint8_t(c % 2);
    ch->VideoPid = c;
    store.GetGroup(1 + c % 2)->AppendChannel(ch, false);
  }
  for (int g = store.GroupCount(); g < settings::TSatelliteStore::MaxGroups; ++g) {
    auto* group = store.AddGroup("Group " + std::to_string(g), 4);
    for (int c = g; c < 4000; c += 13) group->AppendChannel(store.GetChannel(c), false);
  }
}

// The records of the store, and the bytes both sides put on the line for a
// transfer of them.
struct Workload {
  linkra::LinkRecordArrays arrays;
  size_t records = 0;
  size_t downloadBytes = 0;
  size_t uploadBytes = 0;
  std::string file;
};

Workload MakeWorkload() {
  settings::TSatelliteStore store;
  FillStore(store);
  Workload w;
  w.arrays = linkra::BuildLinkRecords(store);
  const size_t counts[] = {w.arrays.satellites.size(), w.arrays.transponders.size(), w.arrays.channels.size(),
                           w.arrays.groups.size(), w.arrays.memberships.size()};
  const size_t sizes[] = {LINKRA_SATELLITE_SIZE, LINKRA_TRANSPONDER_SIZE, LINKRA_CHANNEL_SIZE, LINKRA_FAV_SIZE,
                          LINKRA_FAVREC_SIZE};
  size_t recordBytes = 0;
  for (int k = 0; k < 5; ++k) {
    w.records += counts[k];
    // A Data frame (record + 12 bytes of framing) and the 10-byte Ack for it.
    recordBytes += counts[k] * (sizes[k] + 12 + 10);
  }
  // Echo and its Ack, DownloadStart (20) and its Ack, End and its Ack.
  w.downloadBytes = recordBytes + 20 + 30 + 20;
  // Echo and its Ack, UploadStart and UploadInfo (20), the first Ack, the
  // receiver's End and its Ack.
  w.uploadBytes = recordBytes + 20 + 30 + 10 + 20;
  w.file = (std::filesystem::temp_directory_path() / "bench-link-transfer.tcd").string();
  store.SaveToFile(w.file);
  return w;
}

Workload& TheWorkload() {
  static Workload w = MakeWorkload();
  return w;
}

// rxsim link started with the store, for the whole run. Its output stays
// on the pipe: it reports each transfer there.
class Receiver {
 public:
  Receiver() : process_("link", {"--load", TheWorkload().file}) {
    ::setenv(("COM" + std::to_string(kPort)).c_str(), process_.path().c_str(), 1);
  }
  bool ok() const { return !process_.path().empty(); }

 private:
  testsupport::RxsimProcess process_;
};

// Processor time used so far by all threads of this process.
double ProcessCpuSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Wall time and processor time of a run of iterations.
struct Measured {
  double seconds = 0;
  double cpuSeconds = 0;
};

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()), cpuStart_(ProcessCpuSeconds()) {}
  void AddTo(Measured& m) const {
    m.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    m.cpuSeconds += ProcessCpuSeconds() - cpuStart_;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  double cpuStart_;
};

void SetCounters(benchmark::State& state, size_t lineBytes, const Measured& m) {
  const Workload& w = TheWorkload();
  const double lineSeconds = double(lineBytes) / kLineBytesPerSecond;
  const double iterations = state.iterations() ? double(state.iterations()) : 1.0;
  const double perTransfer = m.seconds / iterations;
  const double cpuPerTransfer = m.cpuSeconds / iterations;
  state.counters["records"] = double(w.records);
  state.counters["line_ms"] = lineSeconds * 1e3;
  state.counters["us_per_record"] = perTransfer * 1e6 / double(w.records);
  state.counters["line_us_per_rec"] = lineSeconds * 1e6 / double(w.records);
  state.counters["pct_of_line"] = perTransfer * 100.0 / lineSeconds;
  state.counters["cpu_us_per_rec"] = cpuPerTransfer * 1e6 / double(w.records);
  state.counters["cpu_pct_of_line"] = cpuPerTransfer * 100.0 / lineSeconds;
}

// With the benchmark's argument set, every port opened while it lives
// writes a trace into a temporary folder.
class TraceSwitch {
 public:
  explicit TraceSwitch(const benchmark::State& state)
      : path_(state.range(0) ? dir_.file("transfer.trace") : std::string()) {
    linkra::LinkHost::setTrace(path_);
  }
  ~TraceSwitch() { linkra::LinkHost::setTrace(""); }
  void SetCounter(benchmark::State& state) const {
    std::error_code error;
    const auto size = path_.empty() ? 0 : std::filesystem::file_size(path_, error);
    state.counters["trace_kb"] = error ? 0.0 : double(size) / 1024.0;
  }

 private:
  testsupport::TempDir dir_;
  std::string path_;
};

void BM_Download(benchmark::State& state) {
  const TraceSwitch trace(state);
  Receiver rx;
  if (!rx.ok()) return state.SkipWithError("rxsim link did not start");
  const auto& a = TheWorkload().arrays;
  Measured measured;
  for (auto _ : state) {
    const Stopwatch stopwatch;
    linkra::LinkHost host;
    if (!host.open(kPort)) return state.SkipWithError("cannot open the port");
    if (!host.startDownload(a)) return state.SkipWithError("not enough memory for the records");
    const bool done = host.follow(linkra::LinkDirection::Download, [](const linkra::LinkReport&) {});
    host.close();
    stopwatch.AddTo(measured);
    if (!done) return state.SkipWithError("the download did not finish");
  }
  SetCounters(state, TheWorkload().downloadBytes, measured);
  trace.SetCounter(state);
}

void BM_Upload(benchmark::State& state) {
  const TraceSwitch trace(state);
  Receiver rx;
  if (!rx.ok()) return state.SkipWithError("rxsim link did not start");
  Measured measured;
  for (auto _ : state) {
    const Stopwatch stopwatch;
    linkra::LinkHost host;
    if (!host.open(kPort)) return state.SkipWithError("cannot open the port");
    host.startUpload();
    const bool done = host.follow(linkra::LinkDirection::Upload, [](const linkra::LinkReport&) {});
    const size_t channels = host.uploaded().channels.size();
    host.waitIdle();
    host.close();
    stopwatch.AddTo(measured);
    if (!done || channels != TheWorkload().arrays.channels.size())
      return state.SkipWithError("the upload did not finish");
  }
  SetCounters(state, TheWorkload().uploadBytes, measured);
  trace.SetCounter(state);
}

BENCHMARK(BM_Download)->ArgName("trace")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Upload)->ArgName("trace")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
