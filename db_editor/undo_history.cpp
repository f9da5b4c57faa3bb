#include "db_editor/undo_history.h"

#include <QUndoCommand>
#include <utility>

#include "db_editor/dabra_doc.h"
#include "db_engine/engine_snapshot.h"

namespace dabra {

// One step: the bytes of the engine's state that the change altered, held
// for the other side (before the change while done, after it while undone).
class CUndoHistory::Step : public QUndoCommand {
 public:
  Step(CUndoHistory& history, const QString& name, vrx::SnapshotDelta delta)
      : QUndoCommand(name), history_(history), delta_(std::move(delta)) {}

  void undo() override { SwapState(); }
  void redo() override {
    // The push runs redo once; the change itself has been made already.
    if (pushed_) {
      pushed_ = false;
      return;
    }
    SwapState();
  }

  size_t MemoryBytes() const { return sizeof(*this) + delta_.memoryBytes(); }

 private:
  void SwapState() {
    vrx::EngineSnapshot snapshot = vrx::takeSnapshot();
    delta_.swapWith(snapshot);
    vrx::restoreSnapshot(snapshot);
    emit history_.restored();
  }

  CUndoHistory& history_;
  vrx::SnapshotDelta delta_;
  bool pushed_ = true;
};

CUndoHistory::CUndoHistory(CDabraDoc& document, QObject* parent) : QObject(parent), document_(document) {
  stack_.setObjectName("UndoStack");
  connect(&stack_, &QUndoStack::indexChanged, this, [this] { FollowCleanState(); });
  connect(&stack_, &QUndoStack::cleanChanged, this, [this] { FollowCleanState(); });
  for (auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
    connect(&stack_, signal, this, &CUndoHistory::stateChanged);
  connect(&stack_, &QUndoStack::undoTextChanged, this, &CUndoHistory::stateChanged);
  connect(&stack_, &QUndoStack::redoTextChanged, this, &CUndoHistory::stateChanged);
}

// The stack's clearing on destruction would reach a frame and a document
// that are going too.
CUndoHistory::~CUndoHistory() { QObject::disconnect(&stack_, nullptr, nullptr, nullptr); }

bool CUndoHistory::Perform(const std::string& name, const std::function<void()>& change) {
  // A command made of others (Cut: a copy and a delete) is one step.
  if (performing_) {
    change();
    return true;
  }
  const vrx::EngineSnapshot before = vrx::takeSnapshot();
  const bool wasModified = document_.IsModified();
  performing_ = true;
  try {
    change();
  } catch (...) {
    performing_ = false;
    throw;
  }
  performing_ = false;
  vrx::SnapshotDelta delta = vrx::SnapshotDelta::between(before, vrx::takeSnapshot());
  if (delta.empty()) {
    // Whatever the change marked, the document is as it was.
    document_.SetModifiedFlag(wasModified);
    return false;
  }
  // Names are the program's own texts.
  stack_.push(new Step(*this, QString::fromStdString(name), std::move(delta)));
  return true;
}

void CUndoHistory::Undo() { stack_.undo(); }

void CUndoHistory::Redo() { stack_.redo(); }

void CUndoHistory::Clear(bool matchesFile) {
  stack_.clear();
  // An empty stack keeps the clean state it had: it is set either way.
  if (matchesFile)
    stack_.setClean();
  else
    stack_.resetClean();
  FollowCleanState();
}

void CUndoHistory::MarkSaved() {
  stack_.setClean();
  FollowCleanState();
}

void CUndoHistory::ForgetSavedState() {
  stack_.resetClean();
  FollowCleanState();
}

void CUndoHistory::FollowCleanState() { document_.SetModifiedFlag(!stack_.isClean()); }

QString CUndoHistory::UndoMenuText() const {
  return stack_.canUndo() ? "&Undo " + stack_.undoText() + "\tCtrl+Z" : QString("&Undo\tCtrl+Z");
}

QString CUndoHistory::RedoMenuText() const {
  return stack_.canRedo() ? "&Redo " + stack_.redoText() + "\tCtrl+Y" : QString("&Redo\tCtrl+Y");
}

size_t CUndoHistory::MemoryBytes() const {
  size_t bytes = 0;
  for (int i = 0; i < stack_.count(); ++i) bytes += static_cast<const Step*>(stack_.command(i))->MemoryBytes();
  return bytes;
}

}  // namespace dabra
