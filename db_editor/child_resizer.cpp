/*
 * Record snapshots the parent's size and the geometry of each direct, non-window child, held
 * through guarded pointers. Resize later scales those stored rectangles by the parent's present
 * size over that snapshot, and skips children destroyed since.
 */
#include "db_editor/child_resizer.h"

namespace dabra {

void CChildResizer::Record(QWidget* parent, QSize size) {
  parent_ = parent;
  recordedSize_ = size;
  children_.clear();
  for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow()) children_.emplace_back(child, child->geometry());
  }
}

// Each edge is scaled and cut toward zero on its own, so neighbours that
// touched keep touching.
void CChildResizer::Resize() {
  if (parent_.isNull() || recordedSize_.width() <= 0 || recordedSize_.height() <= 0) return;
  const double fx = double(parent_->width()) / recordedSize_.width();
  const double fy = double(parent_->height()) / recordedSize_.height();
  for (const auto& [child, place] : children_) {
    if (child.isNull()) continue;
    const int left = int(place.left() * fx);
    const int top = int(place.top() * fy);
    // Example: with fx 1.5, a child at left 11 and width 20 gets left 16, right int(46.5) = 46,
    // and width 30.
    const int right = int((place.left() + place.width()) * fx);
    const int bottom = int((place.top() + place.height()) * fy);
    child->setGeometry(left, top, right - left, bottom - top);
  }
}

}  // namespace dabra
