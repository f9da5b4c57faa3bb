#include "db_editor/undo_history.h"

#include "db_editor/dabra_doc.h"

namespace dabra {

CUndoHistory::CUndoHistory(CDabraDoc& document, QObject* parent) : QObject(parent), document_(document) {}

bool CUndoHistory::Perform(const std::string&, const std::function<void()>& change) {
  change();
  document_.SetModifiedFlag(true);
  return true;
}

}  // namespace dabra
