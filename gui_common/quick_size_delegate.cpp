#include "gui_common/quick_size_delegate.h"

#include <QFontMetricsF>
#include <cmath>

namespace guicommon {

QSize TQuickSizeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.contains(QLatin1Char('\n'))) return QStyledItemDelegate::sizeHint(option, index);
  const QFontMetricsF metrics(option.font);
  if (!measured_ || font_ != option.font || decoration_ != option.decorationSize) {
    // The style's own answer for this item fixes the margins and height.
    const QSize exact = QStyledItemDelegate::sizeHint(option, index);
    for (int c = 0; c < 256; ++c) advance_[size_t(c)] = metrics.horizontalAdvance(QChar(c));
    margin_ = exact.width() - int(std::ceil(metrics.horizontalAdvance(text)));
    height_ = exact.height();
    font_ = option.font;
    decoration_ = option.decorationSize;
    measured_ = true;
  }
  return {margin_ + int(std::ceil(TextWidth(text, metrics))), height_};
}

qreal TQuickSizeDelegate::TextWidth(const QString& text, const QFontMetricsF& metrics) const {
  qreal width = 0;
  for (const QChar c : text) width += c.unicode() < 256 ? advance_[c.unicode()] : metrics.horizontalAdvance(c);
  return width;
}

}  // namespace guicommon
