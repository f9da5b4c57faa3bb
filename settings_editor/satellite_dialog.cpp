/*
 * Builds the satellite dialog as a grid of labelled fields, fills it from a satellite and copies
 * the fields back into one. Picking an LNB type or motor mode enables or disables dependent fields
 * through the store's LnbRule and MotorRule. Setting the radio buttons in code fires no idClicked,
 * so FillFromSatellite applies both rules itself. OK goes through TNamedDialog, which checks the
 * name; CopyToSatellite reads the other fields as they stand.
 */
#include "settings_editor/satellite_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui_common/latin1_text.h"
#include "settings_editor/dialog_fields.h"
#include "settings_store/dialog_rules.h"
#include "settings_store/display_tables.h"
#include "settings_store/satellite_item.h"

namespace sattune {

namespace {

// Entries are added in order, so an entry's index in the list matches its position in `entries`.
template <size_t N>
QComboBox* MakeList(const char* objectName, const std::array<std::string_view, N>& entries) {
  auto* list = new QComboBox;
  list->setObjectName(objectName);
  list->setEditable(true);  // typed text is allowed and chooses no entry
  for (std::string_view entry : entries) list->addItem(QString::fromUtf8(entry.data(), qsizetype(entry.size())));
  return list;
}

QCheckBox* MakeCheck(const char* objectName, const char* text) {
  auto* check = new QCheckBox(text);
  check->setObjectName(objectName);
  return check;
}

}  // namespace

TSatelliteDlg::TSatelliteDlg(platform::Prompter& prompter, QWidget* parent)
    : TNamedDialog(prompter, new QLineEdit, settings::SatelliteNameLimit, parent),
      lnbType_(new QButtonGroup(this)),
      freqHigh_(MakeField("EditFreqHigh")),
      freqLow_(MakeField("EditFreqLow")),
      motor_(MakeList("ComboDiseQcMotor", settings::MotorModeNames)),
      port_(MakeList("ComboDiseQcPort", settings::DiseqcPortNames)),
      motorPosition_(MakeField("EditMotorPos")),
      use_(MakeCheck("CheckUse", "Use")),
      tone22k_(MakeCheck("CheckKhz", "22KHz")),
      longitude_(MakeField("EditLongitude")),
      eastWest_(MakeCheck("CheckEastWest", "East/West")) {
  setObjectName("SatelliteDlg");
  setWindowTitle("Satellite Information");
  nameField_->setObjectName("EditSatName");

  auto* lnbBox = new QGroupBox;
  lnbBox->setObjectName("RadioGroupLNBType");
  auto* lnbLayout = new QHBoxLayout(lnbBox);
  // Two radio buttons get ids 0 and 1 and the first two names of LnbTypeNames. That id is the LNB
  // type used by ApplyLnbRule and CopyToSatellite.
  for (int i = 0; i < 2; ++i) {
    auto* button = new QRadioButton(QString::fromUtf8(settings::LnbTypeNames[size_t(i)].data()));
    lnbType_->addButton(button, i);
    lnbLayout->addWidget(button);
  }
  // Type 0 starts checked, so checkedId() does not return -1 for a new satellite.
  lnbType_->button(0)->setChecked(true);

  auto* box = new QGroupBox("Satellite Infomation");
  auto* grid = new QGridLayout(box);
  int row = 0;
  // Puts the label in column 0, the field in column 1 and any extra widget in column 2, then moves
  // down a row. Rows appear in call order.
  auto addRow = [&](const char* label, QWidget* field, QWidget* extra = nullptr) {
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(field, row, 1);
    if (extra) grid->addWidget(extra, row, 2);
    ++row;
  };
  addRow("Satellite Name", nameField_);
  addRow("LNB Type", lnbBox);
  addRow("LNB Freq. High", freqHigh_, tone22k_);
  addRow("LNB Freq. Low", freqLow_);
  addRow("DiseQc Motor", motor_);
  addRow("DiseQc Port", port_);
  // The range hint and the Use box share column 2 inside one row widget without margins.
  auto* positionRow = new QWidget;
  auto* positionLayout = new QHBoxLayout(positionRow);
  positionLayout->setContentsMargins(0, 0, 0, 0);
  positionLayout->addWidget(new QLabel("0~49"));
  positionLayout->addWidget(use_);
  addRow("Motor position", motorPosition_, positionRow);
  auto* longitudeRow = new QWidget;
  auto* longitudeLayout = new QHBoxLayout(longitudeRow);
  longitudeLayout->setContentsMargins(0, 0, 0, 0);
  longitudeLayout->addWidget(new QLabel("0~3600"));
  longitudeLayout->addWidget(eastWest_);
  addRow("Longitude", longitude_, longitudeRow);

  auto* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(buttons);

  // Only a click on an LNB button applies the LNB rule. The motor rule follows any change of the
  // motor list's text, whether typed or chosen.
  connect(lnbType_, &QButtonGroup::idClicked, this, [this](int id) { ApplyLnbRule(id); });
  connect(motor_, &QComboBox::currentTextChanged, this, [this] { ApplyMotorRule(ListIndex(motor_)); });
  // Mode 0 is the list's first entry, so the motor-dependent fields start as that mode wants.
  ApplyMotorRule(0);
}

void TSatelliteDlg::FillFromSatellite(const settings::TSatelliteItem& satellite) {
  nameField_->setText(guicommon::FromLatin1(satellite.Name));
  // An existing satellite's name is shown but cannot be edited.
  nameField_->setEnabled(false);
  // A type with no button leaves the earlier check in place.
  if (QAbstractButton* button = lnbType_->button(satellite.LnbType)) button->setChecked(true);
  ApplyLnbRule(satellite.LnbType);
  freqHigh_->setText(QString::number(satellite.LnbFreqHigh));
  freqLow_->setText(QString::number(satellite.LnbFreqLow));
  motor_->setCurrentIndex(satellite.MotorMode);
  port_->setCurrentIndex(satellite.DiseqcPort);
  motorPosition_->setText(QString::number(satellite.MotorPosition));
  longitude_->setText(QString::number(satellite.Longitude));
  use_->setChecked(satellite.UseFlag != 0);
  tone22k_->setChecked(satellite.Tone22k != 0);
  eastWest_->setChecked(satellite.EastWest != 0);
  // Setting the index fires the motor rule only when the text changes, so the rule is applied
  // again here for the loaded mode.
  ApplyMotorRule(satellite.MotorMode);
}

void TSatelliteDlg::CopyToSatellite(settings::TSatelliteItem& satellite) const {
  // The name changes only when FieldName yields one; otherwise the satellite keeps its own.
  if (auto name = FieldName(nameField_, settings::SatelliteNameLimit)) satellite.Name = std::move(*name);
  satellite.UseFlag = use_->isChecked();
  satellite.LnbType = lnbType_->checkedId();
  satellite.MotorMode = ListIndex(motor_);
  satellite.Tone22k = tone22k_->isChecked();
  satellite.DiseqcPort = ListIndex(port_);
  satellite.MotorPosition = ReadNumber(motorPosition_);
  satellite.LnbFreqHigh = ReadNumber(freqHigh_);
  satellite.LnbFreqLow = ReadNumber(freqLow_);
  satellite.Longitude = ReadNumber(longitude_);
  satellite.EastWest = eastWest_->isChecked();
}

void TSatelliteDlg::ApplyLnbRule(int lnbType) {
  const auto rule = settings::LnbRule(lnbType);
  // A type the rules do not know changes nothing.
  if (!rule) return;
  tone22k_->setEnabled(rule->tone22kEnabled);
  // A 22KHz box that the type disables is also unchecked.
  if (!rule->tone22kEnabled) tone22k_->setChecked(false);
  freqHigh_->setEnabled(rule->lnbFrequenciesEnabled);
  freqLow_->setEnabled(rule->lnbFrequenciesEnabled);
}

void TSatelliteDlg::ApplyMotorRule(int motorMode) {
  const auto rule = settings::MotorRule(motorMode);
  // A mode the rules do not know changes nothing.
  if (!rule) return;
  motorPosition_->setEnabled(rule->motorPositionEnabled);
  port_->setEnabled(rule->diseqcPortEnabled);
  longitude_->setEnabled(rule->longitudeEnabled);
  eastWest_->setEnabled(rule->eastWestEnabled);
}

}  // namespace sattune
