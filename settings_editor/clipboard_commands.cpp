/*
 * Runs Cut, Copy and Paste of channels on whichever list held the focus last. The actions exist
 * only after AddClipboardItems, and UpdateActions does nothing before then. Their enabled state is
 * recomputed on focus moves (deferred to the event loop), clipboard changes, selection changes, a
 * favourites model reset and the menu opening. Copy turns the selected channels into transfer
 * records on the clipboard. Cut and Paste change the store inside one doc_.Perform step, then
 * refresh the lists and write a status line.
 */
#include "settings_editor/clipboard_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "gui_common/latin1_text.h"
#include "gui_common/channel_mime.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/settings_doc.h"
#include "settings_editor/store_list_model.h"
#include "settings_store/channel_transfer.h"
#include "settings_store/favourite_groups.h"
#include "settings_store/group_item.h"

namespace sattune {

TClipboardCommands::TClipboardCommands(TSettingsDoc& doc, QTreeView* channels, TFavouritesPanel* favourites,
                                       QLabel* status, std::function<void()> refresh, QWidget* window)
    : QObject(window),
      doc_(doc),
      channels_(channels),
      favourites_(favourites),
      status_(status),
      refresh_(std::move(refresh)) {
  // Focus moves also while widgets are being destroyed: the lists are known
  // from here, and the items' state is looked at once the event loop is back.
  QWidget* const favouritesList = favourites_->list();
  // Focus moving to any other widget, such as a menu or a dialog, leaves the flag as it is, so the
  // last list focused stays the one acted on.
  connect(qApp, &QApplication::focusChanged, this, [this, favouritesList](QWidget*, QWidget* now) {
    if (now == channels_) favouritesFocused_ = false;
    if (now == favouritesList) favouritesFocused_ = true;
    QTimer::singleShot(0, this, &TClipboardCommands::UpdateActions);
  });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TClipboardCommands::UpdateActions);
  // The keys act only while their items are enabled, so the items follow
  // the selections (and the group shown, which decides whether a paste
  // into the favourites applies) as they change.
  connect(channels_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TClipboardCommands::UpdateActions);
  QAbstractItemView* const favouriteRows = favourites_->list();
  connect(favouriteRows->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TClipboardCommands::UpdateActions);
  connect(favouriteRows->model(), &QAbstractItemModel::modelReset, this, &TClipboardCommands::UpdateActions);
}

void TClipboardCommands::AddClipboardItems(QMenu* menu) {
  // The standard Cut, Copy and Paste key sequences are attached to the actions. The actions belong
  // to the menu that creates them.
  cut_ = menu->addAction("Cu&t", QKeySequence::Cut, this, &TClipboardCommands::Cut);
  cut_->setObjectName("MenuCut");
  copy_ = menu->addAction("&Copy", QKeySequence::Copy, this, &TClipboardCommands::Copy);
  copy_->setObjectName("MenuCopy");
  paste_ = menu->addAction("&Paste", QKeySequence::Paste, this, &TClipboardCommands::Paste);
  paste_->setObjectName("MenuPaste");
  // The menu is the place to learn what applies; the keys find out on use.
  connect(menu, &QMenu::aboutToShow, this, &TClipboardCommands::UpdateActions);
  UpdateActions();
}

void TClipboardCommands::UpdateActions() {
  // Signals can arrive before AddClipboardItems has made the actions, while the pointers are still
  // null.
  if (!cut_) return;
  cut_->setEnabled(CanCopy());
  copy_->setEnabled(CanCopy());
  paste_->setEnabled(CanPaste());
}

bool TClipboardCommands::FavouritesActive() const { return favouritesFocused_; }

bool TClipboardCommands::CanCopy() const {
  if (FavouritesActive()) return !favourites_->SelectedChannels().empty();
  return !channels_->selectionModel()->selectedRows().isEmpty();
}

