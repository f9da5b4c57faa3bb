// The list commands on TV and radio channels: the flags, deleting, the
// memberships of the network, CAS and favourite lists, the channel dialog,
// Find Channel with its next and previous, and Go to Channel.
#include <QDialog>
#include <QInputDialog>

#include "db_editor/colour_list_ctrl.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/edit_dialogs.h"
#include "gui_common/latin1_text.h"
#include "db_editor/list_command_ids.h"
#include "db_editor/list_commands.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/database_lists.h"
#include "db_engine/default_tables.h"
#include "db_engine/vrx_edit.h"
#include "platform/prompter.h"

namespace dabra {

using namespace vrx;

namespace {

constexpr int32_t kServiceTypeTv = 1;
constexpr int32_t kModeMask = 1;
// A channel added by hand goes to the database's first network.
constexpr const char* kNoNetwork = defaults::kDefaultNetworkName;

// Maps the linked CAS entry to its bit in the default CAS table. An entry outside the table gives
// 0, so Add to CAS ORs in 0 and Delete from CAS ANDs with ~0: both leave the channel's CAS bits
// unchanged.
int32_t CasBit(int32_t entry) {
  if (entry < 0 || size_t(entry) >= defaults::kCasSystems.size()) return 0;
  return defaults::kCasSystems[size_t(entry)].bit;
}

// Why the engine refused a new channel, for the user.
std::string AddChannelFailure(int32_t result) {
  // Only two engine results get their own message. Any other result, including ones that are not
  // failures, falls to the satellite message with the number appended.
  switch (result) {
    case VRX_CHANNEL_TABLE_FULL:
      return "The channel was not added: the channel table is full.";
    case VRX_TRANSPONDER_OUT_OF_RANGE:
      return "The channel was not added: its transponder does not exist.";
    default:
      return "The channel was not added: its satellite does not exist (engine result " + std::to_string(result) + ").";
  }
}

// A linear search for the row holding this channel in one list model. It returns -1 when the list
// does not show the channel, which AddChannel uses to rebuild only the lists that have it.
int RowOfItem(const RecordListModel& model, int32_t item) {
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.ItemData(row) == item) return row;
  }
  return -1;
}

}  // namespace

// Where a new channel goes (its satellite and transponder numbers) and what the dialog was filled
// with and returned.
struct CListCommands::NewChannel {
  int32_t satellite;
  int32_t transponder;
  CEditChannelDlg::Values values;
};

// The frequency is kept in kHz and shown in MHz, and only polarisation 1 counts as H. For example,
// frequency 11778000, polarisation 1 and symbol rate 27500 give "11778 H 27500", each number
// padded to five places.
QString TransponderShortText(int32_t tp) {
  return QString::asprintf(VRX_GetTransponderPolar(tp) == 1 ? "%5d H %5d" : "%5d V %5d",
                           int(VRX_GetTransponderFreq(tp) / 1000), int(VRX_GetTransponderSymbolRate(tp)));
}

// The row's text is recomputed from the engine by removing and reinserting the same channel. The
// row index does not change, so a loop over saved row numbers stays valid. A row out of range is
// ignored.
void CListCommands::RebuildChannelRow(CColourListCtrl& list, int row) {
  RecordListModel& model = list.Model();
  if (row < 0 || row >= model.rowCount()) return;
  const int32_t ch = model.ItemData(row);
  model.RemoveRow(row);
  model.InsertRow(row, ch);
}

// The list named by tvSource counts only while it has a selection. Otherwise, or for any tvSource
// other than 0 or 1, the result is null and OnListCommand stops.
CColourListCtrl* CListCommands::SourceList(int tvSource) const {
  CColourListCtrl& tv = List(ListKind::Tv);
  CColourListCtrl& radio = List(ListKind::Radio);
  if (tvSource == 1 && tv.FirstSelectedRow() >= 0) return &tv;
  if (tvSource == 0 && radio.FirstSelectedRow() >= 0) return &radio;
  return nullptr;
}

void CListCommands::OnChannelFlags(int command, CColourListCtrl& list) {
  // The rows are taken before the change because each rebuilt row comes back unselected. Asking
  // the list for its selection during the loop would miss every row after the first.
  const std::vector<int> rows = list.SelectedRows();
  // Any command not matched here, ID_FREE included, is named "Free Channel".
  const char* name = command == cmd::ID_LOCK     ? "Lock"
                     : command == cmd::ID_UNLOCK ? "Unlock"
                     : command == cmd::ID_SKIP   ? "Skip"
                     : command == cmd::ID_SHOW   ? "Show"
                     : command == cmd::ID_PAY    ? "Pay Channel"
                                                 : "Free Channel";
  Perform(name, [&] { SetChannelFlags(command, list, rows); });
}

