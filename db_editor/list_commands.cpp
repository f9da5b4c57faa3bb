// The list commands: dispatch, satellites, transponders, networks and
// favourite groups. The channel commands are in list_commands_channels.cpp.
#include "db_editor/list_commands.h"

#include <QDialog>

#include "db_editor/colour_list_ctrl.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/edit_dialogs.h"
#include "db_editor/list_command_ids.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/database_lists.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "gui_common/latin1_text.h"
#include "platform/prompter.h"

namespace dabra {

using namespace vrx;

namespace {

constexpr int32_t kNewTransponderMhz = 4000;
constexpr int32_t kNewTransponderSymbolRate = 22000;
constexpr int kHorizontal = 1;

bool HasSelection(const CColourListCtrl& list) { return list.FirstSelectedRow() >= 0; }

}  // namespace

// The dialogs have refused every name Latin-1 cannot hold.
std::string EngineName(const QString& checked) { return guicommon::ToLatin1(checked).value_or(std::string()); }

CListCommands::CListCommands(CDabraView& view, CUndoHistory& history, platform::Prompter& prompter, QObject* parent)
    : QObject(parent), view_(view), history_(history), prompter_(prompter) {
  connect(&view_, &CDabraView::renameRequested, this, &CListCommands::OnRename);
  connect(&List(ListKind::Networks), &CColourListCtrl::editEnded, this, &CListCommands::DropUnnamedNetworkRows);
  connect(&view_, &CDabraView::editRequested, this, [this](ListKind kind, int row, int tvSource) {
    switch (kind) {
      case ListKind::Satellites:
        return OnListCommand(cmd::ID_EDIT_SATELLITE, row, tvSource);
      case ListKind::Transponders:
        return OnListCommand(cmd::ID_EDIT_TP, row, tvSource);
      case ListKind::Tv:
      case ListKind::Radio:
        return OnListCommand(cmd::ID_EDIT_CHANNEL, row, tvSource);
      default:
        return;
    }
  });
}

CColourListCtrl& CListCommands::List(ListKind kind) const { return view_.List(kind); }

bool CListCommands::Perform(const std::string& name, const std::function<void()>& change) {
  return history_.Perform(name, change);
}

int CListCommands::RunDialog(QDialog& dialog) { return view_.dialogRunner()(dialog); }

void CListCommands::OnListCommand(int command, int contextItem, int tvSource) {
  // The satellite and transponder commands act on the row under the
  // pointer, and only while the list has a selection; without a row there
  // is nothing to act on.
  const auto rowOf = [&](ListKind kind) {
    CColourListCtrl& list = List(kind);
    return HasSelection(list) && contextItem >= 0 && contextItem < list.Model().rowCount() ? contextItem : -1;
  };
  contextRow_ = -1;
  switch (command) {
    case cmd::ID_ADD_SATELLITE:
    case cmd::ID_EDIT_SATELLITE:
    case cmd::ID_DELETE_SATELLITE:
    case cmd::ID_DELETE_SAT_CHANNELS:
    case cmd::ID_ADD_TP_TO_SATELLITE:
      contextRow_ = rowOf(ListKind::Satellites);
      if (contextRow_ < 0) return;
      break;
    case cmd::ID_EDIT_TP:
    case cmd::ID_ADD_TP_LIKE:
    case cmd::ID_DELETE_TP:
    case cmd::ID_DELETE_TP_CHANNELS:
    case cmd::ID_SET_DEFAULT_TP:
    case cmd::ID_ADD_CHANNEL_TO_TP:
      contextRow_ = rowOf(ListKind::Transponders);
      if (contextRow_ < 0) return;
      break;
    default:
      break;
  }
  switch (command) {
    case cmd::ID_ADD_SATELLITE:
      return OnAddSatellite();
    case cmd::ID_EDIT_SATELLITE:
      return OnEditSatellite();
    case cmd::ID_DELETE_SATELLITE:
      return OnDeleteSatellite(1);
    case cmd::ID_DELETE_SAT_CHANNELS:
      return OnDeleteSatellite(0);
    case cmd::ID_ADD_TP_TO_SATELLITE:
      return OnAddTransponderToSatellite();
    case cmd::ID_EDIT_TP:
      return OnEditTransponder(false);
    case cmd::ID_ADD_TP_LIKE:
      return OnEditTransponder(true);
    case cmd::ID_DELETE_TP:
      return OnDeleteTransponders();
    case cmd::ID_DELETE_TP_CHANNELS:
      return OnDeleteTransponderChannels();
    case cmd::ID_SET_DEFAULT_TP:
      return OnSetDefaultTransponder();
    case cmd::ID_ADD_CHANNEL_TO_TP:
      return OnAddChannelToTransponder();
    case cmd::ID_ADD_NETWORK:
      return OnAddNetwork();
    case cmd::ID_FIND_CHANNEL:
      return OnFindChannel(contextItem, tvSource);
    case cmd::ID_MOVE_FAVOURITE:
      return;  // never offered
    default:
      break;
  }
  if (!HasSelection(List(ListKind::Tv)) && !HasSelection(List(ListKind::Radio))) return;
  CColourListCtrl* list = SourceList(tvSource);
  if (!list) return;
  switch (command) {
    case cmd::ID_LOCK:
    case cmd::ID_UNLOCK:
    case cmd::ID_SHOW:
    case cmd::ID_SKIP:
    case cmd::ID_FREE:
    case cmd::ID_PAY:
      return OnChannelFlags(command, *list);
    case cmd::ID_DELETE_CHANNELS:
      return OnDeleteChannels(*list);
    case cmd::ID_ADD_TO_NETWORK:
    case cmd::ID_DELETE_FROM_NETWORK:
    case cmd::ID_ADD_TO_CAS:
    case cmd::ID_DELETE_FROM_CAS:
    case cmd::ID_ADD_TO_FAV:
    case cmd::ID_DELETE_FROM_FAV:
      return OnMembership(command, *list);
    case cmd::ID_EDIT_CHANNEL:
      return OnEditChannel(*list, contextItem);
    case cmd::ID_ADD_CHANNEL_LIKE:
      return OnAddChannelLike(*list, contextItem);
    default:
      return;
  }
}

// ---- satellites -------------------------------------------------------------------------

int32_t CListCommands::ContextSatellitePosition() const {
  return List(ListKind::Satellites).Model().ItemData(contextRow_);
}

void CListCommands::OnAddSatellite() {
  CEditSatelliteDlg dialog(prompter_, &view_);
  dialog.SetAddFlag(true);
  dialog.SetName("Untitled");
  dialog.SetOrbit(VRX_SatelliteOrbitAt(ContextSatellitePosition()));
  if (RunDialog(dialog) != QDialog::Accepted) return;
  Perform("Add Satellite", [&] { VRX_AddSatellite(dialog.Orbit(), EngineName(dialog.Name()).c_str()); });
  view_.RefreshAll();
}

void CListCommands::OnEditSatellite() {
  const int32_t position = ContextSatellitePosition();
  CEditSatelliteDlg dialog(prompter_, &view_);
  dialog.SetName(guicommon::FromLatin1(VRX_SatelliteNameAt(position)));
  dialog.SetOrbit(VRX_SatelliteOrbitAt(position));
  if (RunDialog(dialog) != QDialog::Accepted) return;
  Perform("Edit Satellite", [&] {
    VRX_EditSatellite(VRX_SatelliteAt(position), dialog.Orbit(), EngineName(dialog.Name()).c_str());
  });
  List(ListKind::Satellites).Model().RedrawRow(contextRow_);
}

void CListCommands::OnDeleteSatellite(int whole) {
  Perform(whole ? "Delete Satellite" : "Delete All Satellite Channels",
          [&] { VRX_DeleteSatellite(VRX_SatelliteAt(ContextSatellitePosition()), whole); });
  view_.RefreshAll();
}

void CListCommands::OnAddTransponderToSatellite() {
  const int32_t satellite = VRX_SatelliteAt(ContextSatellitePosition());
  CEditTransponderDlg dialog(prompter_, &view_);
  dialog.SetAddFlag(true);
  dialog.SetSatelliteName(guicommon::FromLatin1(VRX_GetSatelliteName(satellite)));
  dialog.SetFrequency(kNewTransponderMhz);
  dialog.SetSymbolRate(kNewTransponderSymbolRate);
  dialog.SetPolarisation(kHorizontal);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  Perform("Add Transponder", [&] {
    VRX_AddTransponder({satellite, uint32_t(dialog.Frequency()) * 1000, dialog.Polarisation(), dialog.SymbolRate(), 0});
  });
  view_.RefreshAll();
}

// ---- transponders -----------------------------------------------------------------------

// Edit and "Add Transponder" like the row: the same dialog, filled from
// the row. The frequency is shown and stored in whole MHz.
void CListCommands::OnEditTransponder(bool add) {
  const int32_t tp = List(ListKind::Transponders).Model().ItemData(contextRow_);
  const int32_t satellite = VRX_GetTransponderSatByte(tp);
  CEditTransponderDlg dialog(prompter_, &view_);
  dialog.SetAddFlag(add);
  dialog.SetSatelliteName(guicommon::FromLatin1(VRX_GetSatelliteName(satellite)));
  dialog.SetFrequency(int32_t(VRX_GetTransponderFreq(tp) / 1000));
  dialog.SetSymbolRate(VRX_GetTransponderSymbolRate(tp));
  dialog.SetPolarisation(VRX_GetTransponderPolar(tp) == kHorizontal ? 1 : 0);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  const uint32_t frequency = uint32_t(dialog.Frequency()) * 1000;
  Perform(add ? "Add Transponder" : "Edit Transponder", [&] {
    if (add)
      VRX_AddTransponder({satellite, frequency, dialog.Polarisation(), dialog.SymbolRate(), 0});
    else
      VRX_EditTransponder(tp, frequency, dialog.Polarisation(), dialog.SymbolRate(), 0);
  });
  view_.RefreshAll();
}

void CListCommands::OnDeleteTransponders() {
  CColourListCtrl& list = List(ListKind::Transponders);
  Perform("Delete Transponder", [&] {
    for (int row = list.FirstSelectedRow(); row >= 0; row = list.FirstSelectedRow()) {
      VRX_DeleteTransponderServices(list.Model().ItemData(row), 0);
      list.Model().RemoveRow(row);
    }
  });
  view_.RefreshAll();
}

void CListCommands::OnDeleteTransponderChannels() {
  CColourListCtrl& list = List(ListKind::Transponders);
  Perform("Delete All Transponder Channels", [&] {
    for (const int row : list.SelectedRows()) VRX_DeleteTransponderServices(list.Model().ItemData(row), 1);
  });
  view_.RefreshAll();
}

// The satellite's green balls stay as they are until the next refresh.
void CListCommands::OnSetDefaultTransponder() {
  const int32_t tp = List(ListKind::Transponders).Model().ItemData(contextRow_);
  Perform("Set To Default Transponder", [&] { VRX_SetDefaultTransponder(tp, VRX_GetTransponderSatByte(tp)); });
}

// ---- networks and favourite groups ------------------------------------------------------

// The network comes into being when its name has been typed.
void CListCommands::OnAddNetwork() {
  CColourListCtrl& list = List(ListKind::Networks);
  RecordListModel& model = list.Model();
  // A row added before and left without a name holds no network. It goes
  // first, so the new row stands at the engine's next slot: a name typed
  // there must leave no empty slot between the networks, which the file
  // would not keep.
  if (size_t(model.rowCount()) != dblists::rowSlots(ListKind::Networks).size()) model.Refill();
  model.AppendRow(model.rowCount());
  model.SetShownText(model.rowCount() - 1, "Untitled");
  list.setCurrentIndex(model.index(model.rowCount() - 1));
  list.edit(model.index(model.rowCount() - 1));
}

// An added row whose edit ended without a name the engine took (Esc, an
// empty name, one another network has) holds no network: it goes.
void CListCommands::DropUnnamedNetworkRows() {
  RecordListModel& model = List(ListKind::Networks).Model();
  const int networks = int(dblists::rowSlots(ListKind::Networks).size());
  while (model.rowCount() > networks) model.RemoveRow(model.rowCount() - 1);
}

// The editor lets no more be typed than the engine keeps, so the row shows
// what is stored (until the next refresh, as typed: the engine trims a
// network name's blanks).
void CListCommands::OnRename(ListKind kind, int row, const QString& name) {
  CColourListCtrl& list = List(kind);
  if (row < 0 || row >= list.Model().rowCount() || !list.Model().editable()) return;
  const std::optional<std::string> bytes = guicommon::ToLatin1(name);
  if (!bytes) {
    prompter_.tell(kApplicationTitle, guicommon::NonLatin1Message(name).toStdString(), platform::MessageKind::Warning);
    return;
  }
  const int limit = list.Model().nameLimit();
  const std::string stored = bytes->substr(0, size_t(limit));
  if (kind == ListKind::Networks) {
    // The engine keeps the old name for an empty one or one that another
    // network has: the list shows what it holds, not what was typed. A name
    // typed on the row Add Network made brings the network into being.
    Perform(row < VRX_GetNetworkCount() ? "Rename Network" : "Add Network",
            [&] { VRX_RenameNetwork(row, stored.c_str()); });
    if (row < VRX_GetNetworkCount())
      list.Model().SetShownText(row, guicommon::FromLatin1(VRX_GetNetworkName(row)));
  } else if (kind == ListKind::TvFavourites || kind == ListKind::RadioFavourites) {
    list.Model().SetShownText(row, name.left(limit));
    const bool tv = kind == ListKind::TvFavourites;
    Perform("Rename Favorate",
            [&] { VRX_RenameFavouriteGroup(tv ? kFavouriteKindTv : kFavouriteKindRadio, row, stored.c_str()); });
    CColourListCtrl& channels = List(tv ? ListKind::Tv : ListKind::Radio);
    const int32_t group = tv ? view_.linkedTvGroup() : view_.linkedRadioGroup();
    channels.filterKind = tv ? FilterKind::TvFavourite : FilterKind::RadioFavourite;
    channels.FilterSuffix =
        QString(" [%1]").arg(guicommon::FromLatin1(favouriteGroupName(tv ? kFavouriteKindTv : kFavouriteKindRadio, group)));
  }
}

}  // namespace dabra
