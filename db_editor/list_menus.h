// The context menus of the view's lists. A right click remembers the row
// under the pointer (ContextItem of the list) and offers the list's menu;
// the chosen command goes to the list commands with that row and the
// list's source flag. The channel lists' menu names the network, CAS
// system or favourite group last clicked in its membership items and
// enables only the pair that fits it. The CAS list has no menu.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace dabra {

class CColourListCtrl;
class CDabraView;
class CListCommands;

class CListMenus : public QObject {
  Q_OBJECT

 public:
  CListMenus(CDabraView& view, CListCommands& commands, QObject* parent = nullptr);

  // The menu of a list as it would be shown now; nullptr for the CAS list.
  static std::unique_ptr<QMenu> BuildMenu(const CColourListCtrl& list);

  // A right click at `pos` (viewport coordinates of the list).
  void OnContextMenu(CColourListCtrl& list, const QPoint& pos);

  // How a menu is shown: the chosen action, nullptr when none was chosen.
  // Tests choose without showing anything.
  using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
  void setMenuRunner(MenuRunner runner) { runMenu_ = std::move(runner); }

  // The command number of a menu action (0 for submenus and separators).
  static int CommandOf(const QAction* action);

 private:
  CDabraView& view_;
  CListCommands& commands_;
  MenuRunner runMenu_;
};

}  // namespace dabra
