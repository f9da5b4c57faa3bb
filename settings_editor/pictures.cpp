/*
 * Paints each editor picture into a transparent 16-pixel square with antialiasing and a black
 * one-pixel pen, then wraps it in an icon. The page, folder and disk come from the shared tool
 * pictures; the transfer, TV and radio shapes are drawn here.
 */
#include "settings_editor/pictures.h"

#include "gui_common/tool_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace sattune {

namespace {

constexpr int Size = 16;

// An arrow between the receiver (a box at the bottom) and the computer.
void DrawTransfer(QPainter& p, bool down) {
  // The bar at the bottom stands for the receiver. The arrow above it points down in green for a
  // download and up in red for an upload.
  p.setBrush(Qt::darkGray);
  p.drawRect(1, 11, 13, 3);
  p.setBrush(down ? QColor(30, 140, 40) : QColor(190, 60, 30));
  const QPolygon arrow = down ? QPolygon({{6, 1}, {9, 1}, {9, 5}, {12, 5}, {7, 10}, {3, 5}, {6, 5}})
                              : QPolygon({{7, 1}, {12, 6}, {9, 6}, {9, 10}, {6, 10}, {6, 6}, {3, 6}});
  p.drawPolygon(arrow);
}

void DrawTv(QPainter& p) {
  p.setBrush(QColor(60, 60, 60));
  p.drawRoundedRect(1, 3, 13, 9, 2, 2);
  p.setBrush(QColor(120, 180, 240));
  p.drawRect(3, 5, 9, 5);
  // The short line below the body is the stand.
  p.drawLine(5, 14, 10, 14);
}

void DrawRadio(QPainter& p) {
  p.setBrush(QColor(150, 90, 40));
  p.drawRoundedRect(1, 5, 13, 9, 2, 2);
  // The diagonal rising from the body's top edge is the aerial.
  p.drawLine(4, 5, 11, 1);
  p.setBrush(Qt::black);
  p.drawEllipse(3, 7, 5, 5);
  p.drawRect(10, 8, 2, 1);
  p.drawRect(10, 11, 2, 1);
}

}  // namespace

QIcon DrawPicture(Picture picture) {
  QPixmap pixmap(Size, Size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  switch (picture) {
    case Picture::New:
      guicommon::DrawPage(p, 1, 0);
      break;
    case Picture::Open:
      guicommon::DrawFolder(p);
      break;
    case Picture::Save:
      guicommon::DrawDisk(p);
      break;
    case Picture::Download:
      DrawTransfer(p, true);
      break;
    case Picture::Upload:
      DrawTransfer(p, false);
      break;
    case Picture::Tv:
      DrawTv(p);
      break;
    case Picture::Radio:
      DrawRadio(p);
      break;
  }
  p.end();
  return QIcon(pixmap);
}

}  // namespace sattune
