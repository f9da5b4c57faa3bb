// Opening and saving a full database file against a plain read and write of
// the same 262144 bytes.
//
// The database is as full as the receiver's tables allow: 1365 transponders,
// 4915 channels and all sixteen TV and radio favourite lists with 248
// entries each. Open converts the file into the engine's form and loads the
// tables; save converts them back and replaces the file atomically. The plain
// side reads the file and writes it with the same flush to disk.
//
// Counters: x_plain (our time over the plain time), open_save_us and
// plain_us (per iteration).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "db_engine/database_file.h"
#include "common/file_io.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string benchFile(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("bench-database-") + name)).string();
}

void check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

// Fills the engine's tables to their limits, starting from a new database.
void fillDatabase(vrx::DatabaseFile& document) {
  document.newDatabase();
  for (uint32_t i = 0; vrx::VRX_GetTransponderCount() < 1365; ++i) {
    const int32_t sat = int32_t(i % 81);
    check(vrx::VRX_InsertTransponder(sat, 10700000 + (i % 400) * 5000, int32_t(i & 1), 27500, 0, 0, 0, 0, 0) >= 0,
          "transponder insert failed");
  }
  for (int32_t n = 0; vrx::VRX_GetChannelCount() < 4915; ++n) {
    const int32_t tp = n % 1365;
    const int32_t sat = vrx::VRX_GetTransponderSatellite(tp);
    const bool tv = n % 2 == 0;
    const std::string name = "Channel " + std::to_string(n);
    check(vrx::VRX_AddChannel(sat, tp, name.c_str(), tv ? 100 + n % 7000 : 8191, 200 + n % 7000, 100, tv ? 1 : 0,
                         1 + n, 0, 0, "", 1) >= 0,
          "channel add failed");
  }
  // The first 248 channels of each kind join all eight lists of their kind.
  int tv = 0, radio = 0;
  for (int32_t ch = 0; ch < vrx::VRX_GetChannelCount() && (tv < 248 || radio < 248); ++ch) {
    int& joined = vrx::VRX_IsTvChannel(ch) ? tv : radio;
    if (joined == 248) continue;
    check(vrx::VRX_SetChannelFavourites(ch, 0xFF) == 0, "favourite list full");
    ++joined;
  }
}

void plainReadWrite(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  check(common::fileio::readFile(from, bytes).ok && bytes.size() == 262144, "plain read failed");
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  check(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0,
        "plain write failed");
  ::close(fd);
}

void BM_OpenAndSaveFullDatabase(benchmark::State& state) {
  const std::string source = benchFile("full.bin");
  const std::string target = benchFile("saved.bin");
  const std::string plainTarget = benchFile("plain.bin");
  {
    vrx::DatabaseFile document;
    fillDatabase(document);
    check(document.save(source).ok, "cannot write " + source);
  }

  vrx::DatabaseFile document;
  double ours = 0, plain = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    check(document.open(source).ok, "open failed");
    check(document.save(target).ok, "save failed");
    const auto middle = Clock::now();
    plainReadWrite(source, plainTarget);
    const auto end = Clock::now();
    const double oursSeconds = std::chrono::duration<double>(middle - start).count();
    ours += oursSeconds;
    plain += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(oursSeconds);
  }
  const double iterations = double(state.iterations());
  state.counters["x_plain"] = ours / plain;
  state.counters["open_save_us"] = ours / iterations * 1e6;
  state.counters["plain_us"] = plain / iterations * 1e6;
  state.counters["channels"] = vrx::VRX_GetChannelCount();
  state.counters["transponders"] = vrx::VRX_GetTransponderCount();
  for (const auto& path : {source, target, plainTarget}) std::filesystem::remove(path);
}
BENCHMARK(BM_OpenAndSaveFullDatabase)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
