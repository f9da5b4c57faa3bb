/*
 * Gives a window Print, Print Preview and Export PDF over a channel report that `report_` builds
 * on each request, running dialogs through `runDialog_` and telling failures through the prompter
 * under the window's title. The object is a child of the window, so it goes when the window does.
 * `PdfBeside` proposes the PDF's name from the document's path.
 */
#include "gui_common/print_commands.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include "gui_common/csv_file_commands.h"
#include "gui_common/report_printer.h"

namespace guicommon {

PrintCommands::PrintCommands(std::function<common::report::ChannelReport()> report,
                             std::function<std::string()> documentPath, platform::Prompter& prompter,
                             DialogRunner runDialog, QWidget* window)
    : QObject(window),
      report_(std::move(report)),
      documentPath_(std::move(documentPath)),
      prompter_(prompter),
      runDialog_(std::move(runDialog)),
      window_(window) {}

void PrintCommands::Print() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, window_);
  dialog.setObjectName(kPrintDialogName);
  if (runDialog_(dialog) != QDialog::Accepted) return;
  // Painting at least one page counts as printed; otherwise the user is told which file or printer
  // refused.
  if (PaintReport(report_(), printer) > 0) return;
  // A file name is set when printing to a file; otherwise the printer's name is shown.
  const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
  prompter_.tell(window_->windowTitle().toStdString(),
                 "Cannot print to " + target.toStdString() + ": the printer did not take the pages",
                 platform::MessageKind::Error);
}

void PrintCommands::PrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, window_);
  dialog.setObjectName(kPreviewDialogName);
  dialog.setWindowTitle("Print Preview - " + window_->windowTitle());
  // Built once: the preview repaints on every zoom and page setup change.
  const common::report::ChannelReport report = report_();
  connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
          [&report](QPrinter* target) { PaintReport(report, *target); });
  runDialog_(dialog);
}

bool PrintCommands::ExportPdf() {
  const std::string document = documentPath_();
  std::optional<std::string> path = prompter_.chooseSaveFile(kPdfFilter, PdfBeside(document));
  // A cancelled or empty choice writes nothing.
  if (!path || path->empty()) return false;
  // The desktop's dialog may give the name as typed.
  const size_t slash = path->find_last_of('/');
  // The dot is looked for only after the last slash: "/data/list" becomes "/data/list.pdf", while
  // "/data/list.v2" is kept as typed.
  if (path->find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) *path += ".pdf";
  // Writing over the document's own file is refused before anything is written.
  if (RefuseDocumentsOwnFile(prompter_, window_->windowTitle().toStdString(), document, *path)) return false;
  const common::Result written = WriteReportPdf(report_(), *path);
  if (written) return true;
  prompter_.tell(window_->windowTitle().toStdString(), "Cannot write the PDF " + written.error,
                 platform::MessageKind::Error);
  return false;
}

std::string PdfBeside(const std::string& documentPath) {
  if (documentPath.empty()) return "";
  const size_t slash = documentPath.find_last_of('/');
  const size_t dot = documentPath.find_last_of('.');
  // A dot counts only after the last slash: "/x/list.chl" gives "/x/list.pdf", "/a.b/list" gives
  // "/a.b/list.pdf", and an empty path gives "".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? documentPath.substr(0, dot) : documentPath) + ".pdf";
}

}  // namespace guicommon
