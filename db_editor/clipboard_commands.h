// Cut, Copy and Paste of channels in the TV and radio lists, through the
// system clipboard in the form both editors read.
#pragma once

#include <QObject>

class QStatusBar;

namespace platform {
class Prompter;
}

namespace dabra {

class CColourListCtrl;
class CDabraView;
class CListCommands;
class CUndoHistory;

class CClipboardCommands : public QObject {
  Q_OBJECT

 public:
  CClipboardCommands(CDabraView& view, CListCommands& listCommands, CUndoHistory& history,
                     platform::Prompter& prompter, QStatusBar& status, QObject* parent = nullptr);

  // The channel list the commands act on: the one last focused, else the
  // one with a selection; none when neither has one.
  CColourListCtrl* ActiveList() const;
  bool CanCopy() const;
  bool CanPaste() const;

  void Copy();
  // Copy, then the list's delete, as one step.
  void Cut();
  // The clipboard's channels after the active list's current row (at the end
  // without one). A clipboard that cannot be read is refused with a message.
  void Paste();

 signals:
  // What the commands can do may have changed (selection, focus, clipboard).
  void stateChanged();

 private:
  CDabraView& view_;
  CListCommands& listCommands_;
  CUndoHistory& history_;
  platform::Prompter& prompter_;
  QStatusBar& status_;
  CColourListCtrl* focused_ = nullptr;
};

}  // namespace dabra
