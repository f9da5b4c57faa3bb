// The five fixed-size records in which settings cross the serial link, and
// the containers in which the link library keeps whole arrays of them.
//
// A record is a plain array of bytes. Every layout below is a table of
// offsets and widths read by one set of accessors; nothing relies on how a
// compiler would pack a struct. Multi-byte fields are little-endian, on the
// wire as in memory (only the frames around them are big-endian).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace linkra {

// The record kinds, in the order in which they are always sent.
enum class RecordKind : uint8_t {
  Satellite = 1,
  Transponder = 2,
  Channel = 3,
  Fav = 4,     // favourite group
  FavRec = 5,  // one channel's membership in one group
};
inline constexpr int kRecordKindCount = 5;
inline constexpr std::array<RecordKind, kRecordKindCount> kRecordKinds = {
    RecordKind::Satellite, RecordKind::Transponder, RecordKind::Channel, RecordKind::Fav, RecordKind::FavRec};

// True for the kind numbers 1 to 5.
constexpr bool IsRecordKind(unsigned value) { return value >= 1 && value <= 5; }
// 0 for Satellite ... 4 for FavRec.
constexpr size_t KindSlot(RecordKind kind) { return size_t(kind) - 1; }

enum class FieldType : uint8_t {
  Unsigned,
  Signed,
  Text,      // single-byte characters, zero bytes up to the end of the field
  Reserved,  // written as zero, ignored when read
};

struct RecordField {
  std::string_view name;
  uint16_t offset;
  uint16_t size;
  FieldType type;
  // Text fields only: the longest text written, and how many bytes are
  // looked at when the text is read back.
  uint16_t maxWritten = 0;
  uint16_t maxRead = 0;
};

// --- record layouts (each field enum lists the table's rows in order)

enum class SatelliteField {
  UseFlag, Reserved, SatGroupIndex, Name, LnbType, MotorMode, Tone22k, DiseqcPort, MotorPosition,
  LnbFreqHigh, LnbFreqLow, Longitude,
};
inline constexpr RecordField kSatelliteLayout[] = {
    {"UseFlag", 0, 1, FieldType::Unsigned},
    {"Reserved", 1, 1, FieldType::Reserved},
    {"SatGroupIndex", 2, 2, FieldType::Unsigned},
    {"Name", 4, 17, FieldType::Text, 16, 17},
    {"LnbType", 21, 1, FieldType::Unsigned},
    {"MotorMode", 22, 1, FieldType::Unsigned},
    {"Tone22k", 23, 1, FieldType::Unsigned},
    {"DiseqcPort", 24, 1, FieldType::Unsigned},
    {"MotorPosition", 25, 1, FieldType::Unsigned},
    {"LnbFreqHigh", 26, 2, FieldType::Unsigned},
    {"LnbFreqLow", 28, 2, FieldType::Unsigned},
    {"Longitude", 30, 2, FieldType::Signed},  // positive east, negative west
};

enum class TransponderField { SatelliteIndex, Polarization, Fec, Reserved, Frequency, SymbolRate };
inline constexpr RecordField kTransponderLayout[] = {
    {"SatelliteIndex", 0, 1, FieldType::Unsigned},  // the store holds at most 200 satellites
    {"Polarization", 1, 1, FieldType::Unsigned},
    {"Fec", 2, 1, FieldType::Unsigned},
    {"Reserved", 3, 1, FieldType::Reserved},
    {"Frequency", 4, 2, FieldType::Unsigned},
    {"SymbolRate", 6, 2, FieldType::Unsigned},
};

// The five 16-bit values come in the receiver's order (PMT, video, PCR,
// audio, service id), not in the order the store lists them.
enum class ChannelField {
  TransponderIndex, ServiceType, Encrypted, Locked, AgeLimit, Name, PmtPid, VideoPid, PcrPid, AudioPid, ServiceId,
};
inline constexpr RecordField kChannelLayout[] = {
    {"TransponderIndex", 0, 2, FieldType::Unsigned},
    {"ServiceType", 2, 1, FieldType::Unsigned},
    {"Encrypted", 3, 1, FieldType::Unsigned},
    {"Locked", 4, 1, FieldType::Unsigned},
    {"AgeLimit", 5, 1, FieldType::Unsigned},
    {"Name", 6, 18, FieldType::Text, 16, 17},
    {"PmtPid", 24, 2, FieldType::Unsigned},
    {"VideoPid", 26, 2, FieldType::Unsigned},
    {"PcrPid", 28, 2, FieldType::Unsigned},
    {"AudioPid", 30, 2, FieldType::Unsigned},
    {"ServiceId", 32, 2, FieldType::Unsigned},
};

