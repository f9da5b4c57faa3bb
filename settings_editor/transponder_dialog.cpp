/*
 * Builds the transponder dialog's form, loads it from a transponder item, and on OK copies the
 * fields into plain members that the getters and text helpers read. The satellite name is
 * read-only and takes no focus; polarisation is a pair of radio buttons whose ids 0 and 1 are the
 * stored values; FEC is an editable list filled from the FEC table, so its indices are that
 * table's. Values are copied only in accept, so before OK the getters return their initial zeros.
 */
#include "settings_editor/transponder_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui_common/latin1_text.h"
#include "settings_editor/dialog_fields.h"
#include "settings_store/dialog_rules.h"
#include "settings_store/display_tables.h"
#include "settings_store/transponder_item.h"

namespace sattune {

TTransponderDlg::TTransponderDlg(QWidget* parent)
    : QDialog(parent),
      satellite_(new QLineEdit),
      frequencyField_(MakeField("EditFreq")),
      symbolRateField_(MakeField("EditSymbolRate")),
      polarizationGroup_(new QButtonGroup(this)),
      fecList_(new QComboBox) {
  setObjectName("TransponderDlg");
  setWindowTitle("Transponder Infomation");
  satellite_->setObjectName("EditSatName");
  satellite_->setReadOnly(true);
  satellite_->setFocusPolicy(Qt::NoFocus);
  satellite_->setBackgroundRole(QPalette::Button);

  auto* polarization = new QGroupBox;
  polarization->setObjectName("RadioGroupPolar");
  auto* polarizationLayout = new QVBoxLayout(polarization);
  const char* polarizations[] = {"14volt, Vertical", "18volt, Horizontal"};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QRadioButton(polarizations[i]);
    // Button ids equal the stored polarisation values, so checkedId and button(Polarization) map
    // straight to them.
    polarizationGroup_->addButton(button, i);
    polarizationLayout->addWidget(button);
  }
  // A new transponder starts with the first polarisation button checked.
  polarizationGroup_->button(0)->setChecked(true);

  fecList_->setObjectName("ComboFEC");
  fecList_->setEditable(true);
  for (std::string_view fec : settings::FecNames)
    fecList_->addItem(QString::fromUtf8(fec.data(), qsizetype(fec.size())));

  auto* form = new QFormLayout;
  form->addRow("Satellite", satellite_);
  form->addRow("Frequency(Mhz)", frequencyField_);
  form->addRow("SymbolRate", symbolRateField_);
  form->addRow("Polarization", polarization);
  form->addRow("FEC", fecList_);
  auto* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void TTransponderDlg::Fill(const std::string& satelliteName, const settings::TTransponderItem* transponder) {
  satellite_->setText(guicommon::FromLatin1(satelliteName));
  // Without a transponder, the number fields and FEC list keep what they hold and the first
  // polarisation button stays checked.
  if (!transponder) return;
  frequencyField_->setText(QString::number(transponder->Frequency));
  symbolRateField_->setText(QString::number(transponder->SymbolRate));
  // A polarisation with no button of that id leaves the selection unchanged.
  if (QAbstractButton* button = polarizationGroup_->button(transponder->Polarization)) button->setChecked(true);
  fecList_->setCurrentIndex(transponder->Fec);
}

std::string TTransponderDlg::PolarizationText() const {
  return std::string(settings::DisplayName(settings::PolarizationNames, polarization_));
}

// A negative index gives an empty text rather than a table lookup.
std::string TTransponderDlg::FecText() const {
  // The list's entries are the FEC table's own texts.
  return fec_ < 0 ? std::string() : std::string(settings::DisplayName(settings::FecNames, fec_));
}

void TTransponderDlg::accept() {
  frequency_ = ReadNumber(frequencyField_);
  symbolRate_ = ReadNumber(symbolRateField_);
  // checkedId is -1 only with no button checked; the constructor checks the first and an exclusive
  // group keeps one checked.
  polarization_ = polarizationGroup_->checkedId();
  fec_ = ListIndex(fecList_);
  QDialog::accept();
}

}  // namespace sattune
