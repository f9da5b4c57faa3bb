// Saving and loading the largest store the limits allow, at three sizes to
// show that the cost grows linearly, against a plain write and read of a file
// of the same size.
//
// Counters: ns_per_record (records = satellites + transponders + channels +
// group members), x_plain (our time over the plain operation's time). The
// plain write flushes to disk like the save does, so x_plain shows what
// encoding adds; the plain read reads the same file into memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/file_io.h"
#include "bench/store_fill.h"
#include "settings_store/satellite_store.h"

namespace {

using Clock = std::chrono::steady_clock;
using benchsupport::FillStore;
using benchsupport::RecordCount;
using settings::TSatelliteStore;

std::string BenchFile(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("bench-settings-") + name)).string();
}

void PlainWrite(const std::string& path, const std::vector<uint8_t>& data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, data.data(), data.size()) != ssize_t(data.size()) || ::fsync(fd) != 0)
    throw std::runtime_error("plain write failed: " + path);
  ::close(fd);
}

void SetCounters(benchmark::State& state, double ours, double plain, int64_t records) {
  const double iterations = double(state.iterations());
  state.counters["ns_per_record"] = ours / iterations / double(records) * 1e9;
  state.counters["x_plain"] = ours / plain;
  state.counters["records"] = double(records);
}

void BM_SaveToFile(benchmark::State& state) {
  TSatelliteStore store;
  FillStore(store, int(state.range(0)));
  const std::string path = BenchFile("save.tcd");
  const std::string plainPath = BenchFile("plain.bin");
  store.SaveToFile(path);
  const auto sameSize = std::vector<uint8_t>(std::filesystem::file_size(path), 0x5A);
  double ours = 0, plain = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    store.SaveToFile(path);
    const auto t1 = Clock::now();
    PlainWrite(plainPath, sameSize);
    const auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    plain += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  SetCounters(state, ours, plain, RecordCount(store));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sameSize.size()));
  std::filesystem::remove(path);
  std::filesystem::remove(plainPath);
}

void BM_LoadFromFile(benchmark::State& state) {
  TSatelliteStore source;
  FillStore(source, int(state.range(0)));
  const std::string path = BenchFile("load.tcd");
  source.SaveToFile(path);
  TSatelliteStore store;
  std::vector<uint8_t> plainBuffer;
  double ours = 0, plain = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    store.Clear();
    store.LoadFromFile(path);
    const auto t1 = Clock::now();
    if (!common::fileio::readFile(path, plainBuffer)) throw std::runtime_error("plain read failed");
    benchmark::DoNotOptimize(plainBuffer.data());
    const auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    plain += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  if (store.ChannelCount() != source.ChannelCount()) state.SkipWithError("the loaded store differs");
  SetCounters(state, ours, plain, RecordCount(store));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plainBuffer.size()));
  std::filesystem::remove(path);
}

BENCHMARK(BM_SaveToFile)->Arg(25)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromFile)->Arg(25)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
