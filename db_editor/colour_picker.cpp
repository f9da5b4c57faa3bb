/*
 * Runs a colour picker: a button that shows the colour and a pop-up grid it opens, which reports
 * pointer and arrow-key hovering and ends once with accepted or cancelled. NavigateGrid and its
 * four helpers turn an arrow key into the next box, stepping in reading order and passing through
 * the Automatic and More Colors boxes where they exist. The grid computes its own fixed layout,
 * picks its starting box from the colour given, and closes and deletes itself after End. The
 * button keeps a guarded pointer to the grid, so a second click while it is open does nothing; it
 * takes the colour from the grid's result signals and passes each one on.
 */
#include "db_editor/colour_picker.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace dabra {

namespace {

constexpr int kEdge = 2;  // the width of a 3-D edge

// Wrapping past either end of the named colours lands on the Automatic box when the grid has one,
// otherwise on box 0.
int FirstOrAutomatic(bool hasAutomatic) { return hasAutomatic ? kAutomaticBox : 0; }

// From the last colour, Right goes to More Colors, or wraps to Automatic or box 0; from More
// Colors or from no box it goes to the start.
int RightOf(int box, int last, bool hasAutomatic, bool hasCustom) {
  if (box == kAutomaticBox) return 0;
  if (box == kCustomBox || box < 0) return FirstOrAutomatic(hasAutomatic);
  if (box < last) return box + 1;
  return hasCustom ? kCustomBox : FirstOrAutomatic(hasAutomatic);
}

// The mirror of RightOf: Left from box 0 goes to Automatic, else More Colors, else the last
// colour, and from Automatic it goes to More Colors or the last colour.
int LeftOf(int box, int last, bool hasAutomatic, bool hasCustom) {
  if (box == kAutomaticBox) return hasCustom ? kCustomBox : last;
  if (box == kCustomBox || box < 0) return last;
  if (box > 0) return box - 1;
  return hasAutomatic ? kAutomaticBox : hasCustom ? kCustomBox : last;
}

// Up from the top row leaves the grid for a text box. With 8 columns, for example, box 3 fails `3
// >= 8` and goes to Automatic if present.
int UpOf(int box, int last, int columns, bool hasAutomatic, bool hasCustom) {
  if (box == kAutomaticBox) return hasCustom ? kCustomBox : last;
  if (box == kCustomBox || box < 0) return last;
  if (box >= columns) return box - columns;
  return hasAutomatic ? kAutomaticBox : hasCustom ? kCustomBox : last;
}

// Down from the bottom row leaves the grid. With 40 colours in 8 columns (last 39), box 35 gives
// 35 + 8 = 43 > 39, so it goes to More Colors, or else to Automatic or box 0.
int DownOf(int box, int last, int columns, bool hasAutomatic, bool hasCustom) {
  if (box == kAutomaticBox) return 0;
  if (box == kCustomBox || box < 0) return FirstOrAutomatic(hasAutomatic);
  if (box + columns <= last) return box + columns;
  return hasCustom ? kCustomBox : FirstOrAutomatic(hasAutomatic);
}

// Callers pass only 0..kNamedColourCount-1; the index is not checked.
QColor BoxColour(int box) { return ToQColor(kNamedColours[size_t(box)].value); }

// An invalid QColor means the dialog was cancelled, and that becomes nullopt rather than the
// automatic colour.
std::optional<ColourValue> AskQtColourDialog(ColourValue start, QWidget* parent) {
  const QColor chosen = QColorDialog::getColor(ToQColor(start), parent, QString());
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}

// A colour channel's share of the light it gives (sRGB to linear light).
double LinearLight(int channel) {
  const double c = channel / 255.0;
  // Below 0.04045 the curve is linear; above it the 2.4-power segment applies.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

// Any key other than the four arrows leaves the box as it is.
int NavigateGrid(int box, int key, int count, int columns, bool hasAutomatic, bool hasCustom) {
  const int last = count - 1;
  switch (key) {
    case Qt::Key_Right:
      return RightOf(box, last, hasAutomatic, hasCustom);
    case Qt::Key_Left:
      return LeftOf(box, last, hasAutomatic, hasCustom);
    case Qt::Key_Up:
      return UpOf(box, last, columns, hasAutomatic, hasCustom);
    case Qt::Key_Down:
      return DownOf(box, last, columns, hasAutomatic, hasCustom);
    default:
      return box;
  }
}

// ---- the pop-up grid --------------------------------------------------------------------

CColourGridPopup::CColourGridPopup(QPoint at, int ownerHeight, ColourValue colour, CColourPicker* owner,
                                   const QString& automaticText, const QString& customText,
                                   CustomColourChooser chooseCustom)
    : QWidget(owner, Qt::Popup),
      start_(colour),
      current_(colour),
      automaticText_(automaticText),
      customText_(customText),
      chooseCustom_(std::move(chooseCustom)) {
  setObjectName("ColourGridPopup");
  setAttribute(Qt::WA_DeleteOnClose);
  setMouseTracking(true);
  // With kEdge 2 the second term is 11, so boxes are 18 pixels square.
  box_ = std::max(18, 2 * kEdge + 7);
  margin_ = kEdge;
  Layout(automaticText, customText);
  KeepOnScreen(at, ownerHeight);

  // The grid opens on Automatic, a named colour, or More Colors (or no box), in that order of
  // preference. Hovering starts there, so Enter at once keeps the current choice.
  const int named = NamedColourIndex(colour);
  if (colour == kAutomatic && !automaticText_.isEmpty())
    chosen_ = kAutomaticBox;
  else if (named >= 0)
    chosen_ = named;
  else
    chosen_ = customText_.isEmpty() ? kNoBox : kCustomBox;
  hovered_ = chosen_;
}

void CColourGridPopup::Layout(const QString& automaticText, const QString& customText) {
  // Rounds up, so a part row still counts: 40 colours in 6 columns give 7 rows.
  const int rows = (kNamedColourCount + kNamedColourColumns - 1) / kNamedColourColumns;
  int width = 2 * margin_ + kNamedColourColumns * box_;
  int textHeight = 0;
  // The text boxes must be wide enough for the longer text, and they use the menu font. Both share
  // one height: font height + 4 * margin + 2.
  if (!automaticText.isEmpty() || !customText.isEmpty()) {
    const QFontMetrics metrics(QApplication::font("QMenu"));
    const int textWidth = std::max(metrics.horizontalAdvance(automaticText), metrics.horizontalAdvance(customText));
    width = std::max(width, textWidth + 2 * margin_);
    textHeight = metrics.height() + 4 * margin_ + 2;
  }
  gridTop_ = margin_;
  // The grid is pushed down by the Automatic box plus a gap; without that box it starts at the
  // margin.
  if (!automaticText.isEmpty()) {
    automaticRect_ = QRect(margin_, margin_, width - 2 * margin_, textHeight);
    gridTop_ += textHeight + 2 * margin_;
  }
  int height = gridTop_ + rows * box_ + margin_;
  if (!customText.isEmpty()) {
    // Placed one margin below the grid. The extra margin holds the etched separator drawn in
    // paintEvent.
    customRect_ = QRect(margin_, gridTop_ + rows * box_ + 2 * margin_, width - 2 * margin_, textHeight);
    height += textHeight + 2 * margin_;
  }
  setFixedSize(width, height);
}

// Below the button when it fits, else above it; never past a screen edge.
void CColourGridPopup::KeepOnScreen(QPoint at, int ownerHeight) {
  // `at` is the button's bottom-left corner in screen coordinates.
  QScreen* screen = QGuiApplication::screenAt(at);
  if (!screen) screen = QGuiApplication::primaryScreen();
  QRect place(at, size());
  if (screen) {
    const QRect area = screen->geometry();
    if (place.right() > area.right()) place.moveRight(area.right());
    if (place.left() < area.left()) place.moveLeft(area.left());
    // Moving up by the popup's height plus the owner's height puts it just above the button. The
    // new top is not checked against the screen.
    if (place.bottom() > area.bottom()) place.moveTop(at.y() - height() - ownerHeight);
  }
  move(place.topLeft());
}

QRect CColourGridPopup::BoxRect(int box) const {
  // A missing text box leaves its rect default-constructed, so it comes back empty and is skipped
  // by Hover and DrawBox.
  if (box == kAutomaticBox) return automaticRect_;
  if (box == kCustomBox) return customRect_;
  if (box < 0 || box >= kNamedColourCount) return {};
  return QRect(margin_ + box % kNamedColourColumns * box_, gridTop_ + box / kNamedColourColumns * box_, box_, box_);
}

int CColourGridPopup::BoxAt(QPoint point) const {
  // Empty rects contain no point, so a text box the grid lacks never matches.
  if (customRect_.contains(point)) return kCustomBox;
  if (automaticRect_.contains(point)) return kAutomaticBox;
  // Integer division rounds toward zero, so -1 / 18 would give row or column 0. Points left of or
  // above the grid are therefore rejected before dividing.
  if (point.x() < margin_ || point.y() < gridTop_) return kNoBox;
  const int row = (point.y() - gridTop_) / box_;
  const int column = (point.x() - margin_) / box_;
  const int rows = (kNamedColourCount + kNamedColourColumns - 1) / kNamedColourColumns;
  if (row >= rows || column >= kNamedColourColumns) return kNoBox;
  const int box = row * kNamedColourColumns + column;
  // A short last row leaves cells with no colour.
  return box < kNamedColourCount ? box : kNoBox;
}

QString CColourGridPopup::ToolTipAt(QPoint point) const {
  const int box = BoxAt(point);
  // Text boxes and kNoBox are negative, so only named colours get a tip.
  return box >= 0 ? QString::fromLatin1(kNamedColours[size_t(box)].name) : QString();
}

void CColourGridPopup::Hover(int box) {
  // Boxes the grid lacks, gaps and repeats are ignored, so no redundant hovered signal is sent.
  if (box == kNoBox || box == hovered_ || BoxRect(box).isEmpty()) return;
  hovered_ = box;
  update();
  if (box == kAutomaticBox)
    current_ = kAutomatic;
  else if (box >= 0)
    current_ = kNamedColours[size_t(box)].value;
  // More Colors previews the starting colour, and current_ keeps its last value until the dialog
  // answers in End.
  emit hovered(box == kCustomBox ? start_ : current_);
}

void CColourGridPopup::End(bool accept) {
  // close() at the end triggers closeEvent, which would call End(false). This flag keeps the
  // result to one signal.
  if (ended_) return;
  ended_ = true;
  // More Colors is resolved only on accept; cancelling the dialog turns the whole pick into a
  // cancel.
  if (accept && hovered_ == kCustomBox) {
    hide();  // the colour dialog takes over
    const std::optional<ColourValue> chosen =
        chooseCustom_ ? chooseCustom_(start_) : AskQtColourDialog(start_, parentWidget());
    if (chosen)
      current_ = *chosen;
    else
      accept = false;
  }
  // Every cancel reports the starting colour, so listeners can undo any preview.
  if (!accept) current_ = start_;
  if (accept)
    emit accepted(current_);
  else
    emit cancelled(current_);
  // WA_DeleteOnClose deletes the popup after this, which also clears the owner's QPointer.
  close();
}

void CColourGridPopup::mouseMoveEvent(QMouseEvent* event) { Hover(BoxAt(event->position().toPoint())); }

void CColourGridPopup::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A release outside the popup, such as after dragging off it, cancels. A release on a gap
  // accepts the box last hovered.
  End(rect().contains(event->position().toPoint()));
}

void CColourGridPopup::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      End(true);
      break;
    case Qt::Key_Escape:
      End(false);
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      Hover(NavigateGrid(hovered_, event->key(), kNamedColourCount, kNamedColourColumns, !automaticText_.isEmpty(),
                         !customText_.isEmpty()));
      break;
    default:
      // Other keys go to QWidget and are not marked accepted here.
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

// A click outside closes a pop-up, and so does the application losing the
// focus: that is a cancel.
void CColourGridPopup::closeEvent(QCloseEvent* event) {
  // Closes that did not come through End, such as a click outside, report a cancel.
  if (!ended_) End(false);
  event->accept();
}

bool CColourGridPopup::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = ToolTipAt(help->pos());
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, this, BoxRect(BoxAt(help->pos())));
    return true;
  }
  return QWidget::event(event);
}

