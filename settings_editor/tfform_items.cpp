// The main window's item commands that need no dialog.
#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>
#include <algorithm>

#include "gui_common/latin1_text.h"
#include "settings_editor/busy_cursor.h"
#include "settings_editor/channel_dialog.h"
#include "settings_editor/favourites_commands.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/list_rows.h"
#include "settings_editor/satellite_dialog.h"
#include "settings_editor/small_dialogs.h"
#include "settings_editor/tfform.h"
#include "settings_editor/transponder_dialog.h"

namespace sattune {

namespace {

// After a row was deleted: the row now at its place, or the last one.
void SelectRowAtOrLast(QTreeWidget* list, int position) {
  const int rows = list->topLevelItemCount();
  if (rows > 0) list->setCurrentItem(list->topLevelItem(std::min(position, rows - 1)));
}

}  // namespace

void TFForm::Tell(const std::string& storeText) {
  prompter_.tell(ApplicationTitle, guicommon::FromLatin1(storeText).toStdString(), platform::MessageKind::Information);
}

// After a deletion: the panel is filled again also when no group row is
// selected, since its rows must never keep channels that are gone.
void TFForm::RefreshFavourites() {
  const auto groupRows = groups_->selectedItems();
  if (!groupRows.isEmpty()) {
    SelectGroup(groupRows.first());
  } else {
    favourites_->ShowTitle(store_);
    FillFavourites();
  }
}

void TFForm::Config() {
  TConfigDlg dialog(this);
  dialog.SetPort(portNumber_);
  if (runDialog_(dialog) == QDialog::Accepted) portNumber_ = dialog.Port();
}

void TFForm::About() {
  TAboutDlg dialog(this);
  runDialog_(dialog);
}

void TFForm::AddSatellite() {
  TSatelliteDlg dialog(prompter_, this);
  if (runDialog_(dialog) != QDialog::Accepted) return;
  settings::TSatelliteItem* satellite = nullptr;
  try {
    satellite = store_.AddSatellite(dialog.Name());
  } catch (const settings::TSatelliteException& refusal) {
    Tell(refusal.what());
    return;
  }
  dialog.CopyToSatellite(*satellite);
  QTreeWidgetItem* row = SatelliteRow(satellite);
  satellites_->addTopLevelItem(row);
  satellites_->setCurrentItem(row);
  modified_ = true;
}

void TFForm::EditSatellite() {
  QTreeWidgetItem* row = satellites_->currentItem();
  if (!row || !row->isSelected()) return;
  auto* satellite = RowItem<settings::TSatelliteItem>(row);
  TSatelliteDlg dialog(prompter_, this);
  dialog.FillFromSatellite(*satellite);
  if (runDialog_(dialog) != QDialog::Accepted) return;
  dialog.CopyToSatellite(*satellite);
  row->setText(0, guicommon::FromLatin1(satellite->Name));
  satellites_->setCurrentItem(row);
  modified_ = true;
}

void TFForm::DeleteSatellite() {
  QTreeWidgetItem* row = satellites_->currentItem();
  if (!row || !row->isSelected()) return;
  if (prompter_.ask(ApplicationTitle, "the satellite infomation is delete. OK?", platform::Buttons::OkCancel) !=
      platform::Answer::Ok)
    return;
  BusyCursor busy;
  auto* satellite = RowItem<settings::TSatelliteItem>(row);
  if (satellite->SatGroup) {
    const int position = satellite->SatGroup->Index();
    store_.DeleteGroupAt(position);
    delete groups_->topLevelItem(position);
    SelectRowAtOrLast(groups_, position);
  }
  store_.DeleteSatellite(satellite);
  const int position = satellites_->indexOfTopLevelItem(row);
  delete row;
  SelectRowAtOrLast(satellites_, position);
  if (satellites_->topLevelItemCount() == 0) transponders_->clear();
  RefreshFavourites();
  FillChannelList();
  modified_ = true;
}

void TFForm::AddTransponder() {
  QTreeWidgetItem* satelliteRow = satellites_->currentItem();
  if (!satelliteRow || !satelliteRow->isSelected()) {
    prompter_.tell(ApplicationTitle, "you must be selected Satellite Infomation", platform::MessageKind::Information);
    return;
  }
  auto* satellite = RowItem<settings::TSatelliteItem>(satelliteRow);
  TTransponderDlg dialog(this);
  dialog.Fill(satellite->Name, nullptr);
  if (runDialog_(dialog) != QDialog::Accepted) return;
  // The same four values on any satellite make a duplicate.
  if (store_.FindTransponder(dialog.Polarization(), dialog.Fec(), dialog.Frequency(), dialog.SymbolRate())) {
    prompter_.tell(ApplicationTitle, "it already exist a same Transponder Infomation",
                   platform::MessageKind::Information);
    return;
  }
  settings::TTransponderItem* transponder = nullptr;
  try {
    transponder = store_.AddTransponder(satellite);
  } catch (const settings::TSatelliteException& refusal) {
    Tell(refusal.what());
    return;
  }
  transponder->Frequency = dialog.Frequency();
  transponder->SymbolRate = dialog.SymbolRate();
  transponder->Polarization = dialog.Polarization();
  transponder->Fec = dialog.Fec();
  auto* row = new QTreeWidgetItem;
  SetRowItem(row, transponder);
  ShowTransponderRow(row, dialog.PolarizationText(), dialog.FecText());
  transponders_->addTopLevelItem(row);
  transponders_->setCurrentItem(row);
  modified_ = true;
}

void TFForm::EditTransponder() {
  QTreeWidgetItem* row = transponders_->currentItem();
  if (!row || !row->isSelected()) {
    prompter_.tell(ApplicationTitle, "you must be selected Transponder. Infomation",
                   platform::MessageKind::Information);
    return;
  }
  auto* transponder = RowItem<settings::TTransponderItem>(row);
  TTransponderDlg dialog(this);
  dialog.Fill(transponder->Satellite->Name, transponder);
  if (runDialog_(dialog) != QDialog::Accepted) return;
  // Edited values are not checked for duplicates.
  transponder->Frequency = dialog.Frequency();
  transponder->SymbolRate = dialog.SymbolRate();
  transponder->Polarization = dialog.Polarization();
  transponder->Fec = dialog.Fec();
  ShowTransponderRow(row, dialog.PolarizationText(), dialog.FecText());
  modified_ = true;
}

void TFForm::ShowTransponderRow(QTreeWidgetItem* row, const std::string& polarization, const std::string& fec) {
  const auto* transponder = RowItem<settings::TTransponderItem>(row);
  row->setText(0, QString::number(transponder->Frequency));
  row->setText(1, guicommon::FromLatin1(polarization));
  row->setText(2, QString::number(transponder->SymbolRate));
  row->setText(3, guicommon::FromLatin1(fec));
}

void TFForm::DeleteTransponder() {
  QTreeWidgetItem* row = transponders_->currentItem();
  if (!row || !row->isSelected()) return;
  if (prompter_.ask(ApplicationTitle, "the transponder infomation is delete. OK?", platform::Buttons::OkCancel) !=
      platform::Answer::Ok)
    return;
  BusyCursor busy;
  store_.DeleteTransponder(RowItem<settings::TTransponderItem>(row));
  const int position = transponders_->indexOfTopLevelItem(row);
  delete row;
  SelectRowAtOrLast(transponders_, position);
  RefreshFavourites();
  FillChannelList();
  modified_ = true;
}

void TFForm::AddChannel() {
  if (store_.SatelliteCount() == 0) return;
  const auto selectedSatellites = satellites_->selectedItems();
  const auto selectedTransponders = transponders_->selectedItems();
  TChannelDialog dialog(prompter_, this);
  dialog.FillLists(
      store_, selectedSatellites.isEmpty() ? nullptr : RowItem<settings::TSatelliteItem>(selectedSatellites.first()),
      selectedTransponders.isEmpty() ? nullptr : RowItem<settings::TTransponderItem>(selectedTransponders.first()));
  if (runDialog_(dialog) != QDialog::Accepted) return;
  settings::TChannelItem* channel = nullptr;
  try {
    channel = store_.AddChannel(dialog.Name(), dialog.Transponder());
  } catch (const settings::TSatelliteException& refusal) {
    Tell(refusal.what());
    return;
  }
  if (!channel) return;  // no transponder chosen
  dialog.CopyToChannel(*channel);
  settings::TGroupItem* satelliteGroup = store_.AddChannelToGroups(channel);
  auto* row = new QTreeWidgetItem;
  SetRowItem(row, channel);
  ShowChannelRow(row);
  channels_->addTopLevelItem(row);
  channels_->setCurrentItem(row);
  // The first channel of a satellite brings its group.
  if (satelliteGroup && satelliteGroup->Index() >= groups_->topLevelItemCount()) {
    groups_->addTopLevelItem(GroupRow(satelliteGroup));
  }
  // The favourites panel may show one of the channel's groups (All stands
  // for every channel).
  FillFavourites();
  modified_ = true;
}

void TFForm::EditChannel() {
  // The double-click that asked for this must not turn into a drag.
  favouriteCommands_->CancelPendingDrags();
  skipNextDrag_ = true;
  QTreeWidgetItem* row = channels_->currentItem();
  if (!row || !row->isSelected()) return;
  auto* channel = RowItem<settings::TChannelItem>(row);
  const uint8_t oldType = channel->ServiceType;
  TChannelDialog dialog(prompter_, this);
  dialog.FillFromChannel(store_, *channel);
  if (runDialog_(dialog) != QDialog::Accepted) return;
  dialog.CopyToChannel(*channel);
  ShowChannelRow(row);
  channels_->setCurrentItem(row);
  ShowChannel(channel);
  FillFavourites();
  if (channel->ServiceType != oldType) {
    settings::FollowServiceType(store_, *channel, oldType);
    const settings::TGroupItem* current = store_.CurrentGroup;
    if (current && (current->Kind == settings::GroupTv || current->Kind == settings::GroupRadio)) RefreshFavourites();
  }
  modified_ = true;
  favouriteCommands_->CancelPendingDrags();
}

void TFForm::DeleteChannel() {
  const int selected = int(channels_->selectedItems().size());
  if (selected == 0) return;
  if (prompter_.ask(ApplicationTitle, std::to_string(selected) + " channel(s) are delete. OK?",
                    platform::Buttons::OkCancel) != platform::Answer::Ok)
    return;
  BusyCursor busy;
  for (int row = channels_->topLevelItemCount() - 1; row >= 0; --row) {
    QTreeWidgetItem* item = channels_->topLevelItem(row);
    if (!item->isSelected()) continue;
    const int position = RowItem<settings::TChannelItem>(item)->Index();
    for (int g = store_.GroupCount() - 1; g >= 0; --g) store_.GetGroup(g)->RemoveChannel(position);
    store_.DeleteChannelAt(position);
    delete item;
  }
  RefreshFavourites();
  FillChannelList();
  modified_ = true;
}

bool TFForm::eventFilter(QObject* watched, QEvent* event) {
  // The Delete key deletes in the list it was pressed in, whatever modifiers.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    if (watched == satellites_) DeleteSatellite();
    if (watched == transponders_) DeleteTransponder();
    if (watched == channels_) DeleteChannel();
    if (watched == satellites_ || watched == transponders_ || watched == channels_) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace sattune
