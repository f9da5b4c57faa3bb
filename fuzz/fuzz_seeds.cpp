// Writes the starting inputs of the harnesses that have no sample files:
// a small settings store as a file and as link records, a new database,
// a receiver's side of a short upload, boot loader scripts, and channels as
// the clipboard holds them.
//
//   fuzz_seeds <corpus folder>   (one subfolder per harness)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/channel_transfer.h"
#include "common/file_io.h"
#include "db_engine/database_file.h"
#include "link/link_frames.h"
#include "link/link_navlink.h"
#include "link/mapping/record_mapping.h"
#include "settings_store/channel_csv.h"
#include "settings_store/group_kind.h"
#include "settings_store/satellite_store.h"
#include "settings_store/settings_file.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a small store: two satellites with one transponder each, two channels on the first
// satellite's transponder (the second with ServiceType 1), both added to their groups, and a user
// group "Fav" holding the first channel.
void fillStore(settings::TSatelliteStore& store) {
  auto* east = store.AddSatellite("East");
  auto* west = store.AddSatellite("West");
  auto* tp = store.AddTransponder(east);
  store.AddTransponder(west);
  auto* tv = store.AddChannel("One", tp);
  store.AddChannelToGroups(tv);
  auto* radio = store.AddChannel("Two", tp);
  radio->ServiceType = 1;
  store.AddChannelToGroups(radio);
  store.AddGroup("Fav", settings::GroupUser)->AppendChannel(tv, true);
}

// Creates the folder first; a failed write is only reported on stderr, so the remaining seeds are
// still written.
void write(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  fs::create_directories(folder);
  const auto result = common::fileio::writeFileAtomically((folder / name).string(), bytes);
  if (!result.ok) std::fprintf(stderr, "fuzz_seeds: %s\n", result.error.c_str());
}

// Concatenates each record's raw bytes in the arrays' order, with no separators or lengths.
template <class R>
void append(Bytes& out, const std::vector<R>& records) {
  for (const auto& r : records) out.insert(out.end(), std::begin(r.bytes), std::end(r.bytes));
}

// Matches the layout fuzz_record_mapping reads: five count bytes, then the records array after
// array. The harness takes each count modulo 24, so a count only comes back as written while it is
// below 24.
Bytes mappingInput(const linkra::LinkRecordArrays& a) {
  Bytes out = {uint8_t(a.satellites.size()), uint8_t(a.transponders.size()), uint8_t(a.channels.size()),
               uint8_t(a.groups.size()), uint8_t(a.memberships.size())};
  append(out, a.satellites);
  append(out, a.transponders);
  append(out, a.channels);
  append(out, a.groups);
  append(out, a.memberships);
  return out;
}

// The receiver's side of an upload of the store's records, behind the
// receive harness's state and count bytes.
Bytes receiveInput(const linkra::LinkRecordArrays& a) {
  // The counts go into the upload info frame as 16-bit values, but only each count's low byte
  // follows the state byte.
  const linkra::RecordCounts counts = {uint16_t(a.satellites.size()), uint16_t(a.transponders.size()),
                                       uint16_t(a.channels.size()), uint16_t(a.groups.size()),
                                       uint16_t(a.memberships.size())};
  // The first byte is the state the receive harness starts from.
  Bytes out = {uint8_t(linkra::NavlinkState::Uploading)};
  for (auto c : counts) out.push_back(uint8_t(c));
  auto add = [&](const linkra::Frame& f) { out.insert(out.end(), f.begin(), f.end()); };
  // Frames follow in order: echo, upload info, one data frame per record numbered from 0 within
  // its kind, then end.
  add(linkra::EchoFrame());
  add(linkra::UploadInfoFrame(counts));
  auto addAll = [&](const auto& records) {
    for (size_t i = 0; i < records.size(); ++i) add(linkra::DataFrame(uint16_t(i), records[i].Kind, records[i].bytes));
  };
  addAll(a.satellites);
  addAll(a.transponders);
  addAll(a.channels);
  addAll(a.groups);
  addAll(a.memberships);
  add(linkra::EndFrame());
  return out;
}

// Loader scripts (see fuzz_loader.cpp): a whole download and upload, and
// each started over part way. Step 0 is the correct next reply, 8 a restart.
void writeLoaderSeeds(const fs::path& folder) {
  // A script is the direction byte, `before` correct replies, then, if `after` is nonzero, a
  // restart and `after` more correct replies. For example, script(0, 40, 140) gives 1 + 40 + 1 +
  // 140 = 182 bytes.
  auto script = [](uint8_t direction, size_t before, size_t after) {
    Bytes out = {direction};
    out.insert(out.end(), before, 0);
    if (after) {
      out.push_back(8);
      out.insert(out.end(), after, 0);
    }
    return out;
  };
  write(folder, "download", script(0, 140, 0));
  write(folder, "upload", script(1, 530, 0));
  write(folder, "download-restarted", script(0, 40, 140));
  write(folder, "upload-restarted", script(1, 40, 530));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  const fs::path root = argv[1];

  settings::TSatelliteStore store;
  // The empty seed is encoded before fillStore adds records, so one store serves both settings
  // seeds.
  store.Clear();
  write(root / "fuzz_settings_file", "empty.tcd", settings::EncodeSettings(store));
  fillStore(store);
  write(root / "fuzz_settings_file", "small.tcd", settings::EncodeSettings(store));

  // The same record arrays feed both the mapping seed and the receive seed, so both describe the
  // same small store.
  const auto arrays = linkra::BuildLinkRecords(store);
  write(root / "fuzz_record_mapping", "small.rec", mappingInput(arrays));
  write(root / "fuzz_link_receive", "upload.bytes", receiveInput(arrays));

  writeLoaderSeeds(root / "fuzz_loader");

  // A reference's first byte names its kind (fuzz_order_reference.cpp).
  const std::string table = "c" + settings::ExportChannelCsv(store);
  write(root / "fuzz_order_reference", "table.csv", Bytes(table.begin(), table.end()));
  Bytes settingsReference = settings::EncodeSettings(store);
  // The 't' prefix makes the harness read the rest as a settings file.
  settingsReference.insert(settingsReference.begin(), uint8_t('t'));
  write(root / "fuzz_order_reference", "small.tcd", settingsReference);

  // One channel serves both transfer seeds: the JSON seed holds it twice, the text seed once.
  common::channels::Channel channel;
  channel.name = "One";
  channel.satelliteName = "East";
  channel.orbit = 192;
  channel.frequency = 11836000;
  channel.serviceId = 28006;
  channel.casMask = 0x0100;
  channel.network = "None";
  const std::string json = common::channels::toJson({channel, channel});
  const std::string text = common::channels::toText({channel});
  write(root / "fuzz_channel_transfer", "two.json", Bytes(json.begin(), json.end()));
  write(root / "fuzz_channel_transfer", "one.tsv", Bytes(text.begin(), text.end()));

  // The database seed is saved through DatabaseFile rather than write(), so its folder is created
  // here. A failed save is reported, and main still returns 0.
  vrx::DatabaseFile document;
  document.newDatabase();
  fs::create_directories(root / "fuzz_database_file");
  const auto saved = document.save((root / "fuzz_database_file" / "new.bin").string());
  if (!saved.ok) std::fprintf(stderr, "fuzz_seeds: %s\n", saved.error.c_str());
  return 0;
}
