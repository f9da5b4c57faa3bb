// The settings editor's document as its commands see it: the store, the
// file it belongs to, its undo history (whose clean state is the modified
// mark), and how the commands ask the user and run their dialogs.
#pragma once

#include <QTimer>
#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui_common/dialog_runner.h"
#include "platform/prompter.h"
#include "settings_store/satellite_store.h"

namespace sattune {

inline constexpr const char* ApplicationTitle = "Sattune";

class TSettingsDoc {
 public:
  // The store's messages (refusals while reading a file) go to the prompter.
  TSettingsDoc(platform::Prompter& prompter, guicommon::DialogRunner runDialog);
  TSettingsDoc(const TSettingsDoc&) = delete;
  TSettingsDoc& operator=(const TSettingsDoc&) = delete;

  platform::Prompter& prompter;
  settings::TSatelliteStore store;
  std::string fileName;
  // How the commands run their modal dialogs.
  guicommon::DialogRunner runDialog;

  // A text of the store or of a command, which may hold names (Latin-1), in
  // a plain box.
  void Tell(const std::string& storeText) const;

  // Runs `change` on the store as one undo step named `name` ("&Undo
  // <name>"). True when the store changed: only then is there a step. A
  // change that throws keeps as a step what it did before throwing, then
  // the exception goes on. A Perform within a change is part of its step.
  bool Perform(const std::string& name, const std::function<void()>& change);
  QUndoStack& undoStack() { return undoStack_; }
  const QUndoStack& undoStack() const { return undoStack_; }
  // The store differs from what was last read or written.
  bool modified() const { return !undoStack_.isClean(); }
  // The store as it stands was written to the document's file.
  void MarkSaved() { undoStack_.setClean(); }
  // The store was replaced by another document (New, Open): nothing of the
  // old one can be undone, and the new one is unmodified.
  void ForgetHistory();
  // What the steps hold, in bytes (the store's own snapshot aside).
  size_t HistoryBytes() const;
  // Keeps the steps next to be undone and redone uncompressed and the
  // others compressed; done after each new step and once undoing pauses.
  void TidySteps();

  // Undo and redo replace every item of the store: the window lets go of
  // the items it holds before (by position), and shows the store after.
  std::function<void()> beforeRestore;
  std::function<void()> afterRestore;

 private:
  friend class TSnapshotStep;
  // The snapshot of the store as it stands, taken when first needed.
  const std::vector<uint8_t>& Current();
  void Restore(std::vector<uint8_t> snapshot);

  // Tidies the steps once undoing and redoing pause, not while the user
  // waits for the lists. Before the stack: clearing it on the way out
  // still starts the timer.
  QTimer tidyTimer_;
  QUndoStack undoStack_;
  std::vector<uint8_t> current_;
  bool currentKnown_ = false;
  bool performing_ = false;
};

}  // namespace sattune
