#include "settings_editor/drag_source.h"

#include <QPainter>

namespace sattune {

QPixmap DragPicture(bool severalRows) {
  QPixmap picture(28, 24);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(QColor(60, 60, 60));
  // A row is a card with a line of text; several rows are a fanned stack.
  const int cards = severalRows ? 3 : 1;
  for (int i = cards - 1; i >= 0; --i) {
    const QRect card(1 + 4 * i, 1 + 4 * i, 18, 12);
    p.setBrush(Qt::white);
    p.drawRect(card);
    p.drawLine(card.left() + 3, card.center().y(), card.right() - 3, card.center().y());
  }
  return picture;
}

}  // namespace sattune
