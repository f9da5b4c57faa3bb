// A button that shows a colour and, when clicked, drops down a grid of 40
// named colours with an "Automatic" box above and a "More Colors..." box
// below. The grid works with the pointer and the arrow keys; Enter or Space
// takes the colour under the cursor, Esc or a click outside cancels.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "db_editor/colours.h"

namespace dabra {

class CColourPicker;

// Grid boxes: 0..39 the named colours, and these.
inline constexpr int kAutomaticBox = -3;
inline constexpr int kCustomBox = -2;
inline constexpr int kNoBox = -1;

// The box an arrow key (Qt::Key_Left/Right/Up/Down) moves to from `box` in a
// grid of `count` colours, `columns` to a row, with or without the two text
// boxes.
int NavigateGrid(int box, int key, int count, int columns, bool hasAutomatic, bool hasCustom);

// The caption colour that can be read on `background`: black or white,
// whichever contrasts more with it by relative luminance (so a caption on
// the default blue or violet is white, on light blue or green black).
QColor CaptionColourOn(const QColor& background);

// Asks for any colour, starting at `start`; nothing when the user cancels.
using CustomColourChooser = std::function<std::optional<ColourValue>(ColourValue start)>;

class CColourGridPopup : public QWidget {
  Q_OBJECT

 public:
  // Opens at `at` (screen coordinates), kept on the screen.
  CColourGridPopup(QPoint at, int ownerHeight, ColourValue colour, CColourPicker* owner, const QString& automaticText,
                   const QString& customText, CustomColourChooser chooseCustom);

  int hoveredBox() const { return hovered_; }
  int chosenBox() const { return chosen_; }
  ColourValue currentColour() const { return current_; }
  // Where a box is drawn; empty for a box the grid does not have.
  QRect BoxRect(int box) const;
  // The box at a point of the window, kNoBox for none.
  int BoxAt(QPoint point) const;
  // The tool tip of the box at a point ("" for none and for the text boxes).
  QString ToolTipAt(QPoint point) const;

 signals:
  void hovered(dabra::ColourValue colour);
  void accepted(dabra::ColourValue colour);
  void cancelled(dabra::ColourValue colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Layout(const QString& automaticText, const QString& customText);
  void KeepOnScreen(QPoint at, int ownerHeight);
  void Hover(int box);
  void End(bool accept);
  void DrawBox(QPainter& p, int box);

  ColourValue start_;
  ColourValue current_;
  int hovered_ = kNoBox;
  int chosen_ = kNoBox;
  int box_ = 18;
  int margin_ = 2;
  QString automaticText_;
  QString customText_;
  QRect automaticRect_;
  QRect customRect_;
  int gridTop_ = 0;
  bool ended_ = false;
  CustomColourChooser chooseCustom_;
};

class CColourPicker : public QPushButton {
  Q_OBJECT

 public:
  explicit CColourPicker(const QString& caption, QWidget* parent = nullptr);

  void SetColour(ColourValue colour);
  ColourValue GetColour() const { return colour_; }

  bool popupOpen() const { return !popup_.isNull(); }
  CColourGridPopup* popup() const { return popup_; }
  // Opens the grid below the button, as a click does.
  void OpenPopup();
  // How "More Colors..." asks for a colour (Qt's colour dialog by default).
  void setCustomColourChooser(CustomColourChooser chooser) { chooseCustom_ = std::move(chooser); }

  QSize sizeHint() const override;

 signals:
  void hovered(dabra::ColourValue colour);
  void popupOpened(dabra::ColourValue colour);
  void popupClosed(dabra::ColourValue colour);
  void colourAccepted(dabra::ColourValue colour);
  void colourCancelled(dabra::ColourValue colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int ArrowSize() const;

  ColourValue colour_ = kAutomatic;
  bool trackSelection_ = false;
  QString automaticText_ = "Automatic";
  QString customText_ = "More Colors...";
  QPointer<CColourGridPopup> popup_;
  CustomColourChooser chooseCustom_;
};

}  // namespace dabra
