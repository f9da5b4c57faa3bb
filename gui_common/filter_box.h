// The filter box above a channel list: what is typed filters the list at
// once; Esc empties the box and gives the keyboard back to the list.
#pragma once

#include <QLineEdit>

namespace guicommon {

class FilterBox : public QLineEdit {
  Q_OBJECT

 public:
  // `objectName` names the box; the list it filters gets the focus on Esc.
  FilterBox(const QString& objectName, QWidget* list, QWidget* parent = nullptr);

  // Shows the box (Ctrl+F) with its text selected, ready to be typed over.
  void Open();
  // Empties and hides the box: the list shows every row again.
  void Close();

 signals:
  // Esc was pressed in the box (after it was emptied).
  void closed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* list_;
};

}  // namespace guicommon
