/*
 * Builds the right-click menu of each list in the view and carries out the chosen entry. The
 * constructor sends each list's context-menu request to OnContextMenu. That method gets a fresh
 * menu from BuildMenu for the list's kind and shows it through runMenu_. It then records the
 * clicked row in ContextItem. The chosen action's command number is handed on with that row and
 * the list's IsTvList flag, except rename, which is handled here. Command numbers travel as an
 * action property written by AddItem and read back by CommandOf.
 */
#include "db_editor/list_menus.h"

#include <QAction>
#include <QMenu>

#include "db_editor/colour_list_ctrl.h"
#include "db_editor/dabra_view.h"
#include "db_editor/list_command_ids.h"
#include "db_editor/list_commands.h"
#include "db_editor/pictures.h"

namespace dabra {

namespace {

// Name of the dynamic property holding each action's command number; AddItem writes it and
// CommandOf reads it.
constexpr const char* kCommandIdProperty = "commandId";

constexpr int kPictureSkip = 1;
constexpr int kPictureLock = 2;
constexpr int kPictureScramble = 4;

// Adds one entry carrying its command number and names it after that number, so id 7 gives the
// object name "Command7".
QAction* AddItem(QMenu& menu, int id, const QString& text) {
  QAction* action = menu.addAction(text);
  action->setProperty(kCommandIdProperty, id);
  action->setObjectName(QString("Command%1").arg(id));
  return action;
}

// Adds a submenu with a picture icon and two entries. The submenu's own action carries no command
// property, so CommandOf gives it 0.
QMenu* AddPopup(QMenu& menu, const char* text, int picture, int firstId, const char* first, int secondId,
                const char* second) {
  QMenu* popup = menu.addMenu(QIcon(DrawChannelPicture(picture)), text);
  popup->setObjectName(QString("Popup%1").arg(text));
  AddItem(*popup, firstId, first);
  AddItem(*popup, secondId, second);
  return popup;
}

void BuildSatelliteMenu(QMenu& menu) {
  AddItem(menu, cmd::ID_EDIT_SATELLITE, "Edit Satellite");
  AddItem(menu, cmd::ID_ADD_SATELLITE, "Add Satellite");
  AddItem(menu, cmd::ID_DELETE_SATELLITE, "Delete Satellite");
  AddItem(menu, cmd::ID_DELETE_SAT_CHANNELS, "Delete All Satellite Channels");
  AddItem(menu, cmd::ID_ADD_TP_TO_SATELLITE, "Add Transponder");
}

void BuildTransponderMenu(QMenu& menu) {
  AddItem(menu, cmd::ID_EDIT_TP, "Edit Transponder");
  AddItem(menu, cmd::ID_ADD_TP_LIKE, "Add Transponder");
  AddItem(menu, cmd::ID_DELETE_TP, "Delete Transponder");
  AddItem(menu, cmd::ID_ADD_CHANNEL_TO_TP, "Add Channel");
  AddItem(menu, cmd::ID_DELETE_TP_CHANNELS, "Delete All Transponder Channels");
  AddItem(menu, cmd::ID_SET_DEFAULT_TP, "Set To Default Transponder");
}

// The membership pair that fits the item last clicked is named after it
// and is the only one enabled.
void AddMembershipItems(QMenu& menu, const CColourListCtrl& list) {
  // Only an IsTvList value of exactly 1 counts as the TV list; it decides which favourite filter
  // kind fits.
  const bool tv = list.IsTvList == 1;
  const bool network = list.filterKind == FilterKind::Network;
  const bool cas = list.filterKind == FilterKind::Cas;
  // A favourite filter fits only on its own side: the TV favourite filter in the TV list, the
  // radio one in any other list.
  const bool favourite =
      (list.filterKind == FilterKind::TvFavourite && tv) || (list.filterKind == FilterKind::RadioFavourite && !tv);
  const struct {
    int id;
    const char* text;
    bool fits;
  } items[] = {
      {cmd::ID_ADD_TO_NETWORK, "Add to Network", network},
      {cmd::ID_DELETE_FROM_NETWORK, "Delete from Network", network},
      {cmd::ID_ADD_TO_CAS, "Add to CAS", cas},
      {cmd::ID_DELETE_FROM_CAS, "Delete from CAS", cas},
      {cmd::ID_ADD_TO_FAV, "Add to Favorate", favourite},
      {cmd::ID_DELETE_FROM_FAV, "Delete from Favorate", favourite},
  };
  for (const auto& item : items) {
    // FilterSuffix is appended only to fitting entries. With the network filter active, "Add to
    // Network" gets the suffix while "Add to CAS" stays plain and disabled.
    QAction* action = AddItem(menu, item.id, QString(item.text) + (item.fits ? list.FilterSuffix : QString()));
    action->setEnabled(item.fits);
  }
}

void BuildChannelMenu(QMenu& menu, const CColourListCtrl& list) {
  // The lists' own keys for two of them are shown beside them.
  AddItem(menu, cmd::ID_EDIT_CHANNEL, "Edit Channel")->setShortcut(QKeySequence(Qt::Key_F2));
  AddItem(menu, cmd::ID_ADD_CHANNEL_LIKE, "Add Channel");
  AddItem(menu, cmd::ID_DELETE_CHANNELS, "Delete Channel")->setShortcut(QKeySequence(Qt::Key_Delete));
  // In each pair the first entry clears the flag and the second sets it.
  AddPopup(menu, "Lock", kPictureLock, cmd::ID_UNLOCK, "Unlock", cmd::ID_LOCK, "Lock");
  AddPopup(menu, "Skip", kPictureSkip, cmd::ID_SHOW, "Show", cmd::ID_SKIP, "Skip");
  AddPopup(menu, "Scramble", kPictureScramble, cmd::ID_FREE, "Free Channel", cmd::ID_PAY, "Pay Channel");
  menu.addSeparator();
  AddMembershipItems(menu, list);
  AddItem(menu, cmd::ID_FIND_CHANNEL, "Find Channel");
}

void BuildNetworkMenu(QMenu& menu) {
  AddItem(menu, cmd::ID_ADD_NETWORK, "Add Network");
  QAction* rename = AddItem(menu, cmd::ID_RENAME_NETWORK, "Rename Network...");
  rename->setShortcut(QKeySequence(Qt::Key_F2));
}

void BuildFavouriteMenu(QMenu& menu) {
  QAction* rename = AddItem(menu, cmd::ID_RENAME_FAVOURITE, "Rename Favorate...");
  rename->setShortcut(QKeySequence(Qt::Key_F2));
  // Listed, but disabled every time the menu is built, so it cannot be chosen.
  AddItem(menu, cmd::ID_MOVE_FAVOURITE, "Move Favorate")->setEnabled(false);
}

}  // namespace

CListMenus::CListMenus(CDabraView& view, CListCommands& commands, QObject* parent)
    : QObject(parent), view_(view), commands_(commands) {
  // By default the menu is shown modally at the point and exec's result is returned; setMenuRunner
  // replaces this.
  runMenu_ = [](QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); };
  // The CAS list is not hooked up here, in line with BuildMenu returning nullptr for it.
  for (ListKind kind : {ListKind::Satellites, ListKind::Transponders, ListKind::Tv, ListKind::Radio, ListKind::Networks,
                        ListKind::TvFavourites, ListKind::RadioFavourites}) {
    CColourListCtrl* list = &view_.List(kind);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& pos) { OnContextMenu(*list, pos); });
  }
}

