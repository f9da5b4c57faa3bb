// The main of the window benchmarks: one application for the whole run, on
// the offscreen platform. It is made before the first benchmark and goes
// before main returns, after every window (each benchmark's own): an
// application left to the program's exit would be torn down after the parts
// of Qt it still needs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
