// Undo and redo of the database editor. Every command that changes the
// document runs its change through Perform, which keeps what the engine
// needs to go back exactly: the bytes in which the engine's state before and
// after differ. The modified mark follows the stack's clean state.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstddef>
#include <functional>
#include <string>

namespace dabra {

class CDabraDoc;

class CUndoHistory : public QObject {
  Q_OBJECT

 public:
  explicit CUndoHistory(CDabraDoc& document, QObject* parent = nullptr);
  ~CUndoHistory() override;

  // Runs `change` as one undo step named `name` (Edit shows "&Undo <name>").
  // True when the database changed and a step was pushed; a change that
  // left the engine as it was (a cancelled dialog, a refused name) is no
  // step and leaves the modified mark alone. A Perform within a change is
  // part of its step.
  bool Perform(const std::string& name, const std::function<void()>& change);

  void Undo();
  void Redo();
  bool CanUndo() const { return stack_.canUndo(); }
  bool CanRedo() const { return stack_.canRedo(); }

  // New, Open or a reload: nothing before the document can be gone back
  // to. `matchesFile` false for a document that differs from any file from
  // the start (the program's own first database, a file altered on opening):
  // no undo then reaches an unmodified state.
  void Clear(bool matchesFile = true);
  // After a save: the current step is the one the file holds.
  void MarkSaved();
  // The file was replaced by other bytes (an image read from the receiver
  // into it): no step is the one the file holds any more.
  void ForgetSavedState();
  CDabraDoc& document() const { return document_; }

  // The Edit menu's texts: "&Undo <name>\tCtrl+Z", "&Undo\tCtrl+Z" when
  // there is nothing to undo; Redo alike with Ctrl+Y.
  QString UndoMenuText() const;
  QString RedoMenuText() const;

  // Heap bytes the steps keep (the benchmark's memory figure).
  size_t MemoryBytes() const;

  QUndoStack& stack() { return stack_; }

 signals:
  // An undo or redo put the engine back: the lists are out of date.
  void restored();
  // The Edit menu's texts or states may have changed.
  void stateChanged();

 private:
  class Step;
  void FollowCleanState();

  CDabraDoc& document_;
  QUndoStack stack_;
  // A Perform runs: one inside its change is part of its step.
  bool performing_ = false;
};

}  // namespace dabra
