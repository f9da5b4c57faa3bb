// sattune-cli print FILE --pdf OUT.pdf: the settings file's TV and radio
// channels and its groups as the editor prints them, written as a PDF.
#include <memory>
#include <string>

#include "common/channel_report.h"
#include "common/file_io.h"
#include "gui_common/report_printer.h"
#include "settings_store/channel_report.h"
#include "tools/common/cli_registry.h"
#include "tools/common/standard_streams.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

struct PrintOptions {
  std::string file;
  std::string pdf;
};

void print(const PrintOptions& options) {
  // Standard input cannot be the PDF, so the check that both names point at different files is
  // made only for a real input file.
  if (!clitool::isStandardStream(options.file)) {
    // The check comes before loading and writing, so a PDF path that names the input can never
    // overwrite the settings file.
    if (auto distinct = common::fileio::distinctFiles(options.file, options.pdf); !distinct) {
      sattunecli::printError(distinct.error);
      clitool::setExitCode(1);
      return;
    }
  }
  settings::TSatelliteStore store;
  const auto loaded = sattunecli::loadSettings(options.file, store);
  if (loaded == sattunecli::LoadOutcome::Unreadable) {
    clitool::setExitCode(1);
    return;
  }
  // The report title is the file's base name, or the standard-input name for "-".
  const std::string title =
      clitool::isStandardStream(options.file) ? clitool::kStandardInputName : common::report::baseName(options.file);
  // The date printed in each page head is taken when the report is built.
  const auto report = settings::ChannelReport(store, title, common::report::today());
  if (auto written = guicommon::WriteReportPdfWithoutDisplay(report, options.pdf); !written) {
    sattunecli::printError("cannot write " + written.error);
    clitool::setExitCode(1);
    return;
  }
  // The message names the counts of channels and groups that head the pages.
  clitool::reportWritten(options.pdf, "PDF of " + report.counts);
  // The pages show what could be read; the exit code says it is not all.
  clitool::setExitCode(loaded == sattunecli::LoadOutcome::Complete ? 0 : 1);
}

const clitool::Registration registration(
    42,
    [](CLI::App& app) {
      auto options = std::make_shared<PrintOptions>();
      auto* cmd = app.add_subcommand(
          "print",
          "Write the TV and radio channels and the groups of a settings file as the editor prints them, "
          "as a PDF");
      cmd->add_option("FILE", options->file, "settings file (.tcd); - reads standard input")->required();
      cmd->add_option("--pdf", options->pdf, "PDF file to write")->required()->check(sattunecli::namesAFile());
      cmd->footer(
          "Pages of A4, each headed by the file's name, the date and the counts of channels and groups. Needs no "
          "display.");
      cmd->callback([options] { print(*options); });
    },
    clitool::CommandKind::Writes);

}  // namespace
