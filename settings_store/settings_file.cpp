#include "settings_store/settings_file.h"

#include "common/bytes.h"
#include "common/file_io.h"
#include "settings_store/item_positions.h"
#include "settings_store/satellite_store.h"

namespace settings {

namespace {

// One fixed-size field of a record, after the record's name: a byte or an
// int32 member of the item.
template <class Item>
struct Field {
  uint8_t Item::*byte = nullptr;
  int32_t Item::*int32 = nullptr;
};

using Sat = TSatelliteItem;
using Tp = TTransponderItem;
using Ch = TChannelItem;

const Field<Sat> SatelliteFields[] = {
    {.byte = &Sat::UseFlag},       {.int32 = &Sat::LnbType},     {.int32 = &Sat::MotorMode},
    {.byte = &Sat::Tone22k},       {.int32 = &Sat::DiseqcPort},  {.int32 = &Sat::MotorPosition},
    {.int32 = &Sat::LnbFreqHigh},  {.int32 = &Sat::LnbFreqLow},  {.int32 = &Sat::Longitude},
    {.byte = &Sat::EastWest},
};

const Field<Tp> TransponderFields[] = {
    {.int32 = &Tp::Polarization}, {.int32 = &Tp::Fec}, {.int32 = &Tp::Frequency}, {.int32 = &Tp::SymbolRate},
};

// The four bytes after the PIDs form one block (type, lock, encryption,
// reserved); the lock and encryption flags follow once more on their own,
// and readers take those last two as the real values.
const Field<Ch> ChannelFields[] = {
    {.int32 = &Ch::ServiceId}, {.int32 = &Ch::VideoPid},   {.int32 = &Ch::AudioPid},     {.int32 = &Ch::PcrPid},
    {.int32 = &Ch::PmtPid},    {.int32 = &Ch::AgeLimit},   {.byte = &Ch::ServiceType},   {.byte = &Ch::Locked},
    {.byte = &Ch::Encrypted},  {.byte = &Ch::ReservedByte}, {.byte = &Ch::Locked},       {.byte = &Ch::Encrypted},
};

// Smallest record of each section (empty name, no members): bounds the
// counts a file of a given size can hold.
constexpr int64_t MinSatelliteRecord = 35;
constexpr int64_t MinTransponderRecord = 20;
constexpr int64_t MinChannelRecord = 38;
constexpr int64_t MinGroupRecord = 12;

// ---------------------------------------------------------------- writing

class ByteSink {
 public:
  void Int32(int32_t v) {
    uint8_t b[4];
    common::bytes::storeLe32(b, uint32_t(v));
    out_.insert(out_.end(), b, b + 4);
  }
  void Byte(uint8_t v) { out_.push_back(v); }
  void Text(const std::string& s) {
    Int32(int32_t(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  template <class Item, size_t N>
  void Fields(const Item& item, const Field<Item> (&table)[N]) {
    for (const Field<Item>& f : table) f.byte ? Byte(item.*f.byte) : Int32(item.*f.int32);
  }
  void Reserve(size_t n) { out_.reserve(n); }
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

size_t EstimatedSize(const TSatelliteStore& store) {
  size_t n = 20 + size_t(store.SatelliteCount()) * 51 + size_t(store.TransponderCount()) * 20 +
             size_t(store.ChannelCount()) * 54;
  for (const auto& g : store.Groups()) n += 12 + g->Name.size() + 4 * g->Channels().size();
  return n;
}

// ---------------------------------------------------------------- reading

// The file ends, or holds a length it cannot hold: reading stops, keeping
// what was read.
struct Damage {
  std::string what;
};

// A refusal outside the per-record handling: reading stops, the file itself
// may be sound.
struct StopReading {};

class ByteSource {
 public:
  explicit ByteSource(std::span<const uint8_t> data) : data_(data) {}

  size_t Remaining() const { return data_.size() - pos_; }

  int32_t Int32(const char* section) {
    Need(4, section);
    const int32_t v = int32_t(common::bytes::loadLe32(data_.data() + pos_));
    pos_ += 4;
    return v;
  }
  uint8_t Byte(const char* section) {
    Need(1, section);
    return data_[pos_++];
  }
  std::string Text(const char* section) {
    const int32_t length = Int32(section);
    if (length < 0 || size_t(length) > Remaining())
      throw Damage{"a name length of " + std::to_string(length) + " in the " + section + " section"};
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), size_t(length));
    pos_ += size_t(length);
    return s;
  }
  template <class Item, size_t N>
  void Fields(Item& item, const Field<Item> (&table)[N], const char* section) {
    for (const Field<Item>& f : table) {
      if (f.byte) item.*f.byte = Byte(section);
      else item.*f.int32 = Int32(section);
    }
  }
  // The count of a section; none below 1. A count that the rest of the file
  // cannot hold means the file is damaged.
  int32_t Count(int64_t minRecord, const char* section) {
    const int32_t count = Int32(section);
    if (count <= 0) return 0;
    if (int64_t(count) * minRecord > int64_t(Remaining()))
      throw Damage{"the " + std::string(section) + " section claims " + std::to_string(count) +
                   " entries, more than the file holds"};
    return count;
  }

 private:
  void Need(size_t n, const char* section) const {
    if (Remaining() < n) throw Damage{"it ends inside the " + std::string(section) + " section"};
  }

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

// Reads the sections in file order. A refused record is reported and ends
// its section, leaving the read position where that record stopped; the next
// section's count is read from there.
class SettingsReader {
 public:
  SettingsReader(TSatelliteStore& store, std::span<const uint8_t> data) : store_(store), in_(data) {}

  void Read() {
    store_.Header = in_.Int32("header");
    ReadSatellites();
    ReadTransponders();
    ReadChannels();
    ReadGroups();
  }

 private:
  void ReadSatellites() {
    const int32_t count = in_.Count(MinSatelliteRecord, "satellite");
    for (int32_t i = 0; i < count; ++i) {
      const std::string name = in_.Text("satellite");
      TSatelliteItem* sat = nullptr;
      try {
        sat = store_.AddSatellite(name);
      } catch (const TSatelliteException& refusal) {
        store_.ReportMessage(refusal.what());
        return;
      }
      in_.Fields(*sat, SatelliteFields, "satellite");
    }
  }

  void ReadTransponders() {
    const int32_t count = in_.Count(MinTransponderRecord, "transponder");
    for (int32_t i = 0; i < count; ++i) {
      TSatelliteItem* sat = store_.GetSatellite(in_.Int32("transponder"));
      TTransponderItem* tp = nullptr;
      try {
        tp = store_.AddTransponder(sat);
      } catch (const TSatelliteException& refusal) {
        store_.ReportMessage(refusal.what());
        return;
      }
      in_.Fields(*tp, TransponderFields, "transponder");
    }
  }

  void ReadChannels() {
    const int32_t count = in_.Count(MinChannelRecord, "channel");
    for (int32_t i = 0; i < count; ++i) {
      const int32_t tpPosition = in_.Int32("channel");
      TTransponderItem* tp = store_.GetTransponder(tpPosition);
      if (!tp) {
        store_.ReportMessage("List index out of bounds (" + std::to_string(tpPosition) + ")");
        return;
      }
      const std::string name = in_.Text("channel");
      TChannelItem* ch = nullptr;
      try {
        ch = store_.AddChannel(name, tp);
      } catch (const TSatelliteException& refusal) {
        store_.ReportMessage(refusal.what());
        return;
      }
      in_.Fields(*ch, ChannelFields, "channel");
    }
  }

  void ReadGroups() {
    const int32_t count = in_.Count(MinGroupRecord, "group");
    for (int32_t i = 0; i < count; ++i) ReadGroup(i);
  }

  // Records of kind All, TV or Radio (any value up to 2) belong to the group
  // already at the record's position; their names in the file are ignored.
  void ReadGroup(int32_t recordPosition) {
    const std::string name = in_.Text("group");
    const int32_t kind = in_.Int32("group");
    TGroupItem* group = nullptr;
    if (kind <= GroupRadio) {
      group = store_.GetGroup(recordPosition);
    } else {
      try {
        group = store_.AddGroup(name, uint8_t(kind));
      } catch (const TSatelliteException& refusal) {
        store_.ReportMessage(refusal.what());
        throw StopReading{};
      }
    }
    const int32_t members = in_.Int32("group");
    if (members > 0 && int64_t(members) * 4 > int64_t(in_.Remaining()))
      throw Damage{"a group claims " + std::to_string(members) + " members, more than the file holds"};
    // Every position is read even after a refusal, so the next record
    // starts in the right place.
    bool refused = false;
    for (int32_t m = 0; m < members; ++m) {
      TChannelItem* ch = store_.GetChannel(in_.Int32("group"));
      if (!group || !ch || refused) continue;
      try {
        group->AppendChannel(ch, false);
      } catch (const TSatelliteException& refusal) {
        store_.ReportMessage(refusal.what());
        refused = true;
      }
    }
  }

  TSatelliteStore& store_;
  ByteSource in_;
};

// The system's reason from a file error ("<path>: <reason>").
std::string ReasonOf(const common::Result& r, const std::string& path) {
  const std::string prefix = path + ": ";
  return r.error.rfind(prefix, 0) == 0 ? r.error.substr(prefix.size()) : r.error;
}

}  // namespace

std::vector<uint8_t> EncodeSettings(const TSatelliteStore& store) {
  // Every reference becomes a position, found once per save.
  const ItemPositions satPositions(store.Satellites());
  const ItemPositions tpPositions(store.Transponders());
  const ItemPositions chPositions(store.Channels());

  ByteSink out;
  out.Reserve(EstimatedSize(store));
  out.Int32(store.Header);

  out.Int32(store.SatelliteCount());
  for (const auto& sat : store.Satellites()) {
    out.Text(sat->Name);
    out.Fields(*sat, SatelliteFields);
  }

  out.Int32(store.TransponderCount());
  for (const auto& tp : store.Transponders()) {
    out.Int32(satPositions.Of(tp->Satellite));
    out.Fields(*tp, TransponderFields);
  }

  out.Int32(store.ChannelCount());
  for (const auto& ch : store.Channels()) {
    out.Int32(tpPositions.Of(ch->Transponder));
    out.Text(ch->Name);
    out.Fields(*ch, ChannelFields);
  }

  out.Int32(store.GroupCount());
  for (const auto& group : store.Groups()) {
    out.Text(group->Name);
    out.Int32(group->Kind);
    out.Int32(group->ChannelCount());
    for (const TChannelItem* ch : group->Channels()) out.Int32(chPositions.Of(ch));
  }
  return out.Take();
}

void DecodeSettings(TSatelliteStore& store, std::span<const uint8_t> data, const std::string& fileName) {
  try {
    SettingsReader(store, data).Read();
  } catch (const Damage& damage) {
    throw SettingsFileError("File " + fileName + " is damaged", damage.what);
  } catch (const StopReading&) {
  }
}

void TSatelliteStore::SaveToFile(const std::string& fileName) const {
  const std::vector<uint8_t> data = EncodeSettings(*this);
  const common::Result r = common::fileio::writeFileAtomically(fileName, data);
  if (!r) throw SettingsFileError("Cannot create file " + fileName, ReasonOf(r, fileName));
}

void TSatelliteStore::LoadFromFile(const std::string& fileName) {
  std::vector<uint8_t> data;
  const common::Result r = common::fileio::readFile(fileName, data);
  if (!r) throw SettingsFileError("Cannot open file " + fileName, ReasonOf(r, fileName));
  DecodeSettings(*this, data, fileName);
}

}  // namespace settings
