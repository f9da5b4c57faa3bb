// A push button drawn by the program: a 31 x 31 icon and the caption, each
// at a place of its own inside the button (x = -1 centres it across). Held
// down, both move right and down by one pixel; disabled, both are greyed.
#pragma once

#include <QIcon>
#include <QPoint>
#include <QPushButton>

namespace runbay {

class CPictureButton : public QPushButton {
  Q_OBJECT

 public:
  static constexpr int kIconSize = 31;
  static constexpr int kCentred = -1;

  CPictureButton(const QString& text, QWidget* parent = nullptr);

  void SetIcon(const QIcon& icon) {
    icon_ = icon;
    update();
  }
  void SetIconPos(QPoint pos) {
    iconPos_ = pos;
    update();
  }
  void SetTextPos(QPoint pos) {
    textPos_ = pos;
    update();
  }

  // Where the icon and the caption's top left go at the button's present
  // size and state.
  QRect IconRect() const;
  QRect TextRect() const;
  // The focus rectangle: inset by 3 pixels, or by a quarter of the smaller
  // side on a button no bigger than 15 pixels that way.
  QRect FocusRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // One pixel right and down while the button is held.
  QPoint PressOffset() const;

  QIcon icon_;
  QPoint iconPos_{kCentred, 10};
  QPoint textPos_{kCentred, 50};
};

}  // namespace runbay
