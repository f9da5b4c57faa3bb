/*
 * Paints the button entirely by hand, in this order: the style's push-button bevel (sunken while
 * held), then the icon, then the caption, and finally the style's focus frame when the button has
 * focus. IconRect and TextRect both turn a stored position into a rectangle using the button's
 * current width, and both add the same PressOffset, so the icon and caption always shift together
 * while the button is down. An x equal to kCentred is worked out from the width each time, so a
 * centred part stays centred after a resize.
 */
#include "launcher/picture_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace runbay {

CPictureButton::CPictureButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QPoint CPictureButton::PressOffset() const { return isDown() ? QPoint(1, 1) : QPoint(0, 0); }

QRect CPictureButton::IconRect() const {
  // Worked example: a button 121 wide with a centred icon gives x = (121 - 31) / 2 = 45.
  const int x = iconPos_.x() == kCentred ? (width() - kIconSize) / 2 : iconPos_.x();
  return QRect(QPoint(x, iconPos_.y()) + PressOffset(), QSize(kIconSize, kIconSize));
}

QRect CPictureButton::TextRect() const {
  // The caption is measured with mnemonics shown, so an "&" counts as an underline rather than as
  // a character, which matches how paintEvent draws it.
  const QSize size = fontMetrics().size(Qt::TextShowMnemonic, text());
  const int x = textPos_.x() == kCentred ? (width() - size.width()) / 2 : textPos_.x();
  return QRect(QPoint(x, textPos_.y()) + PressOffset(), size);
}

QRect CPictureButton::FocusRect() const {
  const int smaller = std::min(width(), height());
  // A 40 x 9 button has a smaller side of 9, so the inset is 9 / 4 = 2. A 15 x 15 button gives 15
  // / 4 = 3. From 16 upward the inset is a fixed 3.
  const int inset = smaller <= 15 ? smaller / 4 : 3;
  return rect().adjusted(inset, inset, -inset, -inset);
}

void CPictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton frame;
  frame.initFrom(this);
  // No push-button features are set, so the bevel is drawn without any default-button or flat
  // styling.
  frame.features = QStyleOptionButton::None;
  if (isDown()) frame.state |= QStyle::State_Sunken;
  style()->drawControl(QStyle::CE_PushButtonBevel, &frame, &painter, this);

  const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
  icon_.paint(&painter, IconRect(), Qt::AlignCenter, mode);

  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(palette().color(group, QPalette::ButtonText));
  // TextRect is already exactly the size of the text, so aligning it top-left puts the caption at
  // the computed position.
  painter.drawText(TextRect(), Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop, text());

  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = FocusRect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

}  // namespace runbay
