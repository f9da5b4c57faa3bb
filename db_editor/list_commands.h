// The commands that change the database from the view's lists: the
// context menu commands and the double clicks of the satellite,
// transponder and channel lists, the membership commands, renaming
// networks and favourite groups in place, Find Channel and Go to Channel.
//
// Every command reads and changes the database through the engine's
// operations only. A command that changes the table structure rebuilds all
// lists; one that changes single channels rebuilds just their rows. Each
// change is one undo step of the history, which marks the document.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db_engine/database_lists.h"

class QDialog;

namespace platform {
class Prompter;
}

namespace dabra {

class CColourListCtrl;
class CDabraDoc;
class CDabraView;
class CUndoHistory;
using vrx::dblists::ListKind;

class CListCommands : public QObject {
  Q_OBJECT

 public:
  CListCommands(CDabraView& view, CUndoHistory& history, platform::Prompter& prompter, QObject* parent = nullptr);

  // A command of a list's context menu or a double click: `contextItem` is
  // the row under the pointer at the right click (or the row double
  // clicked), `tvSource` 1 when it came from the TV list, 0 from the radio
  // list.
  void OnListCommand(int command, int contextItem, int tvSource);

  // The end of editing a name in place (network or favourite group). A
  // name Latin-1 cannot hold is refused with a message; the record keeps
  // its old name.
  void OnRename(ListKind kind, int row, const QString& name);

  // The channel list's Delete on its selected rows (also Cut's second half).
  void DeleteSelectedChannels(CColourListCtrl& list) { OnDeleteChannels(list); }

  // The next (1) or previous (-1) channel whose name starts with the text
  // of the last Find Channel, after or before the current row, round the
  // end; without a search yet, Find Channel.
  void FindAgain(int direction);
  // The TV or radio list with the focus, else the one searched last.
  CColourListCtrl& FocusedChannelList() const { return List(FocusedChannelKind()); }
  // Asks for a channel number and makes that row current.
  void GoToChannel();
  // The channel dialog on the first selected row.
  void EditSelectedChannel(CColourListCtrl& list);

  // Rebuilds one channel row from the engine: a new, unselected row at the
  // same place.
  static void RebuildChannelRow(CColourListCtrl& list, int row);

 private:
  CColourListCtrl& List(ListKind kind) const;
  void DropUnnamedNetworkRows();
  // Runs the engine change as one undo step.
  bool Perform(const std::string& name, const std::function<void()>& change);
  int RunDialog(QDialog& dialog);

  // Satellites and transponders (list_commands.cpp).
  int32_t ContextSatellitePosition() const;
  void OnAddSatellite();
  void OnEditSatellite();
  void OnDeleteSatellite(int whole);
  void OnAddTransponderToSatellite();
  void OnEditTransponder(bool add);
  void OnDeleteTransponders();
  void OnDeleteTransponderChannels();
  void OnSetDefaultTransponder();
  void OnAddChannelToTransponder();
  void OnAddNetwork();

  // Channels (list_commands_channels.cpp).
  CColourListCtrl* SourceList(int tvSource) const;
  void OnChannelFlags(int command, CColourListCtrl& list);
  void SetChannelFlags(int command, CColourListCtrl& list, const std::vector<int>& rows);
  void OnDeleteChannels(CColourListCtrl& list);
  void OnMembership(int command, CColourListCtrl& list);
  void SetMembership(int command, CColourListCtrl& list, int32_t casBit, int32_t groupBit);
  void OnEditChannel(CColourListCtrl& list, int contextItem);
  void OnAddChannelLike(CColourListCtrl& list, int contextItem);
  struct NewChannel;
  void AddChannel(const NewChannel& channel);
  void OnFindChannel(int contextItem, int tvSource);
  ListKind FocusedChannelKind() const;
  void FindFrom(CColourListCtrl& list, int direction);

  CDabraView& view_;
  CUndoHistory& history_;
  platform::Prompter& prompter_;
  // The satellite or transponder row the current command acts on.
  int contextRow_ = -1;
  // The last search: its text and the list it went through.
  QString findText_;
  ListKind findKind_ = ListKind::Tv;
};

// The bytes of a name that a dialog has checked.
std::string EngineName(const QString& checked);

// "%5d H %5d" / "%5d V %5d": a transponder's frequency in MHz, its
// polarisation and its symbol rate, as the channel dialog shows them.
QString TransponderShortText(int32_t tp);

}  // namespace dabra
