// A channel report laid out on pages: a table per section with its column
// headings repeated on every page, and on every page a header (the
// document's name, the date, the counts) and its number. The name column is
// as wide as the widest name; when a page is too narrow for that, names wrap
// onto further lines of their row: a name is never cut.
//
// Qt Gui alone, so that the command-line tools write the same PDF as the
// windows without a display.
#pragma once

#include <string>

#include "common/channel_report.h"
#include "common/result.h"

class QPagedPaintDevice;

namespace guicommon {

// Paints the report on the device (a printer, a PDF writer) with the page
// layout it has; the pages painted, or 0 when the device could not be
// painted on.
int PaintReport(const common::report::ChannelReport& report, QPagedPaintDevice& device);

// Paints the report as a PDF on A4 and writes it to `path` through a
// temporary file, so a failed write leaves an earlier file as it was. The
// error names the file and the reason.
common::Result WriteReportPdf(const common::report::ChannelReport& report, const std::string& path);

// WriteReportPdf for a program without a window (the command-line tools):
// starts Qt on its offscreen platform first when no application runs, so
// neither a display nor any environment variable is needed.
common::Result WriteReportPdfWithoutDisplay(const common::report::ChannelReport& report, const std::string& path);

// What the windows' file dialog offers for a PDF.
inline constexpr const char* kPdfFilter = "PDF Files (*.pdf)|*.pdf||";

}  // namespace guicommon
