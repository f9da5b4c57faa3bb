#include "settings_store/settings_file.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "common/bytes.h"
#include "common/file_io.h"
#include "settings_store/favourite_groups.h"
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
  // The count of a section. A negative count, or one that the rest of the
  // file cannot hold, means the file is damaged: no file written by a store
  // holds one, and a file of another kind often does.
  int32_t Count(int64_t minRecord, const char* section) {
    const int32_t count = Int32(section);
    if (count < 0)
      throw Damage{"the " + std::string(section) + " section has the negative count " + std::to_string(count)};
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
// section's count is read from there. The report counts what was read.
class SettingsReader {
 public:
  SettingsReader(TSatelliteStore& store, std::span<const uint8_t> data, SettingsReadReport& report)
      : store_(store), in_(data), report_(report) {}

  void Read() {
    store_.Header = in_.Int32("header");
    ReadSatellites();
    ReadTransponders();
    ReadChannels();
    ReadGroups();
    // After a refusal the rest of the file was read from inside a record,
    // so bytes may remain; a file read without one ends with its last section.
    if (report_.refusals == 0 && in_.Remaining() > 0)
      throw Damage{std::to_string(in_.Remaining()) + " bytes follow the last section"};
  }

 private:
  void Refuse(const std::string& text) {
    ++report_.refusals;
    store_.ReportMessage(text);
  }

  void ReadSatellites() {
    const int32_t count = in_.Count(MinSatelliteRecord, "satellite");
    report_.satellites.announced = count;
    for (int32_t i = 0; i < count; ++i) {
      const std::string name = in_.Text("satellite");
      TSatelliteItem* sat = nullptr;
      try {
        sat = store_.AddSatellite(name);
      } catch (const TSatelliteException& refusal) {
        Refuse(refusal.what());
        return;
      }
      in_.Fields(*sat, SatelliteFields, "satellite");
      ++report_.satellites.read;
    }
  }

  void ReadTransponders() {
    const int32_t count = in_.Count(MinTransponderRecord, "transponder");
    report_.transponders.announced = count;
    for (int32_t i = 0; i < count; ++i) {
      TSatelliteItem* sat = store_.GetSatellite(in_.Int32("transponder"));
      TTransponderItem* tp = nullptr;
      try {
        tp = store_.AddTransponder(sat);
      } catch (const TSatelliteException& refusal) {
        Refuse(refusal.what());
        return;
      }
      in_.Fields(*tp, TransponderFields, "transponder");
      ++report_.transponders.read;
    }
  }

  void ReadChannels() {
    const int32_t count = in_.Count(MinChannelRecord, "channel");
    report_.channels.announced = count;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t tpPosition = in_.Int32("channel");
      TTransponderItem* tp = store_.GetTransponder(tpPosition);
      if (!tp) {
        Refuse("List index out of bounds (" + std::to_string(tpPosition) + ")");
        return;
      }
      const std::string name = in_.Text("channel");
      TChannelItem* ch = nullptr;
      try {
        ch = store_.AddChannel(name, tp);
      } catch (const TSatelliteException& refusal) {
        Refuse(refusal.what());
        return;
      }
      in_.Fields(*ch, ChannelFields, "channel");
      ++report_.channels.read;
    }
  }

  void ReadGroups() {
    const int32_t count = in_.Count(MinGroupRecord, "group");
    report_.groups.announced = count;
    try {
      for (int32_t i = 0; i < count; ++i) ReadGroup(i);
    } catch (const StopReading&) {
      NameAllGroup();
      throw;
    }
    NameAllGroup();
  }

  // The All group is the one fixed group the user may rename, so its name
  // is taken from the file once every group is read.
  void NameAllGroup() {
    if (allName_) settings::NameAllGroup(store_, *allName_);
  }

  // Records of kind All, TV or Radio (any value up to 2) belong to the group
  // already at the record's position; the names of TV and Radio in the file
  // are ignored (they cannot be renamed), that of All is kept for the end.
  // A kind above the known ones is a damaged record: the store keeps kinds
  // in a byte, so it could not even be kept as it is.
  void ReadGroup(int32_t recordPosition) {
    const std::string name = in_.Text("group");
    const int32_t kind = in_.Int32("group");
    TGroupItem* group = nullptr;
    bool refused = false;
    if (kind <= GroupRadio) {
      group = store_.GetGroup(recordPosition);
      if (recordPosition == 0 && kind == GroupAll) allName_ = name;
    } else if (kind > GroupUser) {
      Refuse("the group \"" + name + "\" has the unknown kind " + std::to_string(kind));
      refused = true;
    } else {
      try {
        group = store_.AddGroup(name, uint8_t(kind));
      } catch (const TSatelliteException& refusal) {
        Refuse(refusal.what());
        throw StopReading{};
      }
    }
    if (group) ++report_.groups.read;
    const int32_t members = in_.Int32("group");
    if (members < 0) throw Damage{"a group has the negative member count " + std::to_string(members)};
    if (int64_t(members) * 4 > int64_t(in_.Remaining()))
      throw Damage{"a group claims " + std::to_string(members) + " members, more than the file holds"};
    report_.members.announced += members;
    // Every position is read even after a refusal, so the next record
    // starts in the right place.
    for (int32_t m = 0; m < members; ++m) {
      TChannelItem* ch = store_.GetChannel(in_.Int32("group"));
      if (!group || !ch || refused) continue;
      try {
        group->AppendChannel(ch, false);
        ++report_.members.read;
      } catch (const TSatelliteException& refusal) {
        Refuse(refusal.what());
        refused = true;
      }
    }
  }

  TSatelliteStore& store_;
  ByteSource in_;
  SettingsReadReport& report_;
  std::optional<std::string> allName_;
};

