// dabra-cli flash --verify of a 262144-byte database image against the
// simulated boot loader (rxsim bootloader from the same bin folder) over a
// pseudo-terminal: the download at 115200 baud, then the read-back through a
// second exchange at the boot loader's 9600 baud, and the comparison.
//
// A pseudo-terminal moves bytes at memory speed, so the measured time is the
// software's own: the command (started afresh each time), the simulator and
// the kernel, plus the simulator's pause after each speed switch. The
// counters put it next to what the two passes need on a real line (every
// block and chunk waits for its answer, so both directions count):
//   line_s       the line's time for both passes
//   wall_ms      measured time of one flash with its verify
//   pct_of_line  measured time as a percentage of the line's time (the goal
//                is at most 5)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support/rxsim_process.h"
#include "common/test_support/test_support.h"
#include "loader/loader_protocol.h"

namespace {

constexpr int kPort = 8;
constexpr uint32_t kDownloadSpeed = 115200;
// The receiver's pause after a speed switch, kept short: it is no work of
// the software measured.
constexpr const char* kSettleSeconds = "0.02";

double LineSeconds() {
  return loader::lineSeconds(loader::kImagePassLineBytes, kDownloadSpeed) +
         loader::lineSeconds(loader::kImagePassLineBytes, loader::kBootSpeed);
}

std::string ImageFile() {
  const std::string path = (std::filesystem::temp_directory_path() / "bench-loader-verify.bin").string();
  std::vector<uint8_t> image(loader::kDatabaseImageSize);
  uint32_t x = 12345;
  for (auto& b : image) {
    x = x * 1103515245u + 12345u;
    b = uint8_t(x >> 16);
  }
  testsupport::writeBytes(path, image);
  return path;
}

void BM_FlashWithVerify(benchmark::State& state) {
  // Stays for every exchange of the run: each flash is two of them. Its
  // account of every block goes to a file; a pipe nobody reads would fill.
  const std::string log = (std::filesystem::temp_directory_path() / "bench-loader-verify.log").string();
  testsupport::RxsimProcess rx("bootloader", {"--settle", kSettleSeconds}, log);
  if (rx.path().empty()) return state.SkipWithError("rxsim bootloader did not start");
  ::setenv(("COM" + std::to_string(kPort)).c_str(), rx.path().c_str(), 1);
  const std::string command = testsupport::binDir() + "/dabra-cli flash " + ImageFile() + " --verify --port " +
                              std::to_string(kPort) + " --speed " + std::to_string(kDownloadSpeed) + " --timeout 20";
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto run = testsupport::runCommand(command);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.exitCode != 0) return state.SkipWithError(("the flash failed: " + run.err).c_str());
  }
  const double perFlash = seconds / double(state.iterations() ? state.iterations() : 1);
  state.counters["line_s"] = LineSeconds();
  state.counters["wall_ms"] = perFlash * 1e3;
  state.counters["pct_of_line"] = perFlash * 100.0 / LineSeconds();
}

BENCHMARK(BM_FlashWithVerify)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