void CListCommands::SetChannelFlags(int command, CColourListCtrl& list, const std::vector<int>& rows) {
  for (int row : rows) {
    const int32_t ch = list.Model().ItemData(row);
    switch (command) {
      case cmd::ID_LOCK:
      case cmd::ID_UNLOCK:
        VRX_SetChannelLock(ch, command == cmd::ID_LOCK ? 1 : 0);
        break;
      case cmd::ID_SHOW:
      case cmd::ID_SKIP:
        VRX_SetChannelSkip(ch, command == cmd::ID_SKIP ? 1 : 0);
        break;
      // Both Pay and Free come here: only Pay sets the scrambled flag, every other command clears
      // it.
      default:
        VRX_SetChannelScrambled(ch, command == cmd::ID_PAY ? 1 : 0);
        break;
    }
    RebuildChannelRow(list, row);
  }
}

// Only the selected rows go; the other lists stay as they are.
void CListCommands::OnDeleteChannels(CColourListCtrl& list) {
  Perform("Delete Channel", [&] {
    // The first selected row is read again after each removal, because removing a row shifts the
    // rows below it. The channel's item is read before its row goes, and the loop ends when no
    // selected row remains.
    for (int row = list.FirstSelectedRow(); row >= 0; row = list.FirstSelectedRow()) {
      const int32_t ch = list.Model().ItemData(row);
      list.Model().RemoveRow(row);
      VRX_DeleteChannel(ch, 0);
    }
  });
}

void CListCommands::OnMembership(int command, CColourListCtrl& list) {
  // The TV list is told from the radio list by identity. The favourite bit is 1 shifted by the
  // linked group, so group 3 gives bit 8.
  const bool tv = &list == &List(ListKind::Tv);
  const int32_t casBit = CasBit(view_.linkedCas());
  const int32_t groupBit = 1 << (tv ? view_.linkedTvGroup() : view_.linkedRadioGroup());
  const char* name = command == cmd::ID_ADD_TO_NETWORK        ? "Add to Network"
                     : command == cmd::ID_DELETE_FROM_NETWORK ? "Delete from Network"
                     : command == cmd::ID_ADD_TO_CAS          ? "Add to CAS"
                     : command == cmd::ID_DELETE_FROM_CAS     ? "Delete from CAS"
                     : command == cmd::ID_ADD_TO_FAV          ? "Add to Favorate"
                                                              : "Delete from Favorate";
  Perform(name, [&] { SetMembership(command, list, casBit, groupBit); });
}

void CListCommands::SetMembership(int command, CColourListCtrl& list, int32_t casBit, int32_t groupBit) {
  // Unlike the flag commands, no row is rebuilt, so the selection stays as it was. Delete from
  // Network sets network 0. The CAS and favourite commands change only their one bit and keep the
  // rest.
  for (const int row : list.SelectedRows()) {
    const int32_t ch = list.Model().ItemData(row);
    switch (command) {
      case cmd::ID_ADD_TO_NETWORK:
        VRX_SetChannelNetwork(ch, view_.linkedNetwork());
        break;
      case cmd::ID_DELETE_FROM_NETWORK:
        VRX_SetChannelNetwork(ch, 0);
        break;
      case cmd::ID_ADD_TO_CAS:
        VRX_SetChannelCas(ch, VRX_GetChannelCas(ch) | casBit);
        break;
      case cmd::ID_DELETE_FROM_CAS:
        VRX_SetChannelCas(ch, VRX_GetChannelCas(ch) & ~casBit);
        break;
      case cmd::ID_ADD_TO_FAV:
        VRX_SetChannelFavourites(ch, VRX_GetChannelFavourites(ch) | groupBit);
        break;
      case cmd::ID_DELETE_FROM_FAV:
        VRX_SetChannelFavourites(ch, VRX_GetChannelFavourites(ch) & ~groupBit);
        break;
      // An unknown command returns before any row is touched.
      default:
        return;
    }
    const bool added =
        command == cmd::ID_ADD_TO_NETWORK || command == cmd::ID_ADD_TO_CAS || command == cmd::ID_ADD_TO_FAV;
    // Only the row's related bit changes: false after an add, true after a delete.
    list.Model().SetRelatedBit(row, !added);
  }
}

// ---- the channel dialog -----------------------------------------------------------------

