#include "gui_common/popup_menu.h"
#include "settings_editor/favourites_commands.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

#include "gui_common/latin1_text.h"
#include "settings_editor/busy_cursor.h"
#include "settings_editor/channel_dialog.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/group_name_dialog.h"
#include "settings_editor/list_rows.h"
#include "settings_editor/tfform.h"

namespace sattune {

TFavouritesCommands::TFavouritesCommands(TFForm& window) : QObject(&window), w_(window) {
  setObjectName("FavouritesCommands");
  ConnectMenus();
  ConnectDrag();
}

void TFavouritesCommands::ConnectMenus() {
  const std::pair<const char*, void (TFavouritesCommands::*)()> entries[] = {
      {"MenuAddGroup", &TFavouritesCommands::AddGroup},
      {"MenuDeleteGroup", &TFavouritesCommands::DeleteGroup},
      {"MenuEditGroup", &TFavouritesCommands::EditGroup},
      {"MenuAddFavorites", &TFavouritesCommands::AddFavourites},
      {"MenuDeleteFavorites", &TFavouritesCommands::DeleteFavourites},
      {"MenuEditFavorites", &TFavouritesCommands::EditFavourites},
      {"PopupAddFavorites", &TFavouritesCommands::AddFavourites},
  };
  for (const auto& [name, command] : entries) connect(w_.findChild<QAction*>(name), &QAction::triggered, this, command);

  groupsPopup_ = new QMenu(&w_);
  groupsPopup_->setObjectName("PopupGroups");
  w_.AddCommand(groupsPopup_, "PopupAddGroup", "Add Favorite Grop", [this] { AddGroup(); });
  w_.AddCommand(groupsPopup_, "PopupDeleteGroup", "Delete Favorite Group", [this] { DeleteGroup(); });
  w_.AddCommand(groupsPopup_, "PopupEditGroup", "Edit Favorite Group", [this] { EditGroup(); });
  favouritesPopup_ = new QMenu(&w_);
  favouritesPopup_->setObjectName("PopupFavorites");
  w_.AddCommand(favouritesPopup_, "PopupDeleteFavorites", "&Delete Favorite Channels", [this] { DeleteFavourites(); });
  w_.AddCommand(favouritesPopup_, "PopupEditFavorites", "&Edit Favorite Channels", [this] { EditFavourites(); });

  QListWidget* favourites = w_.favourites_->list();
  const std::pair<QAbstractItemView*, QMenu*> popups[] = {{w_.groups_, groupsPopup_}, {favourites, favouritesPopup_}};
  for (const auto& [list, popup] : popups) {
    guicommon::AttachPopup(list, popup);
    list->installEventFilter(this);
  }
  connect(w_.groups_, &QTreeWidget::itemDoubleClicked, this, [this] { EditGroup(); });
  connect(favourites, &QListWidget::itemDoubleClicked, this, [this] { EditFavourites(); });
}

bool TFavouritesCommands::eventFilter(QObject* watched, QEvent* event) {
  // The Delete key deletes in the list it was pressed in, whatever modifiers.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    if (watched == w_.groups_) {
      DeleteGroup();
      return true;
    }
    if (watched == w_.favourites_->list()) {
      DeleteFavourites();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TFavouritesCommands::Tell(const std::string& text) { w_.Tell(text); }

QTreeWidgetItem* TFavouritesCommands::SelectedGroupRow() const {
  const auto rows = w_.groups_->selectedItems();
  return rows.isEmpty() ? nullptr : rows.first();
}

// In list order, which is not the order the rows were selected in.
std::vector<settings::TChannelItem*> TFavouritesCommands::SelectedChannelRows() const {
  std::vector<settings::TChannelItem*> channels;
  for (int i = 0; i < w_.channels_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = w_.channels_->topLevelItem(i);
    if (row->isSelected()) channels.push_back(RowItem<settings::TChannelItem>(row));
  }
  return channels;
}

void TFavouritesCommands::AddGroup() {
  TGroupNameDlg dialog(w_.prompter_, &w_);
  if (w_.runDialog_(dialog) != QDialog::Accepted) return;
  settings::TGroupItem* group = nullptr;
  try {
    group = w_.store_.AddGroup(dialog.Name(), settings::GroupUser);
  } catch (const settings::TSatelliteException& refusal) {
    Tell(refusal.what());
    return;
  }
  QTreeWidgetItem* row = TFForm::GroupRow(group);
  w_.groups_->addTopLevelItem(row);
  w_.groups_->setCurrentItem(row);  // it becomes the current group
  w_.modified_ = true;
}

void TFavouritesCommands::DeleteGroup() {
  QTreeWidgetItem* row = SelectedGroupRow();
  if (!row) return;
  auto* group = RowItem<settings::TGroupItem>(row);
  if (!settings::IsUserDefinedGroup(*group)) {
    Tell("the selected group is not a user defined group");
    return;
  }
  if (w_.prompter_.ask(ApplicationTitle, "the group infomation is delete. OK?", platform::Buttons::OkCancel) !=
      platform::Answer::Ok)
    return;
  if (!w_.store_.DeleteGroupAt(group->Index())) return;
  const int position = w_.groups_->indexOfTopLevelItem(row);
  delete row;
  // The row now at its place, or the last, becomes the current group.
  const int rows = w_.groups_->topLevelItemCount();
  if (rows > 0) w_.groups_->setCurrentItem(w_.groups_->topLevelItem(std::min(position, rows - 1)));
  w_.modified_ = true;
}

void TFavouritesCommands::EditGroup() {
  QTreeWidgetItem* row = SelectedGroupRow();
  if (!row) return;
  auto* group = RowItem<settings::TGroupItem>(row);
  // TV, Radio and satellite groups are named after what they hold.
  if (!settings::IsRenamableGroup(*group)) return;
  TGroupNameDlg dialog(w_.prompter_, &w_);
  dialog.SetName(group->Name);
  if (w_.runDialog_(dialog) != QDialog::Accepted) return;
  try {
    settings::RenameGroup(w_.store_, *group, dialog.Name());
  } catch (const settings::TSatelliteException& refusal) {
    Tell(refusal.what());
    return;
  }
  row->setText(0, guicommon::FromLatin1(group->Name));
  w_.groups_->setCurrentItem(row);
  if (group == w_.store_.CurrentGroup) w_.favourites_->ShowTitle(w_.store_);
  w_.modified_ = true;
}

void TFavouritesCommands::AddFavourites() {
  const std::vector<settings::TChannelItem*> channels = SelectedChannelRows();
  if (channels.empty()) return;
  settings::TGroupItem* group = w_.store_.CurrentGroup;
  if (!group || !settings::IsUserDefinedGroup(*group)) {
    Tell("cannot add in All/TV/Radio Group");
    return;
  }
  // The channels go before the first selected favourite, or to the end.
  const std::vector<int> anchor = w_.favourites_->SelectedRows();
  Finish(settings::AddChannelsToGroup(*group, channels,
                                      anchor.empty() ? std::nullopt : std::optional<int>(anchor.front())),
         w_.favourites_->SelectedChannels());
}

void TFavouritesCommands::Finish(const settings::GroupEdit& edit,
                                 const std::vector<settings::TChannelItem*>& keepSelected) {
  // What was done before a refusal stays, so the document has changed.
  if (edit.changed > 0) {
    w_.favourites_->Refill(w_.store_, keepSelected);
    w_.modified_ = true;
  }
  if (edit.refusal) Tell(*edit.refusal);
}

void TFavouritesCommands::DeleteFavourites() {
  std::vector<settings::TChannelItem*> channels = w_.favourites_->SelectedChannels();
  settings::TGroupItem* group = w_.store_.CurrentGroup;
  if (channels.empty() || !group) return;
  if (w_.prompter_.ask(ApplicationTitle, "The channel is delete. OK?", platform::Buttons::OkCancel) !=
      platform::Answer::Ok)
    return;
  BusyCursor busy;
  std::reverse(channels.begin(), channels.end());  // from the last row to the first
  if (settings::DeleteFavourites(w_.store_, *group, channels)) w_.FillChannelList();
  w_.RefreshFavourites();
  w_.modified_ = true;
}

void TFavouritesCommands::EditFavourites() {
  CancelPendingDrags();
  w_.skipNextDrag_ = true;
  const std::vector<settings::TChannelItem*> selected = w_.favourites_->SelectedChannels();
  if (selected.empty()) return;
  settings::TChannelItem* channel = selected.front();
  const int oldType = channel->ServiceType;
  TChannelDialog dialog(w_.prompter_, &w_);
  dialog.FillFromChannel(w_.store_, *channel);
  if (w_.runDialog_(dialog) != QDialog::Accepted) return;
  dialog.CopyToChannel(*channel);
  w_.ShowChannel(channel);
  w_.FillFavourites();
  // The channel list shows the new name and picture too.
  ShowChannelRow(channel);
  try {
    settings::FollowServiceType(w_.store_, *channel, oldType);
  } catch (const settings::TSatelliteException& refusal) {
    Tell(refusal.what());
  }
  const settings::TGroupItem* current = w_.store_.CurrentGroup;
  if (channel->ServiceType != oldType && current &&
      (current->Kind == settings::GroupTv || current->Kind == settings::GroupRadio))
    w_.RefreshFavourites();
  w_.modified_ = true;
  CancelPendingDrags();
}

void TFavouritesCommands::ShowChannelRow(const settings::TChannelItem* channel) {
  QTreeWidgetItem* row = w_.channels_->topLevelItem(channel->Index());
  if (!row || RowItem<settings::TChannelItem>(row) != channel) return;
  w_.ShowChannelRow(row);
}

}  // namespace sattune
