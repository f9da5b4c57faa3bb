/*
 * Two self-painted loader widgets: a field that keeps the full path and draws it elided to its
 * width, and a progress bar that clamps its value to its range and fills in proportion.
 */
#include "db_editor/loader_widgets.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace dabra {

LoaderFileNameField::LoaderFileNameField(QWidget* parent) : QWidget(parent) {}

void LoaderFileNameField::setText(const QString& text) {
  // An unchanged text causes no repaint; the tooltip carries the full path.
  if (text == text_) return;
  text_ = text;
  setToolTip(text);
  update();
}

QString LoaderFileNameField::shownText() const { return fontMetrics().elidedText(text_, Qt::ElideRight, width()); }

void LoaderFileNameField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

LoaderProgressBar::LoaderProgressBar(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted here, so nothing needs clearing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LoaderProgressBar::setRange(int minimum, int maximum) {
  minimum_ = minimum;
  // A maximum below the minimum is raised to it, and the value is clamped into the new range.
  maximum_ = std::max(minimum, maximum);
  setValue(value_);
  update();
}

void LoaderProgressBar::setValue(int value) {
  value = std::clamp(value, minimum_, maximum_);
  if (value == value_) return;
  value_ = value;
  update();
}

int LoaderProgressBar::barWidth() const {
  const int span = maximum_ - minimum_;
  if (span == 0) return 0;
  // The product is taken in 64 bits so width times offset cannot exceed int. For example, width
  // 118 at 50 of 0 to 100 gives 59 pixels.
  return int(int64_t(width()) * (value_ - minimum_) / span);
}

void LoaderProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  painter.fillRect(QRect(0, 0, barWidth(), height()), palette().color(QPalette::Highlight));
}

}  // namespace dabra