void CListCommands::OnEditChannel(CColourListCtrl& list, int contextItem) {
  // The row under the pointer must still exist, since the list may have changed since the right
  // click.
  if (contextItem < 0 || contextItem >= list.Model().rowCount()) return;
  const int32_t ch = list.Model().ItemData(contextItem);
  CEditChannelDlg::Values values;
  values.name = guicommon::FromLatin1(VRX_GetChannelName(ch));
  values.satellite = guicommon::FromLatin1(VRX_GetSatelliteName(VRX_GetChannelSatellite(ch)));
  values.transponder = TransponderShortText(VRX_GetChannelTransponder(ch));
  values.network = guicommon::FromLatin1(VRX_GetNetworkName(VRX_GetChannelNetwork(ch)));
  VRX_GetChannelPids(ch, &values.videoPid, &values.audioPid, &values.pcrPid);
  values.serviceId = VRX_GetChannelServiceId(ch);
  CEditChannelDlg dialog(prompter_, &view_);
  // The second flag is true only for the radio list.
  dialog.SetFlags(false, list.IsTvList == 0);
  dialog.SetValues(values);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  const CEditChannelDlg::Values& edited = dialog.values();
  // The service id identifies the channel on its transponder and stays.
  Perform("Edit Channel", [&] {
    // Only the name and the three PIDs are written back. The satellite, transponder and network
    // shown in the dialog are not stored from it.
    VRX_SetChannelNamePids(ch, EngineName(edited.name).c_str(), edited.videoPid, edited.audioPid, edited.pcrPid);
  });
  RebuildChannelRow(list, contextItem);
}

void CListCommands::OnAddChannelLike(CColourListCtrl& list, int contextItem) {
  if (contextItem < 0 || contextItem >= list.Model().rowCount()) return;
  const int32_t ch = list.Model().ItemData(contextItem);
  // The new channel goes on the satellite and transponder of the row it is added like. Its PIDs
  // and service id start as kNoPid for the user to fill in.
  NewChannel channel{VRX_GetChannelSatellite(ch), VRX_GetChannelTransponder(ch), {}};
  channel.values.name = "Untitled";
  channel.values.satellite = guicommon::FromLatin1(VRX_GetSatelliteName(channel.satellite));
  channel.values.transponder = TransponderShortText(channel.transponder);
  channel.values.videoPid = channel.values.audioPid = channel.values.pcrPid = kNoPid;
  channel.values.serviceId = kNoPid;
  CEditChannelDlg dialog(prompter_, &view_);
  dialog.SetFlags(true, list.IsTvList == 0);
  dialog.SetValues(channel.values);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  channel.values = dialog.values();
  AddChannel(channel);
}

void CListCommands::OnAddChannelToTransponder() {
  // contextRow_ was set and checked by OnListCommand before this runs.
  const int32_t tp = List(ListKind::Transponders).Model().ItemData(contextRow_);
  NewChannel channel{VRX_GetTransponderSatellite(tp), tp, {}};
  channel.values.name = "Untitled";
  channel.values.satellite = guicommon::FromLatin1(VRX_GetSatelliteName(channel.satellite));
  channel.values.transponder = TransponderShortText(tp);
  channel.values.videoPid = channel.values.audioPid = channel.values.pcrPid = kNoPid;
  channel.values.serviceId = kNoPid;
  CEditChannelDlg dialog(prompter_, &view_);
  dialog.SetFlags(true, false);
  dialog.SetValues(channel.values);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  channel.values = dialog.values();
  AddChannel(channel);
}

// A refused channel gets no row (the last row added would otherwise be
// shown twice) and the user learns why. A channel that took the place of
// one with the same transponder and service id has its row already: that
// row is rebuilt instead of a second one being added.
void CListCommands::AddChannel(const NewChannel& channel) {
  const CEditChannelDlg::Values& v = channel.values;
  // The network count is taken before the add, so a network the engine creates for the new channel
  // can be noticed afterwards.
  const size_t networks = dblists::rowSlots(ListKind::Networks).size();
  // The lambda stores the engine's result here. A negative value is a refusal.
  int32_t result = 0;
  Perform("Add Channel", [&] {
    result = VRX_AddChannel(channel.satellite, channel.transponder, EngineName(v.name).c_str(), v.videoPid, v.audioPid,
                            v.pcrPid, kServiceTypeTv, v.serviceId, 0, 0, kNoNetwork, kModeMask);
  });
  // The new channel belongs to the network "None"; when the user has renamed
  // that one, the engine makes a new "None", which the networks list shows.
  if (dblists::rowSlots(ListKind::Networks).size() != networks) List(ListKind::Networks).Model().Refill();
  if (result < 0) {
    prompter_.tell(kApplicationTitle, AddChannelFailure(result), platform::MessageKind::Error);
    return;
  }
  const int32_t ch = VRX_GetLastChannel();
  if (lastAddUpdatedChannel()) {
    for (ListKind kind : {ListKind::Tv, ListKind::Radio}) {
      const int row = RowOfItem(List(kind).Model(), ch);
      if (row >= 0) RebuildChannelRow(List(kind), row);
    }
  } else {
    // A result other than 0 puts the new channel in the TV list, and 0 puts it in the radio list.
    List(result != 0 ? ListKind::Tv : ListKind::Radio).Model().AppendRow(ch);
  }
}

