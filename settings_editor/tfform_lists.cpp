// The main window's list routines: what each list shows for the store.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "gui_common/latin1_text.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/list_rows.h"
#include "settings_editor/tfform.h"
#include "settings_store/display_tables.h"

namespace sattune {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

QTreeWidgetItem* TFForm::SatelliteRow(settings::TSatelliteItem* satellite) {
  auto* row = new QTreeWidgetItem(QStringList{guicommon::FromLatin1(satellite->Name)});
  SetRowItem(row, satellite);
  return row;
}

QTreeWidgetItem* TFForm::GroupRow(settings::TGroupItem* group) {
  auto* row = new QTreeWidgetItem(QStringList{guicommon::FromLatin1(group->Name)});
  SetRowItem(row, group);
  return row;
}

void TFForm::ShowChannelRow(QTreeWidgetItem* row) {
  const auto* channel = RowItem<settings::TChannelItem>(row);
  row->setText(0, QString::number(channel->Number()));
  row->setText(1, guicommon::FromLatin1(channel->Name));
  row->setIcon(0, channel->ServiceType == 0 ? tvPicture_ : radioPicture_);
}

void TFForm::ResetLists() {
  // Every item may be gone: the panel must not show one of them.
  ClearChannel();
  for (QTreeWidget* list : {satellites_, transponders_, groups_, channels_}) list->clear();
  favourites_->list()->clear();
  for (const auto& group : store_.Groups()) groups_->addTopLevelItem(GroupRow(group.get()));
  if (groups_->topLevelItemCount() > 0)
    groups_->setCurrentItem(groups_->topLevelItem(groups_->topLevelItemCount() - 1));
}

void TFForm::SelectGroup(QTreeWidgetItem* groupRow) {
  if (!groupRow) return;
  store_.CurrentGroup = RowItem<settings::TGroupItem>(groupRow);
  favourites_->ShowTitle(store_);
  FillFavourites();
}

void TFForm::FillFavourites() { favourites_->Fill(store_); }

void TFForm::FillChannelList() {
  channels_->clear();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(store_.ChannelCount());
  int position = 0;
  bool shownChannelKept = false;
  for (const auto& channel : store_.Channels()) {
    auto* row = new QTreeWidgetItem(QStringList{QString::number(++position), guicommon::FromLatin1(channel->Name)});
    row->setIcon(0, channel->ServiceType == 0 ? tvPicture_ : radioPicture_);
    SetRowItem(row, channel.get());
    rows.append(row);
    shownChannelKept = shownChannelKept || channel.get() == shownChannel_;
  }
  channels_->addTopLevelItems(rows);
  // The list is refilled after channels were deleted: the panel keeps a
  // channel only while the store still has it.
  if (!shownChannelKept) ClearChannel();
}

void TFForm::FillTransponderList(const settings::TSatelliteItem* satellite) {
  transponders_->clear();
  if (!satellite) return;
  QList<QTreeWidgetItem*> rows;
  rows.reserve(satellite->TransponderCount());
  for (settings::TTransponderItem* transponder : satellite->Transponders()) {
    auto* row = new QTreeWidgetItem(QStringList{
        QString::number(transponder->Frequency),
        Text(settings::DisplayName(settings::PolarizationNames, transponder->Polarization)),
        QString::number(transponder->SymbolRate), Text(settings::DisplayName(settings::FecNames, transponder->Fec))});
    SetRowItem(row, transponder);
    rows.append(row);
  }
  transponders_->addTopLevelItems(rows);
}

void TFForm::ShowChannel(const settings::TChannelItem* channel) {
  if (!channel) return;
  shownChannel_ = channel;
  infoName_->setText(guicommon::FromLatin1(channel->Name));
  infoServiceId_->setText(QString::number(channel->ServiceId));
  infoVideoId_->setText(QString::number(channel->VideoPid));
  infoAudioPid_->setText(QString::number(channel->AudioPid));
  infoPmtPid_->setText(QString::number(channel->PmtPid));
  infoPcrPid_->setText(QString::number(channel->PcrPid));
  infoTvRadio_->setText("TV/Radio : " + Text(settings::DisplayName(settings::ServiceTypeNames, channel->ServiceType)));
  infoEncrypted_->setChecked(channel->Encrypted != 0);
}

// The panel as the window starts with it.
void TFForm::ClearChannel() {
  shownChannel_ = nullptr;
  for (QLineEdit* field : {infoName_, infoServiceId_, infoVideoId_, infoAudioPid_, infoPcrPid_, infoPmtPid_})
    field->clear();
  infoTvRadio_->setText("TV/Radio : TV");
  infoEncrypted_->setChecked(true);
}

void TFForm::FillSatelliteList() {
  QList<QTreeWidgetItem*> rows;
  for (const auto& satellite : store_.Satellites()) rows.append(SatelliteRow(satellite.get()));
  satellites_->addTopLevelItems(rows);
}

// After reading a file: the rows of the fixed groups stand for the groups at
// their positions; satellite and user groups get rows of their own.
void TFForm::BindGroupRows() {
  int position = 0;
  for (const auto& group : store_.Groups()) {
    switch (group->Kind) {
      case settings::GroupAll:
      case settings::GroupTv:
      case settings::GroupRadio:
        // All may carry the name the user gave it.
        if (QTreeWidgetItem* row = groups_->topLevelItem(position)) {
          SetRowItem(row, group.get());
          row->setText(0, guicommon::FromLatin1(group->Name));
        }
        break;
      case settings::GroupSatellite:
      case settings::GroupUser:
        groups_->addTopLevelItem(GroupRow(group.get()));
        break;
      default:
        break;
    }
    ++position;
  }
}

}  // namespace sattune