void CColourGridPopup::DrawBox(QPainter& p, int box) {
  const QRect r = BoxRect(box);
  if (r.isEmpty()) return;
  const QPalette& pal = palette();
  // Negative box numbers are the two text boxes.
  const bool isText = box < 0;
  const bool chosen = box == chosen_, hovered = box == hovered_;
  const QColor selected = isText ? pal.color(QPalette::Midlight) : pal.color(QPalette::Highlight);
  // A chosen box gets the selection fill only while not hovered. Hovering shows a raised panel;
  // the chosen box shows a sunken one.
  p.fillRect(r, chosen && !hovered ? selected : pal.color(QPalette::Button));
  if (hovered)
    qDrawShadePanel(&p, r, pal, false, 1);
  else if (chosen)
    qDrawShadePanel(&p, r, pal, true, 1);
  if (isText) {
    if (box == kAutomaticBox) {
      p.setPen(pal.color(QPalette::Dark));
      // A dark frame inset by two margins marks the Automatic box.
      p.drawRect(r.adjusted(2 * margin_, 2 * margin_, -2 * margin_ - 1, -2 * margin_ - 1));
    }
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(r, Qt::AlignCenter, box == kAutomaticBox ? automaticText_ : customText_);
    return;
  }
  // The swatch sits inside the box's frame, inset by one margin plus a pixel.
  const QRect inner = r.adjusted(margin_ + 1, margin_ + 1, -margin_ - 1, -margin_ - 1);
  p.fillRect(inner, BoxColour(box));
  p.setPen(pal.color(QPalette::Dark));
  p.drawRect(inner.adjusted(0, 0, -1, -1));
}

