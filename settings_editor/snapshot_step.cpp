#include "settings_editor/snapshot_step.h"

#include <algorithm>

#include "settings_editor/settings_doc.h"

namespace sattune {

namespace {

// Below this a middle is kept as it is: compressing would gain little.
constexpr size_t kCompressFrom = 512;

QByteArray Plain(const uint8_t* data, size_t size) {
  return QByteArray(1, '\0') + QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The bytes with a flag in front: 1 compressed, 0 plain.
QByteArray Compressed(const QByteArray& held) {
  if (held.at(0) == '\1' || held.size() - 1 < qsizetype(kCompressFrom)) return held;
  // The fastest level: the next command may be waiting.
  QByteArray packed = QByteArray(1, '\1') + qCompress(reinterpret_cast<const uchar*>(held.constData() + 1), held.size() - 1, 1);
  // A step is kept for long: no room to grow.
  packed.squeeze();
  return packed;
}

QByteArray Middle(const QByteArray& held) {
  const QByteArray body = held.mid(1);
  return held.at(0) == '\1' ? qUncompress(body) : body;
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
  before_ = Plain(before.data() + prefix_, beforeLength_);
  after_ = Plain(after.data() + prefix_, afterLength_);
}

void TSnapshotStep::Pack() const {
  if (packed_) return;
  before_ = Compressed(before_);
  after_ = Compressed(after_);
  packed_ = true;
}

void TSnapshotStep::Unpack() const {
  if (!packed_) return;
  before_ = QByteArray(1, '\0') + Middle(before_);
  after_ = QByteArray(1, '\0') + Middle(after_);
  packed_ = false;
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
  const QByteArray middle = Middle(to);
  std::vector<uint8_t> out;
  out.reserve(prefix_ + size_t(middle.size()) + suffix_);
  out.insert(out.end(), current.begin(), current.begin() + qsizetype(prefix_));
  out.insert(out.end(), middle.begin(), middle.end());
  out.insert(out.end(), current.end() - qsizetype(suffix_), current.end());
  return out;
}

}  // namespace sattune
