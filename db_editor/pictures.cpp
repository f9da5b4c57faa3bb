/*
 * Draws the editor's pictures at run time on transparent pixmaps with an antialiased painter:
 * 16-by-16 toolbar icons, a 13-by-13 ball and 27-by-15 channel strips. The toolbar shapes share
 * one switch and the black pen set before it. A channel strip is split into three 9-pixel places,
 * one for each sign, so any mix of signs can be drawn side by side. Each call paints a new pixmap,
 * and nothing here is kept between calls.
 */
#include "db_editor/pictures.h"

#include "gui_common/tool_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace dabra {

namespace {

constexpr int kToolSize = 16;

// A new QPixmap has undefined contents, so it is filled with transparency first; the parts left
// unpainted then show whatever lies beneath the icon.
QPixmap Blank(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

using guicommon::DrawPage;

// The pen and brush come from the caller. Cut clears the brush so its two rings stay hollow, and
// the filled shapes set their own brush before they draw.
void DrawToolShape(QPainter& p, ToolPicture picture) {
  switch (picture) {
    case ToolPicture::New:
      DrawPage(p, 1, 0);
      break;
    case ToolPicture::Open:
      guicommon::DrawFolder(p);
      break;
    case ToolPicture::Save:
      guicommon::DrawDisk(p);
      break;
    case ToolPicture::Cut:
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(2, 10, 4, 4);
      p.drawEllipse(9, 10, 4, 4);
      p.drawLine(5, 10, 10, 1);
      p.drawLine(10, 10, 5, 1);
      break;
    case ToolPicture::Copy:
      DrawPage(p, 0, 0);
      DrawPage(p, 4, 2);
      break;
    case ToolPicture::Paste:
      p.setBrush(QColor(170, 120, 60));
      p.drawRect(1, 2, 10, 12);
      DrawPage(p, 4, 2);
      break;
    case ToolPicture::Print:
      p.setBrush(Qt::white);
      p.drawRect(4, 1, 8, 5);
      p.setBrush(Qt::lightGray);
      p.drawRect(1, 6, 14, 6);
      p.setBrush(Qt::white);
      p.drawRect(4, 10, 8, 4);
      break;
    case ToolPicture::About:
      p.setBrush(QColor(40, 90, 200));
      p.drawEllipse(1, 1, 13, 13);
      p.setPen(QPen(Qt::white, 2));
      p.drawLine(8, 7, 8, 12);
      p.drawPoint(8, 4);
      break;
  }
}

// x is the left edge of the sign's 9-pixel place. The cross spans x+1 to x+7, so it stays inside
// that place.
void DrawCross(QPainter& p, int x) {
  p.setPen(QPen(QColor(128, 128, 0), 2));
  p.drawLine(x + 1, 3, x + 7, 11);
  p.drawLine(x + 7, 3, x + 1, 11);
}

void DrawKey(QPainter& p, int x) {
  const QColor red(200, 0, 0);
  p.setPen(QPen(red, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(x + 0.5, 2.5, 5, 5));
  p.drawLine(QPointF(x + 4.5, 6.5), QPointF(x + 8, 12));
  p.drawLine(QPointF(x + 6.5, 10), QPointF(x + 8.5, 9));
}

void DrawDollar(QPainter& p, int x) {
  p.setPen(QPen(QColor(128, 0, 160), 1.5));
  p.setBrush(Qt::NoBrush);
  QPainterPath s;
  s.moveTo(x + 7, 4);
  s.cubicTo(x + 5, 2, x + 1, 3, x + 2, 6);
  s.cubicTo(x + 3, 8, x + 7, 7, x + 7, 10);
  s.cubicTo(x + 7, 13, x + 2, 12, x + 1, 11);
  p.drawPath(s);
  p.drawLine(QPointF(x + 4, 1), QPointF(x + 4, 14));
}

}  // namespace

// The black 1-pixel pen is set before the shape is drawn, so every shape that does not set its own
// pen gets black outlines.
QIcon DrawToolPicture(ToolPicture picture) {
  QPixmap pixmap = Blank(kToolSize, kToolSize);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  DrawToolShape(p, picture);
  return QIcon(pixmap);
}

QPixmap DrawBallPicture(int index) {
  QPixmap pixmap = Blank(13, 13);
  // Any index other than 1, not only 0, gives the blank pixmap.
  if (index != 1) return pixmap;
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient's centre sits above and to the left of the ball's centre at 6.5, 6.5, so the
  // light spot falls on the upper left.
  QRadialGradient shine(QPointF(4.5, 4.5), 7);
  shine.setColorAt(0, QColor(190, 255, 190));
  shine.setColorAt(1, QColor(0, 140, 0));
  p.setPen(QPen(QColor(0, 90, 0), 1));
  p.setBrush(shine);
  p.drawEllipse(QRectF(1.5, 1.5, 10, 10));
  return pixmap;
}

// Each sign has its own place, so every mix shows all its signs side by side.
QPixmap DrawChannelPicture(int icon) {
  QPixmap pixmap = Blank(27, 15);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Each bit is tested on its own. Icon 5 = 1 + 4 draws the cross at 0 and the dollar at 18 and
  // leaves the key's place at 9 empty. Bits above the lowest three are ignored.
  if (icon & 1) DrawCross(p, 0);
  if (icon & 2) DrawKey(p, 9);
  if (icon & 4) DrawDollar(p, 18);
  return pixmap;
}

}  // namespace dabra
