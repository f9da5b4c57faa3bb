// The pictures both programs' tool bars share, drawn in a 16 by 16 square
// with the painter's current pen.
#pragma once

class QPainter;

namespace guicommon {

// A sheet of paper with a folded corner, its top left at x, y.
void DrawPage(QPainter& p, int x, int y);
void DrawFolder(QPainter& p);
void DrawDisk(QPainter& p);

}  // namespace guicommon