// Reads `data` into the store; the damage, if any, as the error to show.
SettingsReadReport ReadSettings(TSatelliteStore& store, std::span<const uint8_t> data, const std::string& fileName,
                                std::optional<SettingsFileError>& damaged) {
  SettingsReadReport report;
  try {
    SettingsReader(store, data, report).Read();
  } catch (const Damage& damage) {
    damaged.emplace(SettingsFileProblem::Damaged, "File " + fileName + " is damaged", damage.what);
  } catch (const StopReading&) {
  }
  return report;
}

// The system's reason for a failed file operation.
std::optional<SettingsFileError> ReadFileBytes(const std::string& fileName, std::vector<uint8_t>& data) {
  const common::Result r = common::fileio::readFile(fileName, data);
  if (r) return std::nullopt;
  return SettingsFileError(SettingsFileProblem::CannotOpen, "Cannot open file " + fileName, r.reason, r.systemError);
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

bool SettingsReadReport::Complete() const {
  return refusals == 0 && satellites.NotRead() == 0 && transponders.NotRead() == 0 && channels.NotRead() == 0 &&
         groups.NotRead() == 0 && members.NotRead() == 0;
}

std::string SettingsReadReport::NotReadSummary() const {
  const std::pair<const SectionTally*, const char*> sections[] = {
      {&satellites, "satellites"}, {&transponders, "transponders"}, {&channels, "channels"},
      {&groups, "groups"},         {&members, "group members"},
  };
  std::string summary;
  for (const auto& [tally, name] : sections) {
    if (tally->NotRead() == 0) continue;
    if (!summary.empty()) summary += ", ";
    summary += std::to_string(tally->NotRead()) + " of " + std::to_string(tally->announced) + " " + name;
  }
  return summary;
}

SettingsReadReport DecodeSettings(TSatelliteStore& store, std::span<const uint8_t> data, const std::string& fileName) {
  std::optional<SettingsFileError> damaged;
  SettingsReadReport report = ReadSettings(store, data, fileName, damaged);
  if (damaged) throw *damaged;
  return report;
}

SettingsLoadOutcome LoadSettingsFile(TSatelliteStore& store, const std::string& fileName) {
  std::vector<uint8_t> data;
  if (auto unreadable = ReadFileBytes(fileName, data)) {
    store.Clear();
    return {unreadable, {}};
  }
  return LoadSettingsBytes(store, data, fileName);
}

SettingsLoadOutcome LoadSettingsBytes(TSatelliteStore& store, std::span<const uint8_t> data,
                                      const std::string& fileName) {
  SettingsLoadOutcome outcome;
  store.Clear();
  outcome.report = ReadSettings(store, data, fileName, outcome.error);
  return outcome;
}

std::optional<SettingsFileError> SaveSettingsFile(const TSatelliteStore& store, const std::string& fileName) {
  const common::Result r = common::fileio::writeFileAtomically(fileName, EncodeSettings(store));
  if (r) return std::nullopt;
  return SettingsFileError(SettingsFileProblem::CannotCreate, "Cannot create file " + fileName, r.reason,
                           r.systemError);
}

void TSatelliteStore::SaveToFile(const std::string& fileName) const {
  if (auto error = SaveSettingsFile(*this, fileName)) throw *error;
}

void TSatelliteStore::LoadFromFile(const std::string& fileName) {
  std::vector<uint8_t> data;
  if (auto error = ReadFileBytes(fileName, data)) throw *error;
  DecodeSettings(*this, data, fileName);
}

}  // namespace settings
