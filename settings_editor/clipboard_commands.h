// Cut, Copy and Paste of channels in the channel list and the favourites
// list, through the system clipboard in the form both editors read.
#pragma once

#include <QObject>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTreeView;

namespace sattune {

class TFavouritesPanel;
class TSettingsDoc;

class TClipboardCommands : public QObject {
  Q_OBJECT

 public:
  // `refresh` shows the store afresh in every list after a change.
  TClipboardCommands(TSettingsDoc& doc, QTreeView* channels, TFavouritesPanel* favourites, QLabel* status,
                     std::function<void()> refresh, QWidget* window);

  // Cut, Copy and Paste, for whichever menu the window gives them.
  void AddClipboardItems(QMenu* menu);

  bool CanCopy() const;
  bool CanPaste() const;
  void Copy();
  // Copy, then the channels leave the channel list (the store) or the
  // favourites list (the group), as one step and without the question the
  // Delete commands ask.
  void Cut();
  // The clipboard's channels at the end of the store; in the favourites
  // list, also into the current user group.
  void Paste();

 private:
  // The list the commands act on: the favourites list when it was focused
  // last, else the channel list.
  bool FavouritesActive() const;
  void UpdateActions();

  TSettingsDoc& doc_;
  QTreeView* channels_;
  TFavouritesPanel* favourites_;
  QLabel* status_;
  std::function<void()> refresh_;
  bool favouritesFocused_ = false;
  QAction* cut_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* paste_ = nullptr;
};

}  // namespace sattune
