// Scales a window's children with the window: records the window's size and
// each direct child's place once, then on every resize moves each recorded
// child to its recorded place times the window's growth, horizontally and
// vertically apart. Children made after the recording are left alone.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <utility>
#include <vector>

namespace dabra {

class CChildResizer {
 public:
  // `size` is the window's size that the children's present places belong to.
  void Record(QWidget* parent, QSize size);
  // Moves the recorded children for the window's present size; nothing when
  // nothing was recorded or the window is gone.
  void Resize();

  bool recorded() const { return !parent_.isNull(); }

 private:
  QPointer<QWidget> parent_;
  QSize recordedSize_;
  std::vector<std::pair<QPointer<QWidget>, QRect>> children_;
};

}  // namespace dabra
