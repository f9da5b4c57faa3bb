// The transponder dialog: frequency, symbol rate, polarisation and FEC of a
// transponder of one satellite. Its values are read after OK, unchecked.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace settings {
class TTransponderItem;
}

namespace sattune {

class TTransponderDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TTransponderDlg(QWidget* parent = nullptr);

  // Shows the satellite's name and, when given, the transponder's values.
  void Fill(const std::string& satelliteName, const settings::TTransponderItem* transponder);

  int32_t Frequency() const { return frequency_; }
  int32_t SymbolRate() const { return symbolRate_; }
  int32_t Polarization() const { return polarization_; }
  int32_t Fec() const { return fec_; }
  // The texts of the chosen polarisation and FEC; empty for none.
  std::string PolarizationText() const;
  std::string FecText() const;

  void accept() override;

 private:
  QLineEdit* satellite_;
  QLineEdit* frequencyField_;
  QLineEdit* symbolRateField_;
  QButtonGroup* polarizationGroup_;
  QComboBox* fecList_;
  int32_t frequency_ = 0, symbolRate_ = 0, polarization_ = 0, fec_ = 0;
};

}  // namespace sattune