// An 11-character group name fills the field with no terminator.
enum class FavField { Kind, Name };
inline constexpr RecordField kFavLayout[] = {
    {"Kind", 0, 1, FieldType::Unsigned},
    {"Name", 1, 11, FieldType::Text, 11, 11},
};

enum class FavRecField { GroupIndex, ChannelIndex, Reserved };
inline constexpr RecordField kFavRecLayout[] = {
    {"GroupIndex", 0, 4, FieldType::Unsigned},
    {"ChannelIndex", 4, 2, FieldType::Unsigned},
    {"Reserved", 6, 2, FieldType::Reserved},
};

// True when the rows cover [0, size) in order, without gaps or overlaps,
// and every text field can hold what is written into it.
consteval bool CoversRecord(std::span<const RecordField> fields, size_t size) {
  size_t next = 0;
  for (const RecordField& f : fields) {
    if (f.offset != next || f.size == 0) return false;
    if (f.type == FieldType::Text && (f.maxWritten > f.size || f.maxRead > f.size)) return false;
    next += f.size;
  }
  return next == size;
}

// --- access to fields of a record held as bytes

// Unsigned fields are zero-extended, signed ones sign-extended.
int64_t ReadField(const uint8_t* record, const RecordField& field);
// Stores the low bytes of `value` (so 300 in a one-byte field becomes 44 and
// -192 in a two-byte field becomes 0x40 0xFF).
void WriteField(uint8_t* record, const RecordField& field, int64_t value);
// The text up to its first zero byte, at most maxRead bytes.
std::string ReadText(const uint8_t* record, const RecordField& field);
// Cuts the text to maxWritten bytes and zero-fills the rest of the field.
void WriteText(uint8_t* record, const RecordField& field, std::string_view text);

// One record of kind K: exactly Size bytes, no padding, byte-aligned, so an
// array of them is the array the receiver expects.
template <RecordKind K, class FieldEnum, const auto& Layout, size_t N>
struct Record {
  static_assert(CoversRecord(Layout, N), "record layout table does not cover the record");
  static constexpr RecordKind Kind = K;
  static constexpr size_t Size = N;
  using Field = FieldEnum;

  uint8_t bytes[N] = {};

  static constexpr const RecordField& FieldOf(Field f) { return Layout[size_t(f)]; }
  int64_t Get(Field f) const { return ReadField(bytes, FieldOf(f)); }
  void Set(Field f, int64_t value) { WriteField(bytes, FieldOf(f), value); }
  std::string Text(Field f) const { return ReadText(bytes, FieldOf(f)); }
  void SetText(Field f, std::string_view text) { WriteText(bytes, FieldOf(f), text); }
  bool operator==(const Record&) const = default;
};

using _Satellites = Record<RecordKind::Satellite, SatelliteField, kSatelliteLayout, 32>;
using _Transponders = Record<RecordKind::Transponder, TransponderField, kTransponderLayout, 8>;
using _ChannelDatas = Record<RecordKind::Channel, ChannelField, kChannelLayout, 34>;
using _FavDatas = Record<RecordKind::Fav, FavField, kFavLayout, 12>;
using _FavRecDatas = Record<RecordKind::FavRec, FavRecField, kFavRecLayout, 8>;

static_assert(sizeof(_Satellites) == 32 && alignof(_Satellites) == 1);
static_assert(sizeof(_Transponders) == 8 && sizeof(_ChannelDatas) == 34);
static_assert(sizeof(_FavDatas) == 12 && sizeof(_FavRecDatas) == 8);

