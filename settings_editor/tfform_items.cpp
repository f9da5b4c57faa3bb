// The main window's item commands: adding, editing and deleting satellites,
// transponders and channels, and the window's small dialogs.
#include "settings_editor/tfform.h"

#include <QKeyEvent>
#include <QTreeView>
#include <algorithm>

#include "settings_editor/busy_cursor.h"
#include "settings_editor/channel_dialog.h"
#include "settings_editor/favourites_commands.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/satellite_dialog.h"
#include "settings_editor/small_dialogs.h"
#include "settings_editor/store_list_model.h"
#include "settings_editor/transponder_dialog.h"

namespace sattune {

// Port Number comes back from the dialog only when it was accepted; any other result keeps the
// port the transfers use.
void TFForm::Config() {
  TConfigDlg dialog(doc_.runDialog, doc_.prompter, this);
  dialog.SetPort(portNumber_);
  if (doc_.runDialog(dialog) == QDialog::Accepted) portNumber_ = dialog.Port();
}

void TFForm::About() {
  TAboutDlg dialog(this);
  doc_.runDialog(dialog);
}

// Adding goes through Perform as one "Add Satellite" step; a TSatelliteException from the store is
// shown through Tell and the lists are left as they were.
void TFForm::AddSatellite() {
  TSatelliteDlg dialog(doc_.prompter, this);
  if (doc_.runDialog(dialog) != QDialog::Accepted) return;
  settings::TSatelliteItem* satellite = nullptr;
  try {
    doc_.Perform("Add Satellite", [&] {
      satellite = doc_.store.AddSatellite(dialog.Name());
      dialog.CopyToSatellite(*satellite);
    });
  } catch (const settings::TSatelliteException& refusal) {
    doc_.Tell(refusal.what());
    return;
  }
  // Rows are positions, so the model is refreshed before the new satellite's row, its Index, can
  // be selected.
  satelliteRows_->Refresh();
  SelectRow(satellites_, satellite->Index());
}

void TFForm::EditSatellite() {
  settings::TSatelliteItem* satellite = SelectedSatellite();
  if (!satellite) return;
  TSatelliteDlg dialog(doc_.prompter, this);
  dialog.FillFromSatellite(*satellite);
  if (doc_.runDialog(dialog) != QDialog::Accepted) return;
  doc_.Perform("Edit Satellite", [&] { dialog.CopyToSatellite(*satellite); });
  satelliteRows_->RowChanged(satellite->Index());
}

// Deleting a satellite also deletes its group, if it has one, inside the same Perform, so one undo
// brings both back.
void TFForm::DeleteSatellite() {
  settings::TSatelliteItem* satellite = SelectedSatellite();
  if (!satellite) return;
  if (doc_.prompter.ask(ApplicationTitle, "the satellite infomation is delete. OK?", platform::Buttons::OkCancel) !=
      platform::Answer::Ok)
    return;
  BusyCursor busy;
  // Both positions are read before the deletion, while the satellite is still in the store; they
  // are where the lists are selected again afterwards, at the same row or the last one left.
  const int groupPosition = satellite->SatGroup ? satellite->SatGroup->Index() : -1;
  const int position = satellite->Index();
  doc_.Perform("Delete Satellite", [&] {
    if (groupPosition >= 0) doc_.store.DeleteGroupAt(groupPosition);
    doc_.store.DeleteSatellite(satellite);
  });
  if (groupPosition >= 0) {
    groupRows_->Reset();
    SelectRowAtOrLast(groups_, groupPosition);
  }
  satelliteRows_->Reset();
  SelectRowAtOrLast(satellites_, position);
  // With no satellite left nothing selects a satellite row, so the transponder list is pointed at
  // no satellite (-1) and emptied here.
  if (doc_.store.SatelliteCount() == 0) FillTransponderList(-1);
  // The satellite's channels may be gone, so the favourites and the channel list are filled again;
  // FillChannelList also empties the Information panel when its channel went with them.
  RefreshFavourites();
  FillChannelList();
}

void TFForm::AddTransponder() {
  settings::TSatelliteItem* satellite = SelectedSatellite();
  // Adding needs a satellite to hang the transponder on: without a selected one the user is told
  // and nothing opens.
  if (!satellite) {
    doc_.prompter.tell(ApplicationTitle, "you must be selected Satellite Infomation",
                       platform::MessageKind::Information);
    return;
  }
  TTransponderDlg dialog(this);
  dialog.Fill(satellite->Name, nullptr);
  if (doc_.runDialog(dialog) != QDialog::Accepted) return;
  // The same four values on any satellite make a duplicate.
  if (doc_.store.FindTransponder(dialog.Polarization(), dialog.Fec(), dialog.Frequency(), dialog.SymbolRate())) {
    doc_.prompter.tell(ApplicationTitle, "it already exist a same Transponder Infomation",
                       platform::MessageKind::Information);
    return;
  }
  try {
    doc_.Perform("Add Transponder", [&] {
      settings::TTransponderItem* transponder = doc_.store.AddTransponder(satellite);
      transponder->Frequency = dialog.Frequency();
      transponder->SymbolRate = dialog.SymbolRate();
      transponder->Polarization = dialog.Polarization();
      transponder->Fec = dialog.Fec();
    });
  } catch (const settings::TSatelliteException& refusal) {
    doc_.Tell(refusal.what());
    return;
  }
  // The new transponder is taken to be the satellite's last, so the row at TransponderCount() - 1
  // is selected.
  transponderRows_->Refresh();
  SelectRow(transponders_, satellite->TransponderCount() - 1);
}

void TFForm::EditTransponder() {
  settings::TTransponderItem* transponder = SelectedTransponder();
  if (!transponder) {
    doc_.prompter.tell(ApplicationTitle, "you must be selected Transponder. Infomation",
                       platform::MessageKind::Information);
    return;
  }
  TTransponderDlg dialog(this);
  // The dialog is headed with the transponder's own satellite, the one the transponder list shows.
  dialog.Fill(transponder->Satellite->Name, transponder);
  if (doc_.runDialog(dialog) != QDialog::Accepted) return;
  // Edited values are not checked for duplicates.
  doc_.Perform("Edit Transponder", [&] {
    transponder->Frequency = dialog.Frequency();
    transponder->SymbolRate = dialog.SymbolRate();
    transponder->Polarization = dialog.Polarization();
    transponder->Fec = dialog.Fec();
  });
  // The changed row is the list's current row, the same one SelectedTransponder read the
  // transponder from.
  transponderRows_->RowChanged(transponders_->currentIndex().row());
}

void TFForm::DeleteTransponder() {
  settings::TTransponderItem* transponder = SelectedTransponder();
  if (!transponder) return;
  if (doc_.prompter.ask(ApplicationTitle, "the transponder infomation is delete. OK?", platform::Buttons::OkCancel) !=
      platform::Answer::Ok)
    return;
  BusyCursor busy;
  // The row is read before the deletion; afterwards the list is selected at it or at its last row,
  // and the channel lists are refilled as after a satellite's deletion.
  const int position = transponders_->currentIndex().row();
  doc_.Perform("Delete Transponder", [&] { doc_.store.DeleteTransponder(transponder); });
  transponderRows_->Reset();
  SelectRowAtOrLast(transponders_, position);
  RefreshFavourites();
  FillChannelList();
}

void TFForm::AddChannel() {
  // A channel needs a transponder, and no satellite means none exists, so the command does
  // nothing.
  if (doc_.store.SatelliteCount() == 0) return;
  TChannelDialog dialog(doc_.prompter, this);
  // The dialog's lists start at the selected satellite and transponder; either may be none.
  dialog.FillLists(doc_.store, SelectedSatellite(), SelectedTransponder());
  if (doc_.runDialog(dialog) != QDialog::Accepted) return;
  settings::TChannelItem* channel = nullptr;
  try {
    doc_.Perform("Add Channel", [&] {
      channel = doc_.store.AddChannel(dialog.Name(), dialog.Transponder());
      if (!channel) return;  // no transponder chosen
      dialog.CopyToChannel(*channel);
      doc_.store.AddChannelToGroups(channel);
    });
  } catch (const settings::TSatelliteException& refusal) {
    doc_.Tell(refusal.what());
    return;
  }
  // A null channel means the Perform added nothing, so no list is touched.
  if (!channel) return;
  channelRows_->Refresh();
  SelectRow(channels_, channel->Index());
  // The first channel of a satellite brings its group.
  groupRows_->Refresh();
  // The favourites panel may show one of the channel's groups (All stands
  // for every channel).
  FillFavourites();
}

void TFForm::EditChannel() {
  // Without a current row GetChannel gives none, and EditChannelItem then only cancels the drag.
  EditChannelItem(doc_.store.GetChannel(SelectedCurrentRow(channels_)));
}

void TFForm::EditChannelItem(settings::TChannelItem* channel) {
  // The double-click that asked for this must not turn into a drag.
  favouriteCommands_->CancelPendingDrags();
  favouriteCommands_->SkipNextDrag();
  if (!channel) return;
  // The type before the edit: FollowServiceType compares the channel with it, and so does the
  // favourites check below.
  const uint8_t oldType = channel->ServiceType;
  TChannelDialog dialog(doc_.prompter, this);
  dialog.FillFromChannel(doc_.store, *channel);
  if (doc_.runDialog(dialog) != QDialog::Accepted) return;
  // The TV or Radio group may refuse it (full): the channel keeps its new
  // type and the user is told.
  std::optional<std::string> refusal;
  // The refusal is caught inside the Perform, so the edit still becomes one "Edit Channel" undo
  // step, and the user is told only after the lists show it.
  doc_.Perform("Edit Channel", [&] {
    dialog.CopyToChannel(*channel);
    try {
      settings::FollowServiceType(doc_.store, *channel, oldType);
    } catch (const settings::TSatelliteException& refused) {
      refusal = refused.what();
    }
  });
  channelRows_->RowChanged(channel->Index());
  ShowChannel(channel);
  FillFavourites();
  if (refusal) doc_.Tell(*refusal);
  // A changed type can change who belongs to the TV or Radio group; when the current group is one
  // of them its rows are filled again through RefreshFavourites.
  if (channel->ServiceType != oldType) {
    const settings::TGroupItem* current = doc_.store.CurrentGroup;
    if (current && (current->Kind == settings::GroupTv || current->Kind == settings::GroupRadio)) RefreshFavourites();
  }
  favouriteCommands_->CancelPendingDrags();
}

void TFForm::DeleteChannel() {
  // The store deletes them in one pass, whatever order they were selected in.
  const std::vector<int> rows = SelectedModelRows(channels_);
  if (rows.empty()) return;
  if (doc_.prompter.ask(ApplicationTitle, std::to_string(rows.size()) + " channel(s) are delete. OK?",
                        platform::Buttons::OkCancel) != platform::Answer::Ok)
    return;
  BusyCursor busy;
  std::vector<settings::TChannelItem*> doomed;
  // Rows become item pointers before anything is deleted, since each deletion moves the positions
  // of the channels after it.
  for (const int row : rows) doomed.push_back(doc_.store.GetChannel(row));
  doc_.Perform("Delete Channel", [&] { doc_.store.DeleteChannels(doomed); });
  RefreshFavourites();
  FillChannelList();
}

// Only a Delete key press in the satellite, transponder or channel list is handled here; it is
// then consumed, and every other event or watched object goes on to QMainWindow.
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
