// dabra-cli print DB --pdf OUT.pdf: the TV and radio lists and the
// favourite groups as the editor prints them, written as a PDF.
#include <memory>
#include <string>

#include "common/channel_report.h"
#include "common/file_io.h"
#include "db_engine/channel_report.h"
#include "gui_common/report_printer.h"
#include "tools/common/cli_registry.h"
#include "tools/common/standard_streams.h"
#include "tools/dabra_cli/database_command.h"

namespace {

// Both paths are required options; no defaults.
struct PrintOptions {
  std::string database;
  std::string pdf;
};

// The two paths are checked to be distinct first, so the PDF can never be written over the
// database it reads.
void print(const PrintOptions& options) {
  if (auto distinct = common::fileio::distinctFiles(options.database, options.pdf); !distinct) {
    return dabracli::fail(distinct.error);
  }
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.database)) return;
  // The report is built from the engine state just opened, headed by the database's base name and
  // today's date.
  const auto report = vrx::channelReport(common::report::baseName(options.database), common::report::today());
  // The PDF is written without needing a display; the writer's error text follows "cannot write ".
  if (auto written = guicommon::WriteReportPdfWithoutDisplay(report, options.pdf); !written) {
    return dabracli::fail("cannot write " + written.error);
  }
  // The reported counts come from the report itself, so they match what the pages show.
  clitool::reportWritten(options.pdf, "PDF of " + report.counts);
}

const clitool::Registration registration(
    74,
    [](CLI::App& app) {
      auto options = std::make_shared<PrintOptions>();
      auto* cmd = app.add_subcommand(
          "print", "Write the TV and radio lists and the favourite groups as the editor prints them, as a PDF");
      cmd->add_option("DB", options->database, "Database file (.bin)")->required();
      cmd->add_option("--pdf", options->pdf, "PDF file to write")->required();
      cmd->footer(
          "Pages of A4, each headed by the database's file name, the date and the counts of channels and groups. "
          "Needs no display.");
      cmd->callback([options] { print(*options); });
    },
    clitool::CommandKind::Writes);

}  // namespace
