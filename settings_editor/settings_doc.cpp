#include "settings_editor/settings_doc.h"

#include "gui_common/latin1_text.h"
#include "settings_editor/snapshot_step.h"
#include "settings_store/store_snapshot.h"

namespace sattune {

namespace {

constexpr int TidyAfterMs = 300;

}  // namespace

TSettingsDoc::TSettingsDoc(platform::Prompter& prompter, guicommon::DialogRunner runDialog)
    : prompter(prompter), runDialog(std::move(runDialog)) {
  store.SetMessageReporter([this](const std::string& text) { Tell(text); });
  tidyTimer_.setSingleShot(true);
  tidyTimer_.setInterval(TidyAfterMs);
  QObject::connect(&tidyTimer_, &QTimer::timeout, [this] { TidySteps(); });
  // Only the tidying unpacks steps: undoing many without a pause reads the
  // compressed ones as they are.
  QObject::connect(&undoStack_, &QUndoStack::indexChanged, [this] { tidyTimer_.start(); });
}

void TSettingsDoc::Tell(const std::string& storeText) const {
  prompter.tell(ApplicationTitle, guicommon::FromLatin1(storeText).toStdString(), platform::MessageKind::Information);
}

bool TSettingsDoc::Perform(const std::string& name, const std::function<void()>& change) {
  if (performing_) {
    change();
    return true;
  }
  std::vector<uint8_t> before = settings::TakeSnapshot(store);
  performing_ = true;
  // Whatever the change did before a refusal stays in the store, so it is a
  // step like any other.
  const auto record = [&] {
    performing_ = false;
    std::vector<uint8_t> after = settings::TakeSnapshot(store);
    if (after == before) return false;
    auto* step = new TSnapshotStep(*this, QString::fromStdString(name), before, after);
    current_ = std::move(after);
    currentKnown_ = true;
    undoStack_.push(step);
    // The step before is no longer next: compress it while the command's
    // own work is still being shown.
    TidySteps();
    return true;
  };
  try {
    change();
  } catch (...) {
    record();
    throw;
  }
  return record();
}

void TSettingsDoc::TidySteps() {
  tidyTimer_.stop();
  const int next = undoStack_.index();
  for (int i = 0; i < undoStack_.count(); ++i) {
    const auto* step = static_cast<const TSnapshotStep*>(undoStack_.command(i));
    if (i == next - 1 || i == next)
      step->Unpack();
    else
      step->Pack();
  }
}

void TSettingsDoc::ForgetHistory() {
  undoStack_.clear();
  currentKnown_ = false;
  current_ = {};
}

size_t TSettingsDoc::HistoryBytes() const {
  size_t bytes = 0;
  for (int i = 0; i < undoStack_.count(); ++i)
    bytes += static_cast<const TSnapshotStep*>(undoStack_.command(i))->HeldBytes();
  return bytes;
}

const std::vector<uint8_t>& TSettingsDoc::Current() {
  if (!currentKnown_) {
    current_ = settings::TakeSnapshot(store);
    currentKnown_ = true;
  }
  return current_;
}

void TSettingsDoc::Restore(std::vector<uint8_t> snapshot) {
  if (beforeRestore) beforeRestore();
  const int currentGroup = store.CurrentGroup ? store.CurrentGroup->Index() : -1;
  // A snapshot the store took itself is always whole; should one not be,
  // the next step starts from what the store holds.
  currentKnown_ = settings::RestoreSnapshot(store, snapshot);
  if (currentKnown_) current_ = std::move(snapshot);
  store.CurrentGroup = store.GetGroup(currentGroup);
  if (afterRestore) afterRestore();
}

}  // namespace sattune
