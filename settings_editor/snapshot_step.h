// One undo step of the settings editor: the store's snapshot before and
// after a command. Only the bytes between the two snapshots' common start
// and common end are kept; the document has them compressed once the step
// is no longer next to be undone or redone, so that a hundred steps on a
// full store stay small while the next undo need not wait for inflating.
// The whole snapshot is put together again from the document's current one.
#pragma once

#include <QByteArray>
#include <QUndoCommand>
#include <cstdint>
#include <vector>

namespace sattune {

class TSettingsDoc;

class TSnapshotStep : public QUndoCommand {
 public:
  TSnapshotStep(TSettingsDoc& doc, const QString& name, const std::vector<uint8_t>& before,
                const std::vector<uint8_t>& after);

  // The first redo comes with the push, after the command already ran.
  void redo() override;
  void undo() override;

  size_t HeldBytes() const { return size_t(before_.size() + after_.size()); }
  // How the middles are held; neither changes what the step does.
  bool Packed() const { return packed_; }
  void Pack() const;
  void Unpack() const;

 private:
  // `current` (whose middle is `fromLength` bytes) with its middle replaced
  // by `to`.
  std::vector<uint8_t> Splice(const std::vector<uint8_t>& current, size_t fromLength, const QByteArray& to) const;

  TSettingsDoc& doc_;
  bool pushed_ = false;
  size_t prefix_ = 0, suffix_ = 0;
  size_t beforeLength_ = 0, afterLength_ = 0;
  // The middles, each behind a byte that says whether it is compressed
  // (small ones never are).
  mutable QByteArray before_, after_;
  mutable bool packed_ = false;
};

}  // namespace sattune