// Size in bytes of one record of the kind.
constexpr size_t RecordSize(RecordKind kind) {
  switch (kind) {
    case RecordKind::Satellite: return _Satellites::Size;
    case RecordKind::Transponder: return _Transponders::Size;
    case RecordKind::Channel: return _ChannelDatas::Size;
    case RecordKind::Fav: return _FavDatas::Size;
    case RecordKind::FavRec: return _FavRecDatas::Size;
  }
  return 0;
}

// --- containers

// One array of records of one kind, owned by the library. Count is what the
// host handed over (transmit side) or what the receiver announced (receive
// side); Received counts the records stored during an upload.
class CommArray {
 public:
  explicit CommArray(RecordKind kind) : kind_(kind) {}
  CommArray(const CommArray&) = delete;
  CommArray& operator=(const CommArray&) = delete;
  // A moved-from array is empty.
  CommArray(CommArray&& other) noexcept
      : kind_(other.kind_),
        count_(std::exchange(other.count_, 0)),
        received_(std::exchange(other.received_, 0)),
        records_(std::move(other.records_)) {}
  CommArray& operator=(CommArray&& other) noexcept {
    kind_ = other.kind_;
    count_ = std::exchange(other.count_, 0);
    received_ = std::exchange(other.received_, 0);
    records_ = std::move(other.records_);
    return *this;
  }

  RecordKind Kind() const { return kind_; }
  size_t RecordSize() const { return linkra::RecordSize(kind_); }
  uint16_t Count() const { return count_; }
  uint16_t Received() const { return received_; }
  bool HoldsRecords() const { return records_ != nullptr; }

  // Room for n records, all zero (so slots the receiver announced but never
  // sent read as empty records). n = 0 keeps no array. Returns 1, or 0 when
  // memory is short; Count is then unchanged.
  int Allocate(uint16_t n);
  // Allocate(n), then copy n records from the host's array, which is not kept.
  int CopyIn(const void* hostRecords, uint16_t n);
  // The array and its Count for the host, or nullptr and 0 when none is held.
  // The array stays owned here.
  const uint8_t* HandOut(uint16_t& count) const;
  // Releases the array; Count and Received become 0.
  void Clear();

  // Record `position` (below Count) of a held array.
  uint8_t* RecordAt(uint16_t position) { return records_.get() + size_t(position) * RecordSize(); }
  const uint8_t* RecordAt(uint16_t position) const { return records_.get() + size_t(position) * RecordSize(); }
  // Copies one record into its slot and counts it as received. Returns
  // false (and stores nothing) when no array is held or the position is at
  // or beyond Count.
  bool StoreRecord(uint16_t position, std::span<const uint8_t> record);

 private:
  RecordKind kind_;
  uint16_t count_ = 0;
  uint16_t received_ = 0;
  std::unique_ptr<uint8_t[]> records_;
};

// A CommArray that hands out typed records.
template <class R>
class CommContainer : public CommArray {
 public:
  CommContainer() : CommArray(R::Kind) {}
  int CopyIn(const R* hostRecords, uint16_t n) { return CommArray::CopyIn(hostRecords, n); }
  const R* Records() const { return HoldsRecords() ? reinterpret_cast<const R*>(RecordAt(0)) : nullptr; }
  std::span<const R> View() const { return {Records(), Records() ? Count() : 0u}; }
};

using _CommSatellites = CommContainer<_Satellites>;
using _CommTransponders = CommContainer<_Transponders>;
using _CommChannelDatas = CommContainer<_ChannelDatas>;
using _CommFavDatas = CommContainer<_FavDatas>;
using _CommFavRecDatas = CommContainer<_FavRecDatas>;

// The five containers in kind order.
struct _CommDatas {
  _CommSatellites Satellites;
  _CommTransponders Transponders;
  _CommChannelDatas Channels;
  _CommFavDatas Favs;
  _CommFavRecDatas FavRecs;

  CommArray& Of(RecordKind kind);
  const CommArray& Of(RecordKind kind) const;
  // The five Counts in kind order.
  std::array<uint16_t, kRecordKindCount> Counts() const;
  // Allocates all five in kind order; stops with 0 at the first that fails.
  int Allocate(const std::array<uint16_t, kRecordKindCount>& counts);
  void Clear();
};

// Sum of Count over the containers that hold an array: the denominator of
// the overall progress.
uint32_t SumStructs(const _CommDatas& datas);

}  // namespace linkra