void CColourGridPopup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  for (int box = 0; box < kNamedColourCount; ++box) DrawBox(p, box);
  // DrawBox returns at once for a text box the grid lacks.
  DrawBox(p, kAutomaticBox);
  if (!customRect_.isEmpty()) {
    // A dark line over a light one makes an etched separator in the gap above More Colors.
    const int y = customRect_.top() - margin_ - 1;
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(margin_, y, width() - margin_ - 1, y);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(margin_, y + 1, width() - margin_ - 1, y + 1);
  }
  DrawBox(p, kCustomBox);
  qDrawShadePanel(&p, rect(), palette(), false, 1);
}

// ---- the picker button ------------------------------------------------------------------

QColor CaptionColourOn(const QColor& background) {
  // Relative luminance of the sRGB weights. White gives 1 and pure blue (0,0,255) gives 0.0722.
  const double luminance = 0.2126 * LinearLight(background.red()) + 0.7152 * LinearLight(background.green()) +
                           0.0722 * LinearLight(background.blue());
  // Contrast ratios (lighter + 0.05) / (darker + 0.05) against black (0) and white (1).
  const double onBlack = (luminance + 0.05) / 0.05;
  const double onWhite = 1.05 / (luminance + 0.05);
  // Pure blue: onBlack = 0.1222 / 0.05 ≈ 2.44 and onWhite = 1.05 / 0.1222 ≈ 8.59, so the caption
  // is white. White gives 21 against 1, so black. Ties go to black.
  return onBlack >= onWhite ? QColor(Qt::black) : QColor(Qt::white);
}

