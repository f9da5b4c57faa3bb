// Print, Print Preview and Export PDF of the channel lists, as both editors'
// File menus offer them. The print dialog and the preview are modal dialogs
// and run through the window's dialog runner; the PDF's file is chosen and
// failures are told through its Prompter, so tests answer all three.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "common/channel_report.h"
#include "gui_common/dialog_runner.h"
#include "platform/prompter.h"

class QMenu;
class QAction;
class QWidget;

namespace guicommon {

class PrintCommands : public QObject {
  Q_OBJECT

 public:
  // `report` builds the document's report when a command runs;
  // `documentPath` names the document's file (empty: none yet): the PDF's
  // file dialog starts beside it, and a PDF never replaces it.
  PrintCommands(std::function<common::report::ChannelReport()> report, std::function<std::string()> documentPath,
                platform::Prompter& prompter, DialogRunner runDialog, QWidget* window);

  // The print dialog, then the pages on the printer chosen.
  void Print();
  // The pages in the preview dialog, which can print them too.
  void PrintPreview();
  // The pages as a PDF file; true when one was written.
  bool ExportPdf();

  // The object names of the dialogs, for the runners that answer them.
  static constexpr const char* kPrintDialogName = "PrintDialog";
  static constexpr const char* kPreviewDialogName = "PrintPreviewDialog";

 private:
  std::function<common::report::ChannelReport()> report_;
  std::function<std::string()> documentPath_;
  platform::Prompter& prompter_;
  DialogRunner runDialog_;
  QWidget* window_;
};

// "<document>.pdf" beside the document, or "" for a document never saved.
std::string PdfBeside(const std::string& documentPath);

}  // namespace guicommon
