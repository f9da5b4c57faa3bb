// Places of controls in dialog units, the windows' layouts as they are
// drawn up: a quarter of the font's average character width across, an
// eighth of its height down.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace guicommon {

struct Place {
  int x, y, width, height;
};

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    baseX_ = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    baseY_ = metrics.height();
  }
  int x(int units) const { return units * baseX_ / 4; }
  int y(int units) const { return units * baseY_ / 8; }
  QRect rect(const Place& p) const { return QRect(x(p.x), y(p.y), x(p.width), y(p.height)); }

 private:
  int baseX_ = 8;
  int baseY_ = 16;
};

}  // namespace guicommon
