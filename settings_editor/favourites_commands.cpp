/*
 * Carries out the window's favourite-group commands and keeps the group and favourites lists in
 * step with the store afterwards. The constructor builds two pop-up menus and attaches them to the
 * group list and the favourites list. It also filters those lists' key presses, so Delete runs the
 * matching delete command, and routes double-clicks to the edit commands. Each store change runs
 * inside doc_.Perform under a caption, and the lists are then refreshed, reset or refilled and a
 * row reselected. Refusals arrive either as a thrown TSatelliteException (add and rename) or in a
 * GroupEdit's refusal, and are shown through doc_.Tell.
 */
#include "settings_editor/favourites_commands.h"

#include <QAction>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QTreeView>

#include "gui_common/popup_menu.h"
#include "settings_editor/busy_cursor.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/group_name_dialog.h"
#include "settings_editor/menu_command.h"
#include "settings_editor/settings_doc.h"
#include "settings_editor/store_list_model.h"

namespace sattune {

TFavouritesCommands::TFavouritesCommands(TSettingsDoc& doc, const TFavouritesLists& lists, QWidget* window)
    : QObject(window), doc_(doc), lists_(lists) {
  setObjectName("FavouritesCommands");
  // Both need lists_, which the initialiser list has already copied; the drag hooks are set on the
  // channel and favourites lists.
  ConnectMenus(window);
  ConnectDrag();
}

void TFavouritesCommands::ConnectMenus(QWidget* window) {
  groupsPopup_ = new QMenu(window);
  groupsPopup_->setObjectName("PopupGroups");
  AddCommand(groupsPopup_, "PopupAddGroup", "Add Favorite Grop", [this] { AddGroup(); });
  AddCommand(groupsPopup_, "PopupDeleteGroup", "Delete Favorite Group", [this] { DeleteGroup(); });
  AddCommand(groupsPopup_, "PopupEditGroup", "Edit Favorite Group", [this] { EditGroup(); });
  favouritesPopup_ = new QMenu(window);
  favouritesPopup_->setObjectName("PopupFavorites");
  AddCommand(favouritesPopup_, "PopupDeleteFavorites", "&Delete Favorite Channels", [this] { DeleteFavourites(); });
  AddCommand(favouritesPopup_, "PopupEditFavorites", "&Edit Favorite Channels", [this] { EditFavourites(); });

  // The panel is a group box; its inner list view is what takes the menu, the Delete key and
  // double-clicks.
  QListView* favourites = lists_.favourites->list();
  const std::pair<QAbstractItemView*, QMenu*> popups[] = {{lists_.groups, groupsPopup_},
                                                          {favourites, favouritesPopup_}};
  for (const auto& [list, popup] : popups) {
    guicommon::AttachPopup(list, popup);
    // The filter sees each key press of the two lists before the lists do, which is how Delete
    // reaches the commands below.
    list->installEventFilter(this);
  }
  connect(lists_.groups, &QAbstractItemView::doubleClicked, this, [this] { EditGroup(); });
  connect(favourites, &QAbstractItemView::doubleClicked, this, [this] { EditFavourites(); });
}

bool TFavouritesCommands::eventFilter(QObject* watched, QEvent* event) {
  // The Delete key deletes in the list it was pressed in, whatever modifiers.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    if (watched == lists_.groups) {
      DeleteGroup();
      // Returning true consumes the key, so the list's own key handling never sees it.
      return true;
    }
    if (watched == lists_.favourites->list()) {
      DeleteFavourites();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

TStoreListModel* TFavouritesCommands::GroupRows() const {
  // The static_cast does not check the model's type: the group list must hold a TStoreListModel
  // with no proxy in between.
  return static_cast<TStoreListModel*>(lists_.groups->model());
}

int TFavouritesCommands::SelectedGroupRow() const {
  const QModelIndexList rows = lists_.groups->selectionModel()->selectedRows();
  // With several rows selected, the first one in selectedRows order is taken.
  return rows.isEmpty() ? -1 : rows.first().row();
}

// In list order, which is not the order the rows were selected in.
std::vector<settings::TChannelItem*> TFavouritesCommands::SelectedChannelRows() const {
  std::vector<settings::TChannelItem*> channels;
  // Rows that GetChannel does not resolve are skipped, so the result may be shorter than the
  // selection.
  for (const int row : SelectedModelRows(lists_.channels))
    if (settings::TChannelItem* channel = doc_.store.GetChannel(row)) channels.push_back(channel);
  return channels;
}

void TFavouritesCommands::AddGroup() {
  TGroupNameDlg dialog(doc_.prompter, lists_.groups->window());
  if (doc_.runDialog(dialog) != QDialog::Accepted) return;
  settings::TGroupItem* group = nullptr;
  try {
    // The new group is taken out of the lambda; when AddGroup throws, the catch returns before
    // group is used.
    doc_.Perform("Add Favorite Group", [&] { group = doc_.store.AddGroup(dialog.Name(), settings::GroupUser); });
  } catch (const settings::TSatelliteException& refusal) {
    doc_.Tell(refusal.what());
    return;
  }
  GroupRows()->Refresh();
  // The new row comes from the group's own Index, not from whatever row was selected before.
  SelectRow(lists_.groups, group->Index());  // it becomes the current group
}

void TFavouritesCommands::DeleteGroup() {
  const int position = SelectedGroupRow();
  const settings::TGroupItem* group = doc_.store.GetGroup(position);
  if (!group) return;
  if (!settings::IsUserDefinedGroup(*group)) {
    doc_.Tell("the selected group is not a user defined group");
    return;
  }
  // The question comes before Perform, so Cancel leaves the store untouched.
  if (doc_.prompter.ask(ApplicationTitle, "the group infomation is delete. OK?", platform::Buttons::OkCancel) !=
      platform::Answer::Ok)
    return;
  bool deleted = false;
  doc_.Perform("Delete Favorite Group", [&] { deleted = doc_.store.DeleteGroupAt(position); });
  if (!deleted) return;
  // Reset rather than Refresh: the rows after position each move up by one.
  GroupRows()->Reset();
  // The row now at its place, or the last, becomes the current group.
  SelectRowAtOrLast(lists_.groups, position);
}

void TFavouritesCommands::EditGroup() {
  const int position = SelectedGroupRow();
  settings::TGroupItem* group = doc_.store.GetGroup(position);
  if (!group) return;
  // TV, Radio and satellite groups are named after what they hold.
  if (!settings::IsRenamableGroup(*group)) return;
  TGroupNameDlg dialog(doc_.prompter, lists_.groups->window());
  dialog.SetName(group->Name);
  if (doc_.runDialog(dialog) != QDialog::Accepted) return;
  try {
    doc_.Perform("Edit Favorite Group", [&] { settings::RenameGroup(doc_.store, *group, dialog.Name()); });
  } catch (const settings::TSatelliteException& refusal) {
    doc_.Tell(refusal.what());
    return;
  }
  // Only the renamed row is redrawn; the panel's title also carries the group's name, so it is
  // rewritten when this is the current group.
  GroupRows()->RowChanged(position);
  if (group == doc_.store.CurrentGroup) lists_.favourites->ShowTitle(doc_.store);
}

void TFavouritesCommands::AddFavourites() {
  const std::vector<settings::TChannelItem*> channels = SelectedChannelRows();
  if (channels.empty()) return;
  settings::TGroupItem* group = doc_.store.CurrentGroup;
  // Additions go only into user-defined groups; the All, TV and Radio groups refuse them here,
  // before anything changes.
  if (!group || !settings::IsUserDefinedGroup(*group)) {
    doc_.Tell("cannot add in All/TV/Radio Group");
    return;
  }
  // The channels go before the first selected favourite, or to the end.
  const std::vector<int> anchor = lists_.favourites->SelectedRows();
  // The anchor stays selected: taken before the add moves the rows.
  const std::vector<settings::TChannelItem*> keepSelected = lists_.favourites->SelectedChannels();
  settings::GroupEdit edit;
  doc_.Perform("Add Favorite Channels", [&] {
    // SelectedRows is sorted, so with favourites 5 and 2 selected the anchor is row 2 and the
    // channels go in before it.
    edit = settings::AddChannelsToGroup(*group, channels,
                                        anchor.empty() ? std::nullopt : std::optional<int>(anchor.front()));
  });
  Finish(edit, keepSelected);
}

void TFavouritesCommands::Finish(const settings::GroupEdit& edit,
                                 const std::vector<settings::TChannelItem*>& keepSelected) {
  // What was done before a refusal stays: the list shows it.
  if (edit.changed > 0) lists_.favourites->Refill(doc_.store, keepSelected);
  // The refusal is shown after the refill, so the list already shows the part of the edit that was
  // done.
  if (edit.refusal) doc_.Tell(*edit.refusal);
}

void TFavouritesCommands::DeleteFavourites() {
  std::vector<settings::TChannelItem*> channels = lists_.favourites->SelectedChannels();
  settings::TGroupItem* group = doc_.store.CurrentGroup;
  // Checked before the question, so nothing is asked when there is nothing to delete.
  if (channels.empty() || !group) return;
  if (doc_.prompter.ask(ApplicationTitle, "The channel is delete. OK?", platform::Buttons::OkCancel) !=
      platform::Answer::Ok)
    return;
  // The busy cursor lasts until this method returns, covering the delete.
  BusyCursor busy;
  std::reverse(channels.begin(), channels.end());  // from the last row to the first
  bool channelsDeleted = false;
  doc_.Perform("Delete Favorite Channels",
               [&] { channelsDeleted = settings::DeleteFavourites(doc_.store, *group, channels); });
  // The window, not this class, redraws the lists; the flag tells it whether the channel list
  // changed too.
  emit favouritesDeleted(channelsDeleted);
}

void TFavouritesCommands::EditFavourites() {
  const std::vector<settings::TChannelItem*> selected = lists_.favourites->SelectedChannels();
  // SelectedChannels is in list order, so the topmost selected favourite is the one edited.
  emit editRequested(selected.empty() ? nullptr : selected.front());
}

}  // namespace sattune
