// Reordering channels by dragging them inside their list. The selected
// rows are dragged as one picture; near the top or bottom edge of a channel
// list it scrolls a row at a time; on release over a row of the same list
// the rows move before the row under the pointer, in the order in which
// they stood, and the engine's slot order follows. A drop anywhere else, or
// Esc, changes nothing.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <functional>

class QLabel;
class QWidget;

namespace dabra {

class CColourListCtrl;
class CUndoHistory;
class CDabraView;

class CChannelDrag : public QObject {
  Q_OBJECT

 public:
  CChannelDrag(CDabraView& view, CUndoHistory& history, QObject* parent = nullptr);
  ~CChannelDrag() override;

  // Starts dragging the selected rows of a channel list; false (and no
  // drag) without a selected row in view.
  bool BeginDrag(CColourListCtrl& list, const QPoint& globalPos);
  // The pointer moved while dragging.
  void MoveTo(const QPoint& globalPos);
  // The button was released; only a row of the list the drag began in
  // takes the rows.
  void Drop(const QPoint& globalPos);
  bool dragging() const { return source_ != nullptr; }
  // Esc: the drag ends and nothing moves.
  void CancelDrag();

  // Moves the selected rows of a channel list to row `target` and the
  // channels in the engine with them, as one undo step.
  void MoveSelectedTo(CColourListCtrl& list, int target);
  // Moves each selected channel one row up (-1) or down (1), as one step;
  // nothing when a selected row is already at that end.
  void MoveSelectedBy(CColourListCtrl& list, int direction);

  // Which widget is under a point of the screen (the application's by
  // default); tests point at the widget they mean.
  using WidgetFinder = std::function<QWidget*(const QPoint& globalPos)>;
  void setWidgetFinder(WidgetFinder finder) { widgetAt_ = std::move(finder); }

  // The edge scrolling, for tests.
  bool scrollingUp() const { return scrollUp_.isActive(); }
  bool scrollingDown() const { return scrollDown_.isActive(); }
  void ScrollStep(bool up);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CColourListCtrl* ChannelListOf(QWidget* widget) const;
  void RenumberChannelLists();
  void UpdateEdgeScrolling(CColourListCtrl& list, const QPoint& globalPos);
  void EndDrag();

  CDabraView& view_;
  CUndoHistory& history_;
  WidgetFinder widgetAt_;
  CColourListCtrl* source_ = nullptr;
  QPointer<QWidget> candidate_;
  QLabel* image_ = nullptr;
  QPoint hotSpot_;
  QPoint pressPos_;
  CColourListCtrl* pressList_ = nullptr;
  QTimer scrollUp_;
  QTimer scrollDown_;
};

}  // namespace dabra
