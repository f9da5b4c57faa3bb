/*
 * Implements the checked edit dialogs and the orbit conversion. CheckedDialog's accept runs the
 * subclass's Exchange, which reads each field through the Read helpers. The first field that fails
 * is reported by Refuse in a warning through the prompter, then focused, and the dialog stays
 * open. Each setter fills both a stored member and its widget. Exchange copies the checked values
 * into the members the getters return, and only once all fields pass. The satellite dialog shows
 * an orbit as an angle with an east or west side, through AngleFromOrbit and OrbitFromAngle.
 */
#include "db_editor/edit_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "gui_common/latin1_text.h"
#include "platform/prompter.h"

namespace dabra {

namespace {

// Bounds that OK enforces. PIDs start at 1, so a PID of 0 typed into an enabled field is refused.
constexpr int32_t kPidLow = 1;
constexpr int32_t kPidHigh = vrx::kHighestPid;
constexpr int32_t kServiceIdHigh = 65535;
constexpr int32_t kFrequencyLow = 3000;
constexpr int32_t kFrequencyHigh = 14000;
constexpr int32_t kSymbolRateLow = 1000;
constexpr int32_t kSymbolRateHigh = 45000;
// The arrows go far beyond what OK accepts; OK refuses the rest.
constexpr int32_t kFrequencySpinHigh = 1000000000;
constexpr int32_t kSymbolRateSpinHigh = 100000000;
// Angles are checked against plus or minus 180, while AngleFromOrbit itself only yields 0 to 180.
constexpr float kAngleLow = -180;
constexpr float kAngleHigh = 180;

// Numbers in messages and fields as the dialogs have always written them:
// at most six significant digits, no trailing zeros.
QString NumberText(double value) { return QString::number(value, 'g', 6); }

// The range starts at 0, below every checked low. A too-small value can therefore be entered and
// is refused on OK rather than clamped by the spin box. Without group separators, 12000 shows with
// no comma.
QSpinBox* MakeSpin(const char* objectName, int32_t high) {
  auto* spin = new QSpinBox;
  spin->setObjectName(objectName);
  spin->setRange(0, high);
  spin->setGroupSeparatorShown(false);
  return spin;
}

// Without focus, the field is also skipped by Tab and can't become the focused field.
QLineEdit* ReadOnly(QLineEdit* edit) {
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

}  // namespace

// Examples: orbit 192 gives 19.2 east, 1800 gives 180 east, and 1900 gives (3600 - 1900) * 0.1 =
// 170 west.
AngleAndSide AngleFromOrbit(int32_t orbit) {
  if (orbit > 1800) return {float((3600 - orbit) * 0.1), 1};
  return {float(orbit * 0.1), 0};
}

// The small offsets keep a value typed with one decimal from falling a
// tenth short through the float's rounding.
int32_t OrbitFromAngle(float angle, int side) {
  // Worked numbers: 170 west gives 3600 - 169.9999 * 10 = 1900.001, truncated to 1900. For east,
  // 19.2f is 19.19999981; with the offset it becomes 192.0009, truncated to 192, where it would
  // have been 191 without it. Any side other than 1 counts as east.
  if (side == 1) return int32_t(std::trunc(3600 - (double(angle) - 0.0001) * 10));
  return int32_t(std::trunc((double(angle) + 0.0001) * 10));
}

// ---- checks ---------------------------------------------------------------------------

CheckedDialog::CheckedDialog(platform::Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter) {
  QFont font("System");
  font.setPointSize(10);
  setFont(font);
}

// The dialog closes only when Exchange passes. Cancel goes to reject and runs no check.
void CheckedDialog::accept() {
  if (Exchange()) QDialog::accept();
}

// The warning is titled with the dialog's window title. Selecting a line edit's text lets the user
// type over it. Always false, so the Read helpers can return its result directly.
bool CheckedDialog::Refuse(QWidget* field, const QString& message) {
  prompter_.tell(windowTitle().toStdString(), message.toStdString(), platform::MessageKind::Warning);
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  return false;
}

// Parsing as 64-bit lets text beyond int32, such as "5000000000", get the plain integer message
// instead of a wrong range. Surrounding spaces are trimmed. Example: "70000" against a high of
// 65535 gets the range message.
bool CheckedDialog::ReadInteger(QLineEdit* field, int32_t low, int32_t high, int32_t& out) {
  bool ok = false;
  const qlonglong value = field->text().trimmed().toLongLong(&ok);
  if (!ok || value < INT32_MIN || value > INT32_MAX) return Refuse(field, "Please enter an integer.");
  if (value < low || value > high)
    return Refuse(field, QString("Please enter an integer between %1 and %2.").arg(low).arg(high));
  out = int32_t(value);
  return true;
}

// The spin box already holds an int within its own range, so only the bounds are checked. Example:
// frequency 2000 is refused with "between 3000 and 14000".
bool CheckedDialog::ReadInteger(QSpinBox* field, int32_t low, int32_t high, int32_t& out) {
  const int value = field->value();
  if (value < low || value > high)
    return Refuse(field, QString("Please enter an integer between %1 and %2.").arg(low).arg(high));
  out = value;
  return true;
}

// NaN and infinity are refused as not a number. The bounds in the message go through NumberText,
// giving "between -180 and 180".
bool CheckedDialog::ReadNumber(QLineEdit* field, float low, float high, float& out) {
  bool ok = false;
  const double value = field->text().trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return Refuse(field, "Please enter a number.");
  if (value < low || value > high)
    return Refuse(field, QString("Please enter a number between %1 and %2.").arg(NumberText(low), NumberText(high)));
  out = float(value);
  return true;
}

// Length is counted in QString characters. The text is taken as it stands, untrimmed, and may be
// empty.
bool CheckedDialog::ReadText(QLineEdit* field, int limit, QString& out) {
  if (field->text().size() > limit)
    return Refuse(field, QString("Please enter no more than %1 characters.").arg(limit));
  out = field->text();
  return true;
}

// The Latin-1 check comes first, so a name that fails both checks gets the Latin-1 message.
bool CheckedDialog::ReadName(QLineEdit* field, int limit, QString& out) {
  if (const QString refusal = guicommon::NonLatin1Message(field->text()); !refusal.isEmpty())
    return Refuse(field, refusal);
  return ReadText(field, limit, out);
}

// The default limit of 32767 equals QLineEdit's own default maximum length.
QLineEdit* CheckedDialog::MakeEdit(const char* objectName, int limit) {
  auto* edit = new QLineEdit;
  edit->setObjectName(objectName);
  edit->setMaxLength(limit);
  return edit;
}

// OK is the default button, so Enter in a field also runs the checks. accept is virtual, so the
// connection reaches CheckedDialog::accept and therefore Exchange.
QWidget* CheckedDialog::MakeButtons(bool withCancel) {
  auto* buttons = new QDialogButtonBox(withCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                  : QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
  buttons->setObjectName("Buttons");
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ButtonOk");
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  if (withCancel) buttons->button(QDialogButtonBox::Cancel)->setObjectName("ButtonCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  return buttons;
}

// ---- satellite ------------------------------------------------------------------------

CEditSatelliteDlg::CEditSatelliteDlg(platform::Prompter& prompter, QWidget* parent)
    : CheckedDialog(prompter, parent),
      nameEdit_(MakeEdit("EditSatName", kNameLimit)),
      angleEdit_(MakeEdit("EditAngle")),
      sideBox_(new QComboBox) {
  setObjectName("EditSatelliteDlg");
  setWindowTitle("Edit Satellite");
  sideBox_->setObjectName("ComboEastWest");
  sideBox_->addItems({"E", "W"});
  // side_ follows the combo at once; Exchange reads the index again in any case.
  connect(sideBox_, &QComboBox::currentIndexChanged, this, [this](int index) { side_ = index; });
  auto* angleRow = new QHBoxLayout;
  angleRow->addWidget(angleEdit_);
  angleRow->addWidget(sideBox_);
  auto* form = new QFormLayout;
  form->addRow("SAT Name", nameEdit_);
  form->addRow("Angle", angleRow);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(MakeButtons(true));
  // A new dialog shows orbit 0, which is "0" and E.
  SetOrbit(0);
}

void CEditSatelliteDlg::SetAddFlag(bool add) { setWindowTitle(add ? "Add Satellite" : "Edit Satellite"); }

void CEditSatelliteDlg::SetName(const QString& name) {
  // The stored name is cut to the engine's limit, the same text the field shows.
  name_ = name.left(kNameLimit);
  nameEdit_->setText(name_);
}

void CEditSatelliteDlg::SetOrbit(int32_t orbit) {
  const AngleAndSide shown = AngleFromOrbit(orbit);
  angle_ = shown.angle;
  side_ = shown.side;
  // NumberText shows 19.2f as "19.2" rather than its float digits.
  angleEdit_->setText(NumberText(angle_));
  sideBox_->setCurrentIndex(side_);
}

bool CEditSatelliteDlg::Exchange() {
  QString name;
  float angle = 0;
  // The name is checked before the angle. name_, angle_ and side_ change only when both pass.
  if (!ReadName(nameEdit_, kNameLimit, name) || !ReadNumber(angleEdit_, kAngleLow, kAngleHigh, angle)) return false;
  name_ = name;
  angle_ = angle;
  side_ = sideBox_->currentIndex();
  return true;
}

// ---- transponder ----------------------------------------------------------------------

CEditTransponderDlg::CEditTransponderDlg(platform::Prompter& prompter, QWidget* parent)
    : CheckedDialog(prompter, parent),
      satelliteEdit_(ReadOnly(MakeEdit("EditSatellite", kSatelliteNameLimit))),
      frequencySpin_(MakeSpin("EditFrequency", kFrequencySpinHigh)),
      symbolRateSpin_(MakeSpin("EditSymbolRate", kSymbolRateSpinHigh)),
      polarisationBox_(new QComboBox) {
  setObjectName("EditTransponderDlg");
  setWindowTitle("Edit Transponder");
  polarisationBox_->setObjectName("ComboPolarity");
  // Text typed into the box does not change the polarisation: only
  // choosing an entry does.
  polarisationBox_->setEditable(true);
  polarisationBox_->setInsertPolicy(QComboBox::NoInsert);
  polarisationBox_->addItems({"Vertical", "Horizontal"});
  // activated fires only for the user's choice, not for setCurrentIndex, so SetPolarisation sets
  // polarisation_ itself.
  connect(polarisationBox_, &QComboBox::activated, this, [this](int index) { polarisation_ = index; });
  auto* form = new QFormLayout;
  form->addRow("Satellite", satelliteEdit_);
  form->addRow("Frequency", frequencySpin_);
  form->addRow("Symbol Rate", symbolRateSpin_);
  form->addRow("Polarity", polarisationBox_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(MakeButtons(true));
  // The defaults 3000, 1000 and vertical equal the lows that OK accepts.
  SetFrequency(frequency_);
  SetSymbolRate(symbolRate_);
  SetPolarisation(polarisation_);
}

void CEditTransponderDlg::SetAddFlag(bool add) { setWindowTitle(add ? "Add Transponder" : "Edit Transponder"); }

void CEditTransponderDlg::SetSatelliteName(const QString& name) {
  // Display only: Exchange never reads this field back.
  satelliteEdit_->setText(name.left(kSatelliteNameLimit));
}

void CEditTransponderDlg::SetFrequency(int32_t mhz) {
  frequency_ = mhz;
  // setValue clamps to the spin box's range, while frequency_ keeps the value as given. A stored
  // value outside 3000..14000 shows and is refused on OK.
  frequencySpin_->setValue(mhz);
}

void CEditTransponderDlg::SetSymbolRate(int32_t symbolRate) {
  symbolRate_ = symbolRate;
  symbolRateSpin_->setValue(symbolRate);
}

void CEditTransponderDlg::SetPolarisation(int polarisation) {
  polarisation_ = polarisation;
  polarisationBox_->setCurrentIndex(polarisation);
}

bool CEditTransponderDlg::Exchange() {
  int32_t symbolRate = 0;
  int32_t frequency = 0;
  // The symbol rate is checked before the frequency, so when both are out of range, the symbol
  // rate is named first. Polarisation needs no check.
  if (!ReadInteger(symbolRateSpin_, kSymbolRateLow, kSymbolRateHigh, symbolRate) ||
      !ReadInteger(frequencySpin_, kFrequencyLow, kFrequencyHigh, frequency))
    return false;
  symbolRate_ = symbolRate;
  frequency_ = frequency;
  return true;
}

// ---- channel --------------------------------------------------------------------------

CEditChannelDlg::CEditChannelDlg(platform::Prompter& prompter, QWidget* parent)
    : CheckedDialog(prompter, parent),
      satelliteEdit_(ReadOnly(MakeEdit("EditSatellite"))),
      transponderEdit_(ReadOnly(MakeEdit("EditTransponder"))),
      networkEdit_(ReadOnly(MakeEdit("EditNetwork"))),
      nameEdit_(MakeEdit("EditChannelName", kNameLimit)),
      videoEdit_(MakeEdit("EditVideoPid")),
      audioEdit_(MakeEdit("EditAudioPid")),
      pcrEdit_(MakeEdit("EditPcrPid")),
      sidEdit_(MakeEdit("EditSid")) {
  setObjectName("EditChannelDlg");
  auto* form = new QFormLayout;
  form->addRow("Satellite", satelliteEdit_);
  form->addRow("Transponder", transponderEdit_);
  form->addRow("Network", networkEdit_);
  form->addRow("Channel Name", nameEdit_);
  form->addRow("Video PID", videoEdit_);
  form->addRow("Audio PID", audioEdit_);
  form->addRow("PCR PID", pcrEdit_);
  form->addRow("SID", sidEdit_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(MakeButtons(true));
  // The default is an edited TV channel: the SID field is disabled, video is enabled, and
  // SetValues({}) shows zeros.
  SetFlags(false, false);
  SetValues({});
}

void CEditChannelDlg::SetFlags(bool add, bool radio) {
  // Example: add and radio give "Add Radio Channel".
  setWindowTitle(QString("%1 %2 Channel").arg(add ? "Add" : "Edit", radio ? "Radio" : "TV"));
  // A channel keeps its service id; a radio channel has no video.
  sidEdit_->setEnabled(add);
  videoEdit_->setEnabled(!radio);
}

void CEditChannelDlg::SetValues(const Values& values) {
  // Satellite, transponder and network live only here. Exchange starts from this copy, so they
  // come back unchanged.
  values_ = values;
  satelliteEdit_->setText(values.satellite);
  transponderEdit_->setText(values.transponder);
  networkEdit_->setText(values.network);
  nameEdit_->setText(values.name);
  videoEdit_->setText(QString::number(values.videoPid));
  audioEdit_->setText(QString::number(values.audioPid));
  pcrEdit_->setText(QString::number(values.pcrPid));
  sidEdit_->setText(QString::number(values.serviceId));
}

// A field that cannot be typed in keeps what the caller gave without a
// check: a stored value outside the range (a radio channel saved with video
// PID 0) would otherwise keep OK refused with no way to correct it.
bool CEditChannelDlg::Exchange() {
  Values read = values_;
  // A disabled field passes without a check and keeps the value already in the copy.
  const auto integer = [this](QLineEdit* field, int32_t low, int32_t high, int32_t& out) {
    return !field->isEnabled() || ReadInteger(field, low, high, out);
  };
  // The check order is audio, name, PCR, video, then SID, and the first failure is the field
  // named. Example: a radio channel's disabled video PID of 0 passes even though kPidLow is 1.
  if (!integer(audioEdit_, kPidLow, kPidHigh, read.audioPid) || !ReadName(nameEdit_, kNameLimit, read.name) ||
      !integer(pcrEdit_, kPidLow, kPidHigh, read.pcrPid) || !integer(videoEdit_, kPidLow, kPidHigh, read.videoPid) ||
      !integer(sidEdit_, 0, kServiceIdHigh, read.serviceId))
    return false;
  values_ = read;
  return true;
}

// ---- find -----------------------------------------------------------------------------

CFindChannelDlg::CFindChannelDlg(platform::Prompter& prompter, QWidget* parent)
    : CheckedDialog(prompter, parent), textEdit_(MakeEdit("EditFindName", kTextLimit)) {
  setObjectName("FindChannelDlg");
  setWindowTitle("Find Channel");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Name"));
  row->addWidget(textEdit_, 1);
  row->addWidget(MakeButtons(false));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
}

// Any characters are taken, with no Latin-1 check, and an empty text passes.
bool CFindChannelDlg::Exchange() { return ReadText(textEdit_, kTextLimit, text_); }

}  // namespace dabra