CColourPicker::CColourPicker(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  // The height is fixed; only the width follows sizeHint.
  setFixedHeight(ArrowSize() + 2 * kEdge);
  connect(this, &QPushButton::clicked, this, &CColourPicker::OpenPopup);
}

// At least 10 pixels, otherwise the style's scroll bar width.
int CColourPicker::ArrowSize() const { return std::max(5 * kEdge, style()->pixelMetric(QStyle::PM_ScrollBarExtent)); }

QSize CColourPicker::sizeHint() const {
  const int arrow = ArrowSize();
  const int textWidth = fontMetrics().horizontalAdvance(text()) + 4 * kEdge;
  // Caption plus padding, arrow and frame. There is room for at least two arrow widths even with
  // no caption.
  return {std::max(textWidth + arrow + 2 * kEdge, 2 * (kEdge + arrow)), arrow + 2 * kEdge};
}

void CColourPicker::SetColour(ColourValue colour) {
  colour_ = colour;
  update();
}

void CColourPicker::OpenPopup() {
  // One grid at a time; the QPointer goes null when the grid is deleted.
  if (popupOpen()) return;
  auto* grid = new CColourGridPopup(mapToGlobal(QPoint(0, height())), height(), colour_, this, automaticText_,
                                    customText_, chooseCustom_);
  popup_ = grid;
  // Every connection uses `this` as context, so none of them fires after the button is gone. The
  // button only follows hovering when trackSelection_ is set.
  connect(grid, &CColourGridPopup::hovered, this, [this](ColourValue colour) {
    if (trackSelection_) SetColour(colour);
    emit hovered(colour);
  });
  connect(grid, &CColourGridPopup::accepted, this, [this](ColourValue colour) {
    // popup_ is cleared before the signals, so slots see popupOpen() false, even though the grid's
    // deletion is still pending.
    popup_ = nullptr;
    SetColour(colour);
    emit popupClosed(colour);
    emit colourAccepted(colour);
  });
  connect(grid, &CColourGridPopup::cancelled, this, [this](ColourValue colour) {
    popup_ = nullptr;
    // On cancel the colour is the starting one, which restores the button after any preview.
    SetColour(colour);
    emit popupClosed(colour);
    emit colourCancelled(colour);
  });
  grid->show();
  grid->setFocus();
  // Repaints the arrow as sunken while the grid is open.
  update();
  emit popupOpened(colour_);
}

