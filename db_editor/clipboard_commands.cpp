/*
 * Tracks which channel list the commands act on and signals when their availability may have
 * changed. Copy turns the active list's selected slots into channels on the clipboard. Cut does
 * that copy, then records the list's delete as one undo step. Paste decodes the clipboard, inserts
 * its channels through the engine after the current row's slot, then refreshes the view. Selection
 * changes, model resets, focus moves and clipboard changes all feed stateChanged.
 */
#include "db_editor/clipboard_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "db_editor/colour_list_ctrl.h"
#include "db_editor/dabra_view.h"
#include "db_editor/list_commands.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/channel_transfer.h"
#include "gui_common/latin1_text.h"
#include "gui_common/channel_mime.h"
#include "platform/prompter.h"

namespace dabra {

CClipboardCommands::CClipboardCommands(CDabraView& view, CListCommands& listCommands, CUndoHistory& history,
                                       platform::Prompter& prompter, QStatusBar& status, QObject* parent)
    : QObject(parent),
      view_(view),
      listCommands_(listCommands),
      history_(history),
      prompter_(prompter),
      status_(status) {
  for (ListKind kind : {ListKind::Tv, ListKind::Radio}) {
    CColourListCtrl& list = view_.List(kind);
    // Also across a filter or sort, which gives the list a new selection model.
    connect(&list, &CColourListCtrl::selectionChangedNow, this, &CClipboardCommands::stateChanged);
    // A refill may give the list a new selection model.
    connect(&list.Model(), &QAbstractItemModel::modelReset, this, &CClipboardCommands::stateChanged);
  }
  // Focus moves also while widgets are being destroyed (a closing dialog's
  // last control): the lists are known from here, and the commands' state is
  // looked at once the event loop is back, never in the middle of that.
  CColourListCtrl* const lists[] = {&view_.List(ListKind::Tv), &view_.List(ListKind::Radio)};
  // focused_ changes only when focus lands on one of the two lists, so it still names the last
  // focused list after focus has left both; the zero-delay timer defers stateChanged until the
  // event loop runs again.
  connect(qApp, &QApplication::focusChanged, this, [this, lists](QWidget*, QWidget* now) {
    for (CColourListCtrl* list : lists)
      if (now == list) focused_ = list;
    QTimer::singleShot(0, this, &CClipboardCommands::stateChanged);
  });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CClipboardCommands::stateChanged);
}

// A focused list is returned even without a selection, and CanCopy is then false.
CColourListCtrl* CClipboardCommands::ActiveList() const {
  if (focused_) return focused_;
  for (ListKind kind : {ListKind::Tv, ListKind::Radio})
    if (view_.List(kind).FirstSelectedRow() >= 0) return &view_.List(kind);
  return nullptr;
}

bool CClipboardCommands::CanCopy() const {
  const CColourListCtrl* list = ActiveList();
  return list && list->FirstSelectedRow() >= 0;
}

bool CClipboardCommands::CanPaste() const {
  return guicommon::MimeMayHoldChannels(QGuiApplication::clipboard()->mimeData());
}

void CClipboardCommands::Copy() {
  CColourListCtrl* list = ActiveList();
  if (!list) return;
  std::vector<common::channels::Channel> channels;
  // SelectedRows comes sorted by model row, so the clipboard holds the channels in list order;
  // each row's item data is the engine slot it shows.
  for (int row : list->SelectedRows()) channels.push_back(vrx::transfer::channelOfSlot(list->Model().ItemData(row)));
  if (channels.empty()) return;
  guicommon::CopyChannelsToClipboard(channels);
  status_.showMessage(QString("%1 channel(s) copied").arg(channels.size()));
}

void CClipboardCommands::Cut() {
  CColourListCtrl* list = ActiveList();
  if (!CanCopy()) return;
  Copy();
  history_.Perform("Cut", [&] { listCommands_.DeleteSelectedChannels(*list); });
}

void CClipboardCommands::Paste() {
  const common::channels::Decoded decoded = guicommon::ChannelsFromMime(QGuiApplication::clipboard()->mimeData());
  if (!decoded.ok()) {
    prompter_.tell(kApplicationTitle, decoded.error, platform::MessageKind::Error);
    return;
  }
  // The slot after the current row's slot, e.g. a current row on slot 41 gives 42; it stays -1,
  // meaning the end, when there is no active list or no current row.
  int32_t before = -1;
  if (const CColourListCtrl* list = ActiveList()) {
    if (const int current = list->CurrentRow(); current >= 0) before = list->Model().ItemData(current) + 1;
  }
  vrx::transfer::AddOutcome outcome;
  // outcome is filled inside the step and read after it for the status-bar summary.
  history_.Perform("Paste", [&] {
    outcome = vrx::transfer::addChannels(decoded.channels, before);
    view_.RefreshAll();
  });
  status_.showMessage(guicommon::FromLatin1(common::channels::pasteSummary(outcome.count)));
}

}  // namespace dabra
