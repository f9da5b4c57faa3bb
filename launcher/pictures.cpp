/*
 * Builds each launcher icon by giving a drawing callback an antialiased painter on a transparent
 * 32 x 32 pixmap. The painter starts with a 1-pixel black pen, which the callbacks use for
 * outlines. The Loader and Runbay icons share the receiver box drawn by DrawReceiver, each placing
 * it at its own height. Many coordinates end in .5 so that 1-pixel outlines fall on pixel centres
 * and stay sharp under antialiasing.
 */
#include "launcher/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>

namespace runbay {

namespace {

constexpr int kSize = 32;

QIcon Draw(const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  draw(painter);
  return QIcon(pixmap);
}

// The box spans rows top + 0.5 to top + 9.5 and columns 2.5 to 29.5. It holds a green display at
// its left and a round light-grey knob at its right.
void DrawReceiver(QPainter& p, int top) {
  p.setBrush(QColor(60, 60, 70));
  p.drawRoundedRect(QRectF(2.5, top + 0.5, 27, 9), 2, 2);
  p.setBrush(QColor(80, 220, 90));
  p.drawRect(QRectF(6.5, top + 3.5, 5, 3));
  p.setBrush(Qt::lightGray);
  p.drawEllipse(QRectF(21.5, top + 3.5, 3, 3));
}

}  // namespace

QIcon LoaderIcon() {
  return Draw([](QPainter& p) {
    DrawReceiver(p, 21);
    p.setBrush(QColor(30, 120, 210));
    // The arrow's shaft runs from x 12.5 to 19.5 down to y 10.5. There the head widens to 6.5 to
    // 25.5 and narrows to its tip at (16, 19.5), just above the receiver's top at 21.5.
    p.drawPolygon(
        QPolygonF({{12.5, 1.5}, {19.5, 1.5}, {19.5, 10.5}, {25.5, 10.5}, {16, 19.5}, {6.5, 10.5}, {12.5, 10.5}}));
  });
}

QIcon SattuneIcon() {
  return Draw([](QPainter& p) {
    // The dish: a bowl tilted towards the upper right, on a post.
    p.setBrush(Qt::darkGray);
    p.drawRect(QRectF(14.5, 20.5, 3, 8));
    p.drawRect(QRectF(8.5, 28.5, 15, 2));
    QPainterPath bowl;
    bowl.moveTo(3, 14);
    bowl.quadTo(8, 28, 24, 22);
    bowl.lineTo(3, 14);
    p.setBrush(QColor(235, 235, 240));
    p.drawPath(bowl);
    p.drawLine(QPointF(13, 19), QPointF(22, 8));
    p.setBrush(QColor(210, 60, 40));
    p.drawEllipse(QRectF(20.5, 5.5, 4, 4));
    p.setPen(QPen(QColor(240, 180, 30), 1.5));
    // drawArc measures angles in sixteenths of a degree, so 0 to 90 * 16 gives a quarter circle.
    // It runs counter-clockwise from three o'clock to twelve, in the top-right corner.
    p.drawArc(QRectF(22, 0, 9, 9), 0, 90 * 16);
  });
}

QIcon RunbayIcon() {
  return Draw([](QPainter& p) {
    DrawReceiver(p, 20);
    p.setBrush(QColor(250, 200, 40));
    QPolygonF star;
    // The ten points alternate between radius 9 (the tips) and radius 4 (the notches), 36 degrees
    // apart, starting straight up from the centre (16, 10). So i = 0 gives the top tip at (16, 1).
    for (int i = 0; i < 10; ++i) {
      const double radius = i % 2 ? 4.0 : 9.0;
      const double angle = -M_PI / 2 + i * M_PI / 5;
      star << QPointF(16 + radius * std::cos(angle), 10 + radius * std::sin(angle));
    }
    p.drawPolygon(star);
  });
}

}  // namespace runbay
