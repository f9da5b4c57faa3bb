// The database editor's undo history. A stand-in until the real history
// lands: it runs each change and marks the document modified.
#pragma once

#include <QObject>
#include <QUndoStack>
#include <functional>
#include <string>

namespace dabra {

class CDabraDoc;

class CUndoHistory : public QObject {
  Q_OBJECT

 public:
  CUndoHistory(CDabraDoc& document, QObject* parent = nullptr);

  // Runs `change` as one step named `name`; true when it was run.
  bool Perform(const std::string& name, const std::function<void()>& change);

  QUndoStack& stack() { return stack_; }

 private:
  CDabraDoc& document_;
  QUndoStack stack_;
};

}  // namespace dabra
