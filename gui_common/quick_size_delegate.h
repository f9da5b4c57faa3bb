// A delegate for long one-line lists laid out by their items' widths (a list
// flowing in columns): the style measures each item by laying out its text,
// which for thousands of rows costs more than a frame. This one measures the
// style's margins once and adds the text's width from a table of character
// advances: the laid-out width or a little more, since the table leaves
// out the kerning that draws pairs of letters together.
#pragma once

#include <QFont>
#include <QStyledItemDelegate>
#include <array>

namespace guicommon {

class TQuickSizeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  // Width of `text` from the advance table; characters past Latin-1 are
  // measured one by one.
  qreal TextWidth(const QString& text, const QFontMetricsF& metrics) const;

  // What the style adds around the text, and the item's height, for the
  // font and decoration they were measured with.
  mutable bool measured_ = false;
  mutable QFont font_;
  mutable QSize decoration_;
  mutable int margin_ = 0;
  mutable int height_ = 0;
  mutable std::array<qreal, 256> advance_{};
};

}  // namespace guicommon
