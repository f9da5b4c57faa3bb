#include "gui_common/report_printer.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "common/file_io.h"

namespace guicommon {

namespace {

using common::report::ChannelReport;
using common::report::kColumns;
using common::report::Row;
using common::report::Section;

constexpr size_t kColumnCount = kColumns.size();
constexpr qreal kBodyPoints = 9;
constexpr qreal kTitlePoints = 13;
constexpr const char* kFontFamily = "DejaVu Sans";

QFont reportFont(qreal points, bool bold) {
  QFont font(kFontFamily);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

QString text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

bool rightAligned(size_t column) { return column == common::report::kNumber || column == common::report::kServiceId; }

// What goes where on the pages, measured once and painted after: the page
// footers need the number of pages.
struct Placed {
  enum Kind { SectionHeading, Headings, TableRow } kind;
  size_t section;
  size_t row;
  qreal y;
  qreal height;
};

class Layout {
 public:
  Layout(const ChannelReport& report, QPaintDevice& device, QRectF page)
      : report_(report),
        page_(page),
        body_(reportFont(kBodyPoints, false), &device),
        bold_(reportFont(kBodyPoints, true), &device),
        title_(reportFont(kTitlePoints, true), &device),
        bodyFont_(reportFont(kBodyPoints, false)),
        device_(device) {
    gap_ = body_.horizontalAdvance(QStringLiteral("MM"));
    lineHeight_ = body_.lineSpacing() * 1.2;
    headerHeight_ = title_.lineSpacing() + body_.lineSpacing() + lineHeight_ * 0.6;
    footerHeight_ = body_.lineSpacing() * 1.6;
    sizeColumns();
    placeAll();
  }

  const std::vector<std::vector<Placed>>& pages() const { return pages_; }
  const std::array<qreal, kColumnCount>& widths() const { return widths_; }
  qreal gap() const { return gap_; }
  qreal lineHeight() const { return lineHeight_; }
  qreal headerHeight() const { return headerHeight_; }
  qreal footerHeight() const { return footerHeight_; }
  const QFontMetricsF& body() const { return body_; }
  const QFontMetricsF& title() const { return title_; }
  // Whether a cell needs more than one line at its column's width.
  bool wraps(size_t column, const QString& cell) const { return body_.horizontalAdvance(cell) > widths_[column] + 0.5; }
  std::unique_ptr<QTextLayout> wrapped(const QString& cell, qreal width) const {
    auto layout = std::make_unique<QTextLayout>(cell, bodyFont_, &device_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout->endLayout();
    return layout;
  }

 private:
  void sizeColumns() {
    for (size_t c = 0; c < kColumnCount; ++c) widths_[c] = bold_.horizontalAdvance(QString::fromLatin1(kColumns[c]));
    for (const Section& section : report_.sections) {
      for (const Row& row : section.rows) {
        for (size_t c = 0; c < kColumnCount; ++c)
          widths_[c] = std::max(widths_[c], body_.horizontalAdvance(text(row[c])));
      }
    }
    // A page too narrow for every column whole: the name and satellite
    // columns share what the others leave, and their cells wrap.
    const qreal room = page_.width() - gap_ * (kColumnCount - 1);
    qreal total = 0;
    for (qreal width : widths_) total += width;
    if (total <= room) return;
    const size_t name = common::report::kName, satellite = common::report::kSatellite;
    const qreal shared = std::max(room - (total - widths_[name] - widths_[satellite]), gap_ * 4);
    const qreal satelliteWidth = std::min(widths_[satellite], shared / 3);
    widths_[satellite] = satelliteWidth;
    widths_[name] = shared - satelliteWidth;
  }

  qreal rowHeight(const Row& row) const {
    qreal height = lineHeight_;
    for (size_t c = 0; c < kColumnCount; ++c) {
      const QString cell = text(row[c]);
      if (!wraps(c, cell)) continue;
      const auto layout = wrapped(cell, widths_[c]);
      height = std::max(height, layout->boundingRect().height() + lineHeight_ - body_.lineSpacing());
    }
    return height;
  }

  void placeAll() {
    const qreal top = page_.top() + headerHeight_;
    const qreal bottom = page_.bottom() - footerHeight_;
    pages_.emplace_back();
    qreal y = top;
    const auto newPage = [&] {
      pages_.emplace_back();
      y = top;
    };
    for (size_t s = 0; s < report_.sections.size(); ++s) {
      const Section& section = report_.sections[s];
      const qreal firstRow = section.rows.empty() ? lineHeight_ : rowHeight(section.rows.front());
      // A heading stays with its first row.
      if (y + lineHeight_ * 2.5 + firstRow > bottom && y > top) newPage();
      if (y > top) y += lineHeight_ * 0.5;
      pages_.back().push_back({Placed::SectionHeading, s, 0, y, lineHeight_ * 1.2});
      y += lineHeight_ * 1.2;
      pages_.back().push_back({Placed::Headings, s, 0, y, lineHeight_});
      y += lineHeight_;
      for (size_t r = 0; r < section.rows.size(); ++r) {
        const qreal height = r == 0 ? firstRow : rowHeight(section.rows[r]);
        if (y + height > bottom && y > top + lineHeight_ * 2.2) {
          newPage();
          // The table goes on under its heading, marked as continued.
          pages_.back().push_back({Placed::SectionHeading, s, 1, y, lineHeight_ * 1.2});
          y += lineHeight_ * 1.2;
          pages_.back().push_back({Placed::Headings, s, 0, y, lineHeight_});
          y += lineHeight_;
        }
        pages_.back().push_back({Placed::TableRow, s, r, y, height});
        y += height;
      }
    }
  }

  const ChannelReport& report_;
  QRectF page_;
  QFontMetricsF body_, bold_, title_;
  QFont bodyFont_;
  QPaintDevice& device_;
  std::array<qreal, kColumnCount> widths_{};
  qreal gap_ = 0, lineHeight_ = 0, headerHeight_ = 0, footerHeight_ = 0;
  std::vector<std::vector<Placed>> pages_;
};

void paintHeader(QPainter& painter, const Layout& layout, const ChannelReport& report, QRectF page) {
  painter.setFont(reportFont(kTitlePoints, true));
  const qreal titleHeight = layout.title().lineSpacing();
  painter.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   text(report.title));
  painter.setFont(reportFont(kBodyPoints, false));
  painter.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                   text(report.date));
  const qreal countsTop = page.top() + titleHeight;
  painter.drawText(QRectF(page.left(), countsTop, page.width(), layout.body().lineSpacing()),
                   Qt::AlignLeft | Qt::AlignVCenter, text(report.counts));
  const qreal rule = countsTop + layout.body().lineSpacing() + layout.lineHeight() * 0.25;
  painter.drawLine(QPointF(page.left(), rule), QPointF(page.right(), rule));
}

void paintFooter(QPainter& painter, const Layout& layout, QRectF page, size_t number, size_t count) {
  painter.setFont(reportFont(kBodyPoints, false));
  const qreal height = layout.body().lineSpacing();
  painter.drawText(QRectF(page.left(), page.bottom() - height, page.width(), height), Qt::AlignCenter,
                   QStringLiteral("Page %1 of %2").arg(number).arg(count));
}

void paintCells(QPainter& painter, const Layout& layout, QRectF page, qreal y, qreal height,
                const std::array<QString, kColumnCount>& cells) {
  qreal x = page.left();
  for (size_t c = 0; c < kColumnCount; ++c) {
    const qreal width = layout.widths()[c];
    if (layout.wraps(c, cells[c])) {
      const auto wrapped = layout.wrapped(cells[c], width);
      wrapped->draw(&painter, QPointF(x, y + (layout.lineHeight() - layout.body().lineSpacing()) / 2));
    } else {
      painter.drawText(QRectF(x, y, width, std::min(height, layout.lineHeight())),
                       (rightAligned(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, cells[c]);
    }
    x += width + layout.gap();
  }
}

}  // namespace

int PaintReport(const ChannelReport& report, QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  // The painter's coordinates are the page's paintable area.
  const QRectF page(0, 0, device.width(), device.height());
  const Layout layout(report, device, page);
  const QFont body = reportFont(kBodyPoints, false);
  const QFont bold = reportFont(kBodyPoints, true);
  std::array<QString, kColumnCount> headings;
  for (size_t c = 0; c < kColumnCount; ++c) headings[c] = QString::fromLatin1(kColumns[c]);
  const auto& pages = layout.pages();
  for (size_t p = 0; p < pages.size(); ++p) {
    if (p > 0 && !device.newPage()) return 0;
    paintHeader(painter, layout, report, page);
    for (const Placed& placed : pages[p]) {
      const Section& section = report.sections[placed.section];
      switch (placed.kind) {
        case Placed::SectionHeading:
          painter.setFont(bold);
          painter.drawText(QRectF(page.left(), placed.y, page.width(), placed.height), Qt::AlignLeft | Qt::AlignVCenter,
                           text(section.heading) + (placed.row > 0 ? QStringLiteral(" (continued)") : QString()));
          break;
        case Placed::Headings: {
          painter.setFont(bold);
          paintCells(painter, layout, page, placed.y, placed.height, headings);
          const qreal rule = placed.y + placed.height;
          painter.drawLine(QPointF(page.left(), rule), QPointF(page.right(), rule));
          break;
        }
        case Placed::TableRow: {
          painter.setFont(body);
          const Row& row = section.rows[placed.row];
          std::array<QString, kColumnCount> cells;
          for (size_t c = 0; c < kColumnCount; ++c) cells[c] = text(row[c]);
          paintCells(painter, layout, page, placed.y, placed.height, cells);
          break;
        }
      }
    }
    paintFooter(painter, layout, page, p + 1, pages.size());
  }
  return painter.end() ? int(pages.size()) : 0;
}

common::Result WriteReportPdf(const ChannelReport& report, const std::string& path) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(text(report.title));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 12, 15, 12),
                                     QPageLayout::Millimeter));
    writer.setResolution(600);
    if (PaintReport(report, writer) == 0)
      return common::Result::failure(common::ErrorKind::Other, path, "the PDF could not be painted");
  }
  const QByteArray& bytes = buffer.data();
  return common::fileio::writeFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

common::Result WriteReportPdfWithoutDisplay(const ChannelReport& report, const std::string& path) {
  std::unique_ptr<QGuiApplication> application;
  if (!QCoreApplication::instance()) {
    // The platform named on Qt's command line wins over QT_QPA_PLATFORM,
    // which may name one that needs a display.
    static int argc = 3;
    static char program[] = "print", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {program, option, platform, nullptr};
    // A tool's standard error is for its own messages: Qt's note that the
    // session has no runtime folder (a login without a desktop) says nothing
    // about the PDF.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
          if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths:"))) return;
          qt_message_output(type, context, message);
        });
    application = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous);
  }
  return WriteReportPdf(report, path);
}

}  // namespace guicommon