// Pasting into the favourites needs a current user-defined group. The channel list accepts any
// clipboard that may hold channels. The full decoding happens only in Paste, which reports a
// clipboard it cannot decode.
bool TClipboardCommands::CanPaste() const {
  if (FavouritesActive() && !(doc_.store.CurrentGroup && settings::IsUserDefinedGroup(*doc_.store.CurrentGroup)))
    return false;
  return guicommon::MimeMayHoldChannels(QGuiApplication::clipboard()->mimeData());
}

namespace {

// Maps each selected model row to the store channel at that row, skipping rows that have no
// channel.
std::vector<settings::TChannelItem*> SelectedStoreChannels(const settings::TSatelliteStore& store,
                                                           const QTreeView& list) {
  std::vector<settings::TChannelItem*> out;
  for (int row : SelectedModelRows(&list))
    if (settings::TChannelItem* channel = store.GetChannel(row)) out.push_back(channel);
  return out;
}

}  // namespace

void TClipboardCommands::Copy() {
  const std::vector<settings::TChannelItem*> channels =
      FavouritesActive() ? favourites_->SelectedChannels() : SelectedStoreChannels(doc_.store, *channels_);
  if (channels.empty()) return;
  std::vector<common::channels::Channel> copied;
  for (const settings::TChannelItem* channel : channels) copied.push_back(settings::ChannelForTransfer(*channel));
  guicommon::CopyChannelsToClipboard(copied);
  // With three channels copied, for example, the status reads "3 channel(s) copied".
  status_->setText(QString("%1 channel(s) copied").arg(copied.size()));
}

// Returns before copying or deleting anything when nothing is selected. With no current group, the
// channels are copied but none are removed and the lists are not refreshed.
void TClipboardCommands::Cut() {
  if (!CanCopy()) return;
  Copy();
  if (FavouritesActive()) {
    const std::vector<settings::TChannelItem*> channels = favourites_->SelectedChannels();
    settings::TGroupItem* group = doc_.store.CurrentGroup;
    if (!group) return;
    // The lambda captures by reference, so it must run inside Perform while `channels` and `group`
    // are still alive.
    doc_.Perform("Cut", [&] { settings::DeleteFavourites(doc_.store, *group, channels); });
  } else {
    const std::vector<settings::TChannelItem*> channels = SelectedStoreChannels(doc_.store, *channels_);
    doc_.Perform("Cut", [&] { doc_.store.DeleteChannels(channels); });
  }
  refresh_();
}

void TClipboardCommands::Paste() {
  const common::channels::Decoded decoded = guicommon::ChannelsFromMime(QGuiApplication::clipboard()->mimeData());
  // A clipboard that cannot be decoded leaves the store untouched and shows the decoder's error.
  if (!decoded.ok()) {
    doc_.prompter.tell(ApplicationTitle, decoded.error, platform::MessageKind::Error);
    return;
  }
  // The group is used only in the favourites list and only when it is user-defined. Otherwise the
  // channels go only into the store.
  settings::TGroupItem* group = FavouritesActive() ? doc_.store.CurrentGroup : nullptr;
  if (group && !settings::IsUserDefinedGroup(*group)) group = nullptr;
  settings::ChannelPaste paste;
  std::optional<std::string> refusal;
  doc_.Perform("Paste", [&] {
    paste = settings::AddTransferredChannels(doc_.store, decoded.channels);
    if (!group) return;
    // Channels the group holds already stay where they are.
    std::vector<settings::TChannelItem*> joining;
    // Skips channels the group already holds and repeats within this paste: pasting A, B, A when A
    // is already a member gives joining = [B].
    for (settings::TChannelItem* channel : paste.channels) {
      const auto& members = group->Channels();
      if (std::find(members.begin(), members.end(), channel) == members.end() &&
          std::find(joining.begin(), joining.end(), channel) == joining.end())
        joining.push_back(channel);
    }
    // The refusal is kept and shown only after the Perform step and the refresh have run.
    refusal = settings::AddChannelsToGroup(*group, joining, std::nullopt).refusal;
  });
  refresh_();
  status_->setText(guicommon::FromLatin1(common::channels::pasteSummary(paste.count)));
  if (refusal) doc_.Tell(*refusal);
}

}  // namespace sattune
