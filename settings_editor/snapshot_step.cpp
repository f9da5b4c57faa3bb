#include "settings_editor/snapshot_step.h"

#include <algorithm>

#include "settings_editor/settings_doc.h"

namespace sattune {

namespace {

// Below this a middle is kept as it is: compressing would gain little.
constexpr size_t kCompressFrom = 512;

// The bytes with a flag in front: 1 compressed, 0 plain.
QByteArray Pack(const uint8_t* data, size_t size) {
  QByteArray packed;
  if (size < kCompressFrom) {
    packed = QByteArray(1, '\0') + QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
  } else {
    // The fastest level: a step is taken while the user waits for the command.
    packed = QByteArray(1, '\1') + qCompress(data, qsizetype(size), 1);
  }
  // A step is kept for long: no room to grow.
  packed.squeeze();
  return packed;
}

QByteArray Unpack(const QByteArray& packed) {
  const QByteArray body = packed.mid(1);
  return packed.at(0) == '\1' ? qUncompress(body) : body;
}

}  // namespace

TSnapshotStep::TSnapshotStep(TSettingsDoc& doc, const QString& name, const std::vector<uint8_t>& before,
                             const std::vector<uint8_t>& after)
    : QUndoCommand(name), doc_(doc) {
  const size_t shorter = std::min(before.size(), after.size());
  while (prefix_ < shorter && before[prefix_] == after[prefix_]) ++prefix_;
  while (suffix_ < shorter - prefix_ && before[before.size() - 1 - suffix_] == after[after.size() - 1 - suffix_])
    ++suffix_;
  beforeLength_ = before.size() - prefix_ - suffix_;
  afterLength_ = after.size() - prefix_ - suffix_;
  before_ = Pack(before.data() + prefix_, beforeLength_);
  after_ = Pack(after.data() + prefix_, afterLength_);
}

void TSnapshotStep::redo() {
  if (!pushed_) {
    pushed_ = true;
    return;
  }
  doc_.Restore(Splice(doc_.Current(), beforeLength_, after_));
}

void TSnapshotStep::undo() { doc_.Restore(Splice(doc_.Current(), afterLength_, before_)); }

std::vector<uint8_t> TSnapshotStep::Splice(const std::vector<uint8_t>& current, size_t fromLength,
                                           const QByteArray& to) const {
  // Steps are undone and redone in stack order, so the store stands where
  // this step left it or found it.
  Q_ASSERT(current.size() == prefix_ + fromLength + suffix_);
  (void)fromLength;
  const QByteArray middle = Unpack(to);
  std::vector<uint8_t> out;
  out.reserve(prefix_ + size_t(middle.size()) + suffix_);
  out.insert(out.end(), current.begin(), current.begin() + qsizetype(prefix_));
  out.insert(out.end(), middle.begin(), middle.end());
  out.insert(out.end(), current.end() - qsizetype(suffix_), current.end());
  return out;
}

}  // namespace sattune
