// The printed lists of a full database (4915 channels, all sixteen
// favourite lists full) as a PDF: the report built from the engine, laid
// out on A4 pages and written, as dabra-cli print and the window's Export
// PDF do. The budget is 3 s.
//
// Time per iteration is one whole PDF; counters: pages, bytes.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "common/channel_report.h"
#include "common/test_support/pdf_tools.h"
#include "common/test_support/test_support.h"
#include "db_engine/channel_report.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_state.h"
#include "gui_common/report_printer.h"

namespace {

void BM_PdfFullDatabase(benchmark::State& state) {
  vrx::resetEngineState();
  if (!vrx::test::fullDatabase()) throw std::runtime_error("the full database could not be made");
  testsupport::TempDir dir;
  const std::string path = dir.file("full.pdf");
  for (auto _ : state) {
    const auto report = vrx::channelReport("full.bin", "2026-01-01");
    const common::Result written = guicommon::WriteReportPdf(report, path);
    if (!written) throw std::runtime_error(written.error);
  }
  state.counters["bytes"] = double(testsupport::readBytes(path).size());
  if (testsupport::havePdfTools()) state.counters["pages"] = testsupport::pdfPages(path);
}
BENCHMARK(BM_PdfFullDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
