/*
 * Reads and writes the little-endian fields and zero-padded texts of byte records through their
 * layout rows, and keeps whole arrays of records, one per kind. CommArray owns a zeroed buffer of
 * Count records; Allocate replaces it, CopyIn fills it from the host, and StoreRecord fills one
 * slot and counts it as received. _CommDatas maps each kind to its container and applies Allocate,
 * Clear and Counts across the five in kind order.
 */
#include "link/link_records.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace linkra {

int64_t ReadField(const uint8_t* record, const RecordField& field) {
  const uint8_t* p = record + field.offset;
  uint64_t value = 0;
  // Walks from the highest byte down so that byte 0 ends lowest: bytes 0x40 0xFF give 0xFF40.
  for (size_t i = field.size; i-- > 0;) value = (value << 8) | p[i];
  if (field.type == FieldType::Signed && field.size < 8) {
    const uint64_t signBit = uint64_t(1) << (8 * field.size - 1);
    // For 0xFF40, signBit is 0x8000 and is set, so all bits above 0xFFFF are set, giving -192.
    if (value & signBit) value |= ~((signBit << 1) - 1);
  }
  return int64_t(value);
}

void WriteField(uint8_t* record, const RecordField& field, int64_t value) {
  uint8_t* p = record + field.offset;
  uint64_t v = uint64_t(value);
  for (size_t i = 0; i < field.size; ++i, v >>= 8) p[i] = uint8_t(v);
}

std::string ReadText(const uint8_t* record, const RecordField& field) {
  const char* p = reinterpret_cast<const char*>(record + field.offset);
  const size_t limit = field.maxRead ? field.maxRead : field.size;
  // strnlen stops at limit, so an 11-byte Fav name with no zero byte still reads as 11 characters.
  return std::string(p, ::strnlen(p, limit));
}

void WriteText(uint8_t* record, const RecordField& field, std::string_view text) {
  uint8_t* p = record + field.offset;
  // Zeroing first leaves shorter text followed by zero bytes.
  std::memset(p, 0, field.size);
  const size_t limit = field.maxWritten ? field.maxWritten : field.size;
  std::memcpy(p, text.data(), std::min(text.size(), limit));
}

int CommArray::Allocate(uint16_t n) {
  if (n == 0) {
    Clear();
    return 1;
  }
  // The trailing () zeroes every slot; the size_t cast keeps the product wide.
  std::unique_ptr<uint8_t[]> fresh(new (std::nothrow) uint8_t[size_t(n) * RecordSize()]());
  if (!fresh) return 0;
  // The old array goes only once the new one exists.
  records_ = std::move(fresh);
  count_ = n;
  received_ = 0;
  return 1;
}

int CommArray::CopyIn(const void* hostRecords, uint16_t n) {
  if (n != 0 && !hostRecords) return 0;
  if (!Allocate(n)) return 0;
  if (n != 0) std::memcpy(records_.get(), hostRecords, size_t(n) * RecordSize());
  return 1;
}

const uint8_t* CommArray::HandOut(uint16_t& count) const {
  count = records_ ? count_ : 0;
  return records_.get();
}

void CommArray::Clear() {
  records_.reset();
  count_ = 0;
  received_ = 0;
}

bool CommArray::StoreRecord(uint16_t position, std::span<const uint8_t> record) {
  if (!records_ || position >= count_ || record.size() < RecordSize()) return false;
  std::memcpy(RecordAt(position), record.data(), RecordSize());
  ++received_;
  return true;
}

CommArray& _CommDatas::Of(RecordKind kind) {
  return const_cast<CommArray&>(static_cast<const _CommDatas&>(*this).Of(kind));
}

const CommArray& _CommDatas::Of(RecordKind kind) const {
  switch (kind) {
    case RecordKind::Satellite: return Satellites;
    case RecordKind::Transponder: return Transponders;
    case RecordKind::Channel: return Channels;
    case RecordKind::Fav: return Favs;
    case RecordKind::FavRec: return FavRecs;
  }
  // Reached only for a value outside the five enumerators.
  return Satellites;
}

std::array<uint16_t, kRecordKindCount> _CommDatas::Counts() const {
  std::array<uint16_t, kRecordKindCount> counts{};
  for (RecordKind kind : kRecordKinds) counts[KindSlot(kind)] = Of(kind).Count();
  return counts;
}

int _CommDatas::Allocate(const std::array<uint16_t, kRecordKindCount>& counts) {
  for (RecordKind kind : kRecordKinds)
    if (!Of(kind).Allocate(counts[KindSlot(kind)])) return 0;
  return 1;
}

void _CommDatas::Clear() {
  for (RecordKind kind : kRecordKinds) Of(kind).Clear();
}

uint32_t SumStructs(const _CommDatas& datas) {
  uint32_t sum = 0;
  for (RecordKind kind : kRecordKinds)
    if (datas.Of(kind).HoldsRecords()) sum += datas.Of(kind).Count();
  return sum;
}

}  // namespace linkra