// ---- find -------------------------------------------------------------------------------

// Find Channel searches the list it was asked from; the next searches go
// on in whichever channel list has the focus. A search changes nothing.
void CListCommands::OnFindChannel(int contextItem, int tvSource) {
  // -1 means there was no row under the pointer. FindAgain passes 0 so that it always gets past
  // this check.
  if (contextItem == -1) return;
  CFindChannelDlg dialog(prompter_, &view_);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  findText_ = dialog.Text();
  findKind_ = tvSource == 1 ? ListKind::Tv : ListKind::Radio;
  FindFrom(List(findKind_), 1);
}

ListKind CListCommands::FocusedChannelKind() const {
  for (ListKind kind : {ListKind::Tv, ListKind::Radio})
    if (List(kind).hasFocus()) return kind;
  return findKind_;
}

void CListCommands::FindAgain(int direction) {
  const ListKind kind = FocusedChannelKind();
  // Nothing searched yet: the next search starts with its text.
  if (findText_.isEmpty()) return OnFindChannel(0, kind == ListKind::Tv ? 1 : 0);
  findKind_ = kind;
  FindFrom(List(kind), direction);
}

// The rows the list shows, from the one after the current row (before it,
// going back) round to the current row itself.
void CListCommands::FindFrom(CColourListCtrl& list, int direction) {
  // The search goes through the view's own model, so it sees the rows in the order and filter they
  // are shown, not every row of Model().
  const QAbstractItemModel* shown = list.model();
  const int rows = shown->rowCount();
  const QModelIndex current = list.currentIndex();
  // Without a current row, the start lies just outside the list, so the first step lands on row 0
  // going forward or on the last row going back.
  const int start = current.isValid() ? current.row() : (direction > 0 ? -1 : rows);
  for (int step = 1; step <= rows; ++step) {
    // The double modulo keeps the row in range when going back. For example, with 5 rows, start 0,
    // direction -1 and step 1: (-1 % 5 + 5) % 5 = 4. With no rows the loop never runs, which
    // avoids a modulo by zero, and the user sees "Not found".
    const int row = ((start + direction * step) % rows + rows) % rows;
    const QModelIndex index = shown->index(row, 0);
    // A match is a case-insensitive prefix of the first column's shown text.
    if (!shown->data(index, Qt::DisplayRole).toString().startsWith(findText_, Qt::CaseInsensitive)) continue;
    list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.scrollTo(index, QAbstractItemView::EnsureVisible);
    return;
  }
  prompter_.tell(kApplicationTitle, "Not found", platform::MessageKind::Information);
}

void CListCommands::GoToChannel() {
  CColourListCtrl& list = List(FocusedChannelKind());
  // The number asked for is a row of the whole model, 1 to its row count, not a position among the
  // rows shown.
  const int rows = list.Model().rowCount();
  if (rows == 0) return;
  QInputDialog dialog(&view_);
  dialog.setObjectName("GoToChannelDlg");
  dialog.setWindowTitle("Go to Channel");
  dialog.setInputMode(QInputDialog::IntInput);
  dialog.setLabelText(QString("Channel number (1 to %1):").arg(rows));
  dialog.setIntRange(1, rows);
  const QModelIndex current = list.currentIndex();
  dialog.setIntValue(current.isValid() ? list.ModelRow(current) + 1 : 1);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  // ViewIndex maps the model row to the row the view shows. It is invalid when the filter hides
  // that channel.
  const QModelIndex index = list.ViewIndex(dialog.intValue() - 1);
  if (!index.isValid()) {
    prompter_.tell(kApplicationTitle, "Channel " + std::to_string(dialog.intValue()) + " is not among the rows shown.",
                   platform::MessageKind::Information);
    return;
  }
  list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list.scrollTo(index, QAbstractItemView::PositionAtCenter);
  list.setFocus();
}

void CListCommands::EditSelectedChannel(CColourListCtrl& list) {
  const int first = list.FirstSelectedRow();
  if (first < 0) return;
  // The edit goes through OnListCommand so that the row's range and the source list's selection
  // are checked there.
  OnListCommand(cmd::ID_EDIT_CHANNEL, first, &list == &List(ListKind::Tv) ? 1 : 0);
}

}  // namespace dabra
