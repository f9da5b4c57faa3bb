// The satellite dialog: a satellite's name and dish settings, edited on a
// copy and written back by CopyToSatellite after OK.
#pragma once

#include "settings_editor/named_dialog.h"
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace platform {
class Prompter;
}
namespace settings {
class TSatelliteItem;
}

namespace sattune {

class TSatelliteDlg : public TNamedDialog {
  Q_OBJECT

 public:
  // `prompter` tells why a name is refused.
  explicit TSatelliteDlg(platform::Prompter& prompter, QWidget* parent = nullptr);

  // Shows the satellite; its name can then no longer be changed.
  void FillFromSatellite(const settings::TSatelliteItem& satellite);
  void CopyToSatellite(settings::TSatelliteItem& satellite) const;
 private:
  void ApplyLnbRule(int lnbType);
  void ApplyMotorRule(int motorMode);

  QButtonGroup* lnbType_;
  QLineEdit* freqHigh_;
  QLineEdit* freqLow_;
  QComboBox* motor_;
  QComboBox* port_;
  QLineEdit* motorPosition_;
  QCheckBox* use_;
  QCheckBox* tone22k_;
  QLineEdit* longitude_;
  QCheckBox* eastWest_;
};

}  // namespace sattune