// A null action means nothing was chosen. An action without the property also gives 0, since an
// invalid QVariant converts to 0.
int CListMenus::CommandOf(const QAction* action) { return action ? action->property(kCommandIdProperty).toInt() : 0; }

std::unique_ptr<QMenu> CListMenus::BuildMenu(const CColourListCtrl& list) {
  auto menu = std::make_unique<QMenu>();
  switch (list.Model().kind()) {
    case ListKind::Satellites:
      BuildSatelliteMenu(*menu);
      break;
    case ListKind::Transponders:
      BuildTransponderMenu(*menu);
      break;
    case ListKind::Tv:
    case ListKind::Radio:
      BuildChannelMenu(*menu, list);
      break;
    case ListKind::Networks:
      BuildNetworkMenu(*menu);
      break;
    case ListKind::TvFavourites:
    case ListKind::RadioFavourites:
      BuildFavouriteMenu(*menu);
      break;
    case ListKind::Cas:
      // No menu for the CAS list; OnContextMenu then shows nothing.
      return nullptr;
  }
  menu->setObjectName(QString("ContextMenu%1").arg(list.objectName()));
  return menu;
}

// The row is taken when the menu has closed, so the command refers to the
// row under the pointer at the right click.
void CListMenus::OnContextMenu(CColourListCtrl& list, const QPoint& pos) {
  std::unique_ptr<QMenu> menu = BuildMenu(list);
  if (!menu) return;
  // The click point arrives in viewport coordinates and is mapped to screen coordinates to place
  // the menu.
  QAction* chosen = runMenu_(*menu, list.viewport()->mapToGlobal(pos));
  list.ContextItem = list.RowAt(pos);
  const int command = CommandOf(chosen);
  // Closing the menu without a choice ends here.
  if (command == 0) return;
  if (command == cmd::ID_RENAME_NETWORK || command == cmd::ID_RENAME_FAVOURITE) {
    // Rename starts in-place editing of the clicked row instead of going to the list commands. A
    // negative ContextItem edits nothing.
    if (list.ContextItem >= 0) list.edit(list.ViewIndex(list.ContextItem));
    return;
  }
  commands_.OnListCommand(command, list.ContextItem, list.IsTvList);
}

}  // namespace dabra
