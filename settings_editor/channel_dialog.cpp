/*
 * Edits one channel. The constructor builds the form and makes the two drop-down lists drive the
 * selection. Each list row matches an entry in satelliteEntries_ or transponderEntries_ at the
 * same position, and satellite_ and transponder_ follow the current rows through the index-change
 * handlers. FillLists or FillFromChannel prepares the dialog, and CopyToChannel writes the fields
 * back into a channel.
 */
#include "settings_editor/channel_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui_common/latin1_text.h"
#include "settings_editor/dialog_fields.h"
#include "settings_store/dialog_rules.h"
#include "settings_store/satellite_store.h"

namespace sattune {

// The name field starts empty, while the number fields take MakeField's default "0". The button
// group is parented to the dialog because it is not a widget and no layout takes it.
TChannelDialog::TChannelDialog(platform::Prompter& prompter, QWidget* parent)
    : TNamedDialog(prompter, MakeField("EditName", ""), settings::ChannelNameLimit, parent),
      satelliteList_(new QComboBox),
      transponderList_(new QComboBox),
      serviceId_(MakeField("EditServiceId")),
      videoId_(MakeField("EditVideoId")),
      audioPid_(MakeField("EditAudioPid")),
      pcrPid_(MakeField("EditPCRPid")),
      pmtPid_(MakeField("EditPMTPid")),
      ageLimit_(MakeField("EditAgeLimit")),
      type_(new QButtonGroup(this)),
      lock_(new QCheckBox("Lock")),
      encrypted_(new QCheckBox("Encrypted")) {
  setObjectName("ChannelDialog");
  setWindowTitle("Channel  Information");
  satelliteList_->setObjectName("ComboSatellite");
  transponderList_->setObjectName("ComboTransponder");
  lock_->setObjectName("CheckLock");
  encrypted_->setObjectName("CheckEncrypted");

  auto* typeBox = new QGroupBox;
  typeBox->setObjectName("RGGroup");
  auto* typeLayout = new QHBoxLayout(typeBox);
  const char* types[] = {"TV", "Radio"};
  // The button ids 0 (TV) and 1 (Radio) are the channel's ServiceType values, read back through
  // checkedId in CopyToChannel and looked up with button() in FillFromChannel.
  for (int i = 0; i < 2; ++i) {
    auto* button = new QRadioButton(types[i]);
    type_->addButton(button, i);
    typeLayout->addWidget(button);
  }
  // TV is checked from the start so that the group always has a checked id.
  type_->button(0)->setChecked(true);

  auto* box = new QGroupBox;
  auto* form = new QFormLayout(box);
  form->addRow("Satellite", satelliteList_);
  form->addRow("Transponder", transponderList_);
  form->addRow("Channel Name", nameField_);
  form->addRow("Service ID", serviceId_);
  form->addRow("Video ID", videoId_);
  form->addRow("Audio PID", audioPid_);
  form->addRow("PCR PID", pcrPid_);
  form->addRow("PMT PID", pmtPid_);
  form->addRow("Age Limit", ageLimit_);
  form->addRow("TV/Radio", typeBox);
  auto* checks = new QHBoxLayout;
  checks->addWidget(lock_);
  checks->addWidget(encrypted_);
  form->addRow(checks);

  auto* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(buttons);

  connect(satelliteList_, &QComboBox::currentIndexChanged, this, [this](int entry) { ChooseSatellite(entry); });
  // A row of -1 (the list cleared) or one beyond the entries gives no transponder.
  connect(transponderList_, &QComboBox::currentIndexChanged, this, [this](int entry) {
    transponder_ =
        entry >= 0 && size_t(entry) < transponderEntries_.size() ? transponderEntries_[size_t(entry)].Item : nullptr;
  });
}

// Choosing a satellite row fires ChooseSatellite through the signal, which sets satellite_ and
// rebuilds the transponder list before any transponder is chosen here.
void TChannelDialog::FillLists(const settings::TSatelliteStore& store, settings::TSatelliteItem* satellite,
                               settings::TTransponderItem* transponder) {
  satelliteEntries_.clear();
  store.ListSatellites(satelliteEntries_);
  {
    // Signals are blocked while the list is refilled so that no transient row reaches
    // ChooseSatellite. Adding the first item makes row 0 current, so the reset to -1 lets the
    // later setCurrentIndex(0) count as a change and fire.
    const QSignalBlocker quiet(satelliteList_);
    satelliteList_->clear();
    for (const auto& entry : satelliteEntries_) satelliteList_->addItem(guicommon::FromLatin1(entry.Text));
    satelliteList_->setCurrentIndex(-1);
  }
  // The satellite's Index() is used as its row in the list. With no satellite given, the first row
  // is chosen.
  const int chosen = satellite ? satellite->Index() : 0;
  satelliteList_->setCurrentIndex(chosen);
  // When the list did not take the row (for example an empty store with chosen 0, which leaves
  // -1), no satellite is chosen and the transponder stays none.
  if (satelliteList_->currentIndex() != chosen || chosen < 0) return;
  // The transponder is used only if it belongs to the satellite just chosen. Its position in
  // Transponders() is taken as its row in the list. If it is not found, the row stays -1 and
  // Transponder() returns none.
  if (transponder && transponder->Satellite == satellite_) {
    const auto& list = satellite_->Transponders();
    const auto found = std::find(list.begin(), list.end(), transponder);
    if (found != list.end()) transponderList_->setCurrentIndex(int(found - list.begin()));
  } else if (!transponderEntries_.empty()) {
    transponderList_->setCurrentIndex(0);
  }
}

void TChannelDialog::ChooseSatellite(int entry) {
  satellite_ = entry >= 0 && size_t(entry) < satelliteEntries_.size() ? satelliteEntries_[size_t(entry)].Item : nullptr;
  transponderEntries_.clear();
  if (satellite_) satellite_->ListTransponders(transponderEntries_);
  // The blocker keeps the transponder handler from running during the refill, which is why
  // transponder_ is reset by hand below.
  const QSignalBlocker quiet(transponderList_);
  transponderList_->clear();
  for (const auto& e : transponderEntries_) transponderList_->addItem(guicommon::FromLatin1(e.Text));
  transponderList_->setCurrentIndex(-1);  // no entry chosen
  transponder_ = nullptr;
}

void TChannelDialog::FillFromChannel(const settings::TSatelliteStore& store, const settings::TChannelItem& channel) {
  nameField_->setText(guicommon::FromLatin1(channel.Name));
  serviceId_->setText(QString::number(channel.ServiceId));
  videoId_->setText(QString::number(channel.VideoPid));
  audioPid_->setText(QString::number(channel.AudioPid));
  pcrPid_->setText(QString::number(channel.PcrPid));
  pmtPid_->setText(QString::number(channel.PmtPid));
  ageLimit_->setText(QString::number(channel.AgeLimit));
  // A ServiceType other than 0 or 1 has no button, so the TV check set by the constructor stays.
  // Nonzero flags count as checked.
  if (QAbstractButton* button = type_->button(channel.ServiceType)) button->setChecked(true);
  lock_->setChecked(channel.Locked != 0);
  encrypted_->setChecked(channel.Encrypted != 0);
  FillLists(store, channel.Satellite, channel.Transponder);
  // The lists are disabled only after FillLists has set satellite_ and transponder_ through their
  // signals, so both stay fixed on the channel's own items.
  satelliteList_->setEnabled(false);
  transponderList_->setEnabled(false);
}

// The name changes only when FieldName can convert the field to Latin-1; otherwise the channel
// keeps its old name. Number fields that do not parse store 0.
void TChannelDialog::CopyToChannel(settings::TChannelItem& channel) const {
  if (auto name = FieldName(nameField_, settings::ChannelNameLimit)) channel.Name = std::move(*name);
  channel.ServiceId = ReadNumber(serviceId_);
  channel.VideoPid = ReadNumber(videoId_);
  channel.AudioPid = ReadNumber(audioPid_);
  channel.PcrPid = ReadNumber(pcrPid_);
  channel.PmtPid = ReadNumber(pmtPid_);
  channel.AgeLimit = ReadNumber(ageLimit_);
  channel.ServiceType = uint8_t(type_->checkedId());
  channel.Locked = lock_->isChecked();
  channel.Encrypted = encrypted_->isChecked();
}

}  // namespace sattune
