/*
 * Draws three tool-bar pictures as filled outlines. Each function sets its own brush and leaves it
 * set on the painter, and only DrawPage is offset by x and y.
 */
#include "gui_common/tool_pictures.h"

#include <QPainter>
#include <QPolygon>

namespace guicommon {

void DrawPage(QPainter& p, int x, int y) {
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygon({{x + 2, y + 1}, {x + 8, y + 1}, {x + 11, y + 4}, {x + 11, y + 13}, {x + 2, y + 13}}));
  // The fold is drawn over the filled page, from the cut corner down and then across.
  p.drawPolyline(QPolygon({{x + 8, y + 1}, {x + 8, y + 4}, {x + 11, y + 4}}));
}

void DrawFolder(QPainter& p) {
  p.setBrush(QColor(230, 190, 60));
  p.drawPolygon(QPolygon({{1, 4}, {6, 4}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}));
}

void DrawDisk(QPainter& p) {
  p.setBrush(QColor(40, 70, 160));
  p.drawRect(1, 1, 13, 13);
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 7, 5);
  p.setBrush(Qt::lightGray);
  p.drawRect(3, 9, 9, 5);
}

}  // namespace guicommon
