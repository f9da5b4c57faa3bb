// The "Configuration" dialog: one colour picker per kind of list row.
#pragma once

#include <QDialog>
#include <array>

#include "db_editor/colour_picker.h"
#include "db_editor/colours.h"

namespace dabra {

class CColourConfigDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CColourConfigDlg(QWidget* parent = nullptr);

  void SetColour(ColourKey key, ColourValue colour);
  ColourValue Colour(ColourKey key) const;
  CColourPicker& Picker(ColourKey key) const { return *pickers_[size_t(key)]; }

 private:
  std::array<CColourPicker*, kColourKeyCount> pickers_{};
};

}  // namespace dabra
