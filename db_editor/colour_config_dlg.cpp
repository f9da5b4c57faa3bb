/*
 * Builds a fixed-size dialog laid out in dialog units: a group box, one colour picker per kPickers
 * entry stacked at 20-unit steps, and OK and Cancel buttons. pickers_ files each picker under its
 * ColourKey, so SetColour and Colour pass straight through to the matching picker.
 */
#include "db_editor/colour_config_dlg.h"

#include <QGroupBox>
#include <QPushButton>

namespace dabra {

namespace {

// Dialog units of the dialog's 10-point font: 2 pixels across, 2 down.
QRect FromUnits(int x, int y, int w, int h) { return QRect(x * 2, y * 2, w * 2, h * 2); }

// One picker's place: the key it is filed under, its caption and object name, a control id kept as
// a widget property, and its top in dialog units.
struct PickerPlace {
  ColourKey key;
  const char* caption;
  const char* objectName;
  int controlId;
  int y;
};

// Top to bottom as the dialog shows them.
constexpr PickerPlace kPickers[] = {
    {ColourKey::Sat, "Satellite", "PickerSatellite", 1005, 25},
    {ColourKey::Tp, "Transponder", "PickerTransponder", 1009, 45},
    {ColourKey::Ch, "Channel", "PickerChannel", 1012, 65},
    {ColourKey::Network, "Network", "PickerNetwork", 1014, 85},
    {ColourKey::Cas, "CAS", "PickerCas", 1013, 105},
    {ColourKey::Favourite, "Favorate", "PickerFavourite", 1015, 125},
};

}  // namespace

CColourConfigDlg::CColourConfigDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ColourConfigDlg");
  setWindowTitle("Configuration");
  setFixedSize(FromUnits(0, 0, 144, 180).size());

  auto* group = new QGroupBox("Color ", this);
  group->setObjectName("ColourGroup");
  group->setGeometry(FromUnits(10, 10, 120, 135));
  for (const PickerPlace& place : kPickers) {
    auto* picker = new CColourPicker(place.caption, this);
    picker->setObjectName(place.objectName);
    picker->setProperty("controlId", place.controlId);
    // e.g. Transponder at units (25, 45) lands at pixels (50, 90), 180 wide.
    const QRect r = FromUnits(25, place.y, 90, 14);
    // The width comes from the units, but the height stays the picker's own.
    picker->setGeometry(r.x(), r.y(), r.width(), picker->height());
    pickers_[size_t(place.key)] = picker;
  }

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  ok->setGeometry(FromUnits(10, 155, 50, 14));
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setGeometry(FromUnits(80, 155, 50, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CColourConfigDlg::SetColour(ColourKey key, ColourValue colour) { pickers_[size_t(key)]->SetColour(colour); }

ColourValue CColourConfigDlg::Colour(ColourKey key) const { return pickers_[size_t(key)]->GetColour(); }

}  // namespace dabra