// A sunken frame holding the colour and the caption, with the drop-down
// arrow at the right.
void CColourPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const int arrow = ArrowSize();
  const QRect whole = rect();
  qDrawShadePanel(&p, whole, pal, true, kEdge);
  const QRect arrowRect(whole.right() - kEdge - arrow + 1, kEdge, arrow, whole.height() - 2 * kEdge);
  const QRect area(kEdge, kEdge, arrowRect.left() - kEdge, whole.height() - 2 * kEdge);

  const QColor colour = ToQColor(colour_);
  // The automatic colour gives an invalid QColor, so the area shows the plain button colour; a
  // disabled button does too.
  p.fillRect(area, isEnabled() && colour.isValid() ? colour : pal.color(QPalette::Button));

  QStyleOption arrowOption;
  arrowOption.initFrom(this);
  arrowOption.rect = arrowRect;
  if (isDown() || popupOpen()) arrowOption.state |= QStyle::State_Sunken;
  qDrawShadePanel(&p, arrowRect, pal, isDown() || popupOpen(), 1, &pal.brush(QPalette::Button));
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrowOption, &p, this);

  if (isEnabled()) {
    // Readable caption on the swatch. With no colour the normal button text colour is used.
    p.setPen(colour.isValid() ? CaptionColourOn(colour) : pal.color(QPalette::ButtonText));
    p.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text());
  } else {
    // The disabled caption is embossed: a light copy one pixel down-right, then a dark copy on
    // top.
    p.setPen(pal.color(QPalette::Light));
    p.drawText(area.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, text());
    p.setPen(pal.color(QPalette::Dark));
    p.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text());
  }
  if (hasFocus()) {
    p.setPen(QPen(pal.color(QPalette::WindowText), 1, Qt::DotLine));
    p.drawRect(area.adjusted(1, 1, -2, -2));
  }
}

}  // namespace dabra
