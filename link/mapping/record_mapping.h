// Turning a settings store into the five link record arrays and back.
//
// Shared by the settings editor's transfer dialog, sattune-cli and the
// simulated receiver; shows nothing itself. Texts the user must see while
// uploaded records are stored go to the store's message reporter.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "link/link_records.h"

namespace settings {
class TSatelliteStore;
}

namespace linkra {

// The five arrays in store order, ready to be handed to the library.
struct LinkRecordArrays {
  std::vector<_Satellites> satellites;
  std::vector<_Transponders> transponders;
  std::vector<_ChannelDatas> channels;
  std::vector<_FavDatas> groups;
  // First group 0 ("All") with every channel in channel order, whatever
  // the group lists itself; then each further group's members in its order.
  std::vector<_FavRecDatas> memberships;
};

// Read-only arrays as the library hands them out after an upload.
struct LinkRecordView {
  std::span<const _Satellites> satellites;
  std::span<const _Transponders> transponders;
  std::span<const _ChannelDatas> channels;
  std::span<const _FavDatas> groups;
  std::span<const _FavRecDatas> memberships;
};

// Every array of the store, zero-filled records filled field by field.
LinkRecordArrays BuildLinkRecords(const settings::TSatelliteStore& store);

// Counts cross the link as 16 bits: an array longer than 65535 records is
// handed over with the low 16 bits of its length, and only that many are sent.
template <class R>
uint16_t LinkCount(const std::vector<R>& records) {
  return uint16_t(records.size());
}

// Copies the arrays into a record set as the download functions do.
// 1, or 0 when memory is short.
int CopyToCommDatas(const LinkRecordArrays& arrays, _CommDatas& set);
// The arrays a record set holds.
LinkRecordView ViewOf(const _CommDatas& set);

// Replaces the store's contents with uploaded records.
//
// Clears the store, then adds satellites, transponders, channels, groups and
// memberships in that order. A refusal stops the rest of its section
// (satellites, transponders, channels) or skips one record (memberships);
// its text is reported and the next section follows. A refused group ends
// the whole operation with the memberships unapplied: the result is then
// false and the caller keeps its dialog open. Otherwise true.
//
// Each satellite's group link (SatGroup) is then the group its record's
// SatGroupIndex names when that is a satellite group, else the satellite
// group of highest position holding one of its channels (or none), so it
// does not depend on the order in which the memberships arrive.
bool StoreUploadedRecords(settings::TSatelliteStore& store, const LinkRecordView& records);

}  // namespace linkra
