// The two drawn controls of the loader window: the file name field, which
// shortens a long path with an ellipsis at its end, and the progress bar,
// drawn in one pass so that it does not flicker while the blocks go out.
#pragma once

#include <QString>
#include <QWidget>

namespace dabra {

class LoaderFileNameField : public QWidget {
  Q_OBJECT

 public:
  explicit LoaderFileNameField(QWidget* parent = nullptr);

  void setText(const QString& text);
  const QString& text() const { return text_; }
  // What is drawn at the present width: the text, or its start and "...".
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

class LoaderProgressBar : public QWidget {
  Q_OBJECT

 public:
  explicit LoaderProgressBar(QWidget* parent = nullptr);

  void setRange(int minimum, int maximum);
  // Values outside the range are held at its ends.
  void setValue(int value);
  int value() const { return value_; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  // The width of the bar drawn over the background, in pixels.
  int barWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int minimum_ = 0;
  int maximum_ = 100;
  int value_ = 0;
};

}  // namespace dabra
