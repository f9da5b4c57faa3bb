// Editing operations on the engine's working tables. Slot numbers are passed
// as 32-bit integers of which only the low 8 bits (satellite) or 16 bits
// (transponder, channel) count; a slot outside its table gives the neutral
// value or -1 and never touches memory outside the table. None of these
// writes the flash image; only settings fields go straight to EEPROM.
#pragma once

#include <cstdint>
#include <string>

namespace vrx {

// ---- name lengths -------------------------------------------------------------

// How many characters of a name each table keeps; the operations cut longer
// names. A window lets no more be typed, so what it shows is what is stored.
inline constexpr int kSatelliteNameChars = 11;
inline constexpr int kChannelNameChars = 19;
inline constexpr int kNetworkNameChars = 15;
// The group header has 15 name bytes; the editor keeps the last one free, so
// a name always ends in a NUL for the receiver.
inline constexpr int kFavouriteGroupNameChars = 14;

// ---- satellites -------------------------------------------------------------

// Appends a satellite and gives it transponder {4000000 kHz, H, 20000}; 0, or
// -1 when 98 satellites exist.
int32_t VRX_AddSatellite(int32_t orbit, const char* name);
// As VRX_AddSatellite without the transponder.
int32_t VRX_AppendSatellite(int32_t orbit, const char* name);
// First slot below the count with that orbit; else adds one and returns its
// slot (-1 when the table is full).
int32_t VRX_FindOrAddSatellite(int32_t orbit, const char* name);
// 0, or -1 for a slot that is not valid.
int32_t VRX_EditSatellite(int32_t sat, int32_t orbit, const char* name);
// Writes LNB set 2 when selector is 2, else set 1, and flag G. 0, or -1 for a
// slot above 100.
int32_t VRX_SetSatelliteLnb(int32_t sat, int32_t lowFrequency, int32_t highFrequency, int32_t lowFlag,
                            int32_t highFlag, int32_t settingB, int32_t settingC, int32_t settingD,
                            int32_t settingE, int32_t settingF, int32_t settingA, int32_t flagG,
                            int32_t selector);
// whole = 1 removes the satellite with its transponders and channels, whole =
// 0 only its channels. 0, or -1 for a slot above 99 or an empty slot.
int32_t VRX_DeleteSatellite(int32_t sat, int32_t whole);
// Stores the low 8 bits of tp as the satellite's default transponder; 0, or
// -1 for a satellite above 99.
int32_t VRX_SetDefaultTransponder(int32_t tp, int32_t sat);
// The name when sat is at most the count, else "?".
std::string VRX_GetSatelliteName(int32_t sat);
int32_t VRX_GetSatelliteOrbit(int32_t sat);
// The tuner below the count, else 0.
int32_t VRX_GetSatelliteTuner(int32_t sat);
// Rebuilds the display order for the sort mode in the settings.
void VRX_SortSatellites();
// Slot, name and orbit at a display position (-1, "?" and 0 beyond the table).
int32_t VRX_SatelliteAt(int32_t position);
std::string VRX_SatelliteNameAt(int32_t position);
int32_t VRX_SatelliteOrbitAt(int32_t position);
bool VRX_SatelliteHasServices(int32_t sat);

// ---- transponders -------------------------------------------------------------

struct VRX_TransponderArgs {
  int32_t satellite;
  uint32_t frequency;  // kHz
  int32_t polarisation;  // 1 horizontal
  int32_t symbolRate;
  int32_t modulation;
};

// Slot of the first matching transponder (made valid unless the tuner is
// cable), else of a newly inserted one; -1 when the satellite is not valid or
// 1365 transponders exist.
int32_t VRX_AddTransponder(const VRX_TransponderArgs& tp);
// As VRX_AddTransponder, but matches only valid transponders and moves a
// frequency-only tuner's match to the new frequency.
int32_t VRX_MatchOrInsertTransponder(const VRX_TransponderArgs& tp);
// Inserts after the satellite's run; the new slot, or -1.
int32_t VRX_InsertTransponder(int32_t sat, uint32_t frequency, int32_t polarisation, int32_t symbolRate,
                              int32_t modulation, uint16_t extra0, uint16_t extra1, uint16_t extra2,
                              uint16_t extra3);
// 0, or -1 for a slot from 1365 on. No clamping.
int32_t VRX_EditTransponder(int32_t tp, uint32_t frequency, int32_t polarisation, int32_t symbolRate,
                            int32_t modulation);
// Deletes the transponder's channels; keep = 0 also clears `valid`. 0 or -1.
int32_t VRX_DeleteTransponderServices(int32_t tp, int32_t keep);
// Satellite slot, or 0xFF when the slot is not valid or outside the table.
int32_t VRX_GetTransponderSatellite(int32_t tp);
uint32_t VRX_GetTransponderFreq(int32_t tp);
int32_t VRX_GetTransponderSymbolRate(int32_t tp);
int32_t VRX_GetTransponderPolar(int32_t tp);
int32_t VRX_GetTransponderSatByte(int32_t tp);
int32_t VRX_IsTransponderUsed(int32_t tp);
int32_t VRX_TransponderHasServices(int32_t tp);

// ---- channels -------------------------------------------------------------------

// A PID field has 13 bits; its highest value stands for "no PID" (a radio
// channel's video, a channel whose PIDs are not known yet).
inline constexpr int32_t kNoPid = 0x1FFF;
inline constexpr int32_t kHighestPid = kNoPid;

// The service id of a channel whose own is not known (a channel added by
// hand): an add never takes a channel with it for the same service.
inline constexpr int32_t kUnmatchedServiceId = 8191;

inline constexpr int32_t VRX_CHANNEL_TABLE_FULL = -10;
inline constexpr int32_t VRX_TRANSPONDER_OUT_OF_RANGE = -11;

// `tv` of the added or updated channel (1 or 0); -10 table full, -11 tp not
// below the transponder count, -1 sat not valid or no channel table.
int32_t VRX_AddChannel(int32_t sat, int32_t tp, const char* name, int32_t videoPid, int32_t audioPid,
                       int32_t pcrPid, int32_t serviceType, int32_t serviceId, int32_t scrambled,
                       int32_t casMask, const char* networkName, int32_t modeMask);
// Slot of the last successful add (0xFFFF before any).
int32_t VRX_GetLastChannel();
// Whether the last successful add updated an existing channel (same
// transponder and service id) rather than creating one.
bool lastAddUpdatedChannel();
// 0, or -1 outside the table; flag 0xFF skips choosing a new current channel.
int32_t VRX_DeleteChannel(int32_t ch, int32_t flag);
// 0, or -1 when from is not a stored channel or to exceeds the count.
int32_t VRX_MoveChannel(int32_t from, int32_t to);
int32_t VRX_GetChannelPids(int32_t ch, int32_t* videoPid, int32_t* audioPid, int32_t* pcrPid);
int32_t VRX_SetChannelNamePids(int32_t ch, const char* name, int32_t videoPid, int32_t audioPid, int32_t pcrPid);
// Fills the given out pointers (any may be null); 0, or -1 and nothing when
// ch exceeds the count.
int32_t VRX_GetChannelInfo(int32_t ch, int32_t* transponder, int32_t* serviceId, int32_t* videoPid,
                           int32_t* audioPid, int32_t* pcrPid, int32_t* added, int32_t* tv,
                           int32_t* audioFixed, int32_t* byte23High, int32_t* byte23Low, int32_t* byte37Bit7,
                           int32_t* byte37Low, int32_t* pcrTopBits, int32_t* audioTopBits,
                           int32_t* serviceType, int32_t* tpNibble);
std::string VRX_GetChannelName(int32_t ch);
int32_t VRX_GetChannelTransponder(int32_t ch);
int32_t VRX_GetChannelSatellite(int32_t ch);
int32_t VRX_GetChannelServiceId(int32_t ch);
int32_t VRX_IsTvChannel(int32_t ch);
int32_t VRX_IsChannelUsed(int32_t ch);
int32_t VRX_IsChannelLocked(int32_t ch);
int32_t VRX_IsChannelSkipped(int32_t ch);
int32_t VRX_IsChannelScrambled(int32_t ch);
void VRX_SetChannelLock(int32_t ch, int32_t on);
void VRX_SetChannelSkip(int32_t ch, int32_t on);
void VRX_SetChannelScrambled(int32_t ch, int32_t on);
int32_t VRX_GetChannelCas(int32_t ch);
void VRX_SetChannelCas(int32_t ch, int32_t mask);
int32_t VRX_GetChannelNetwork(int32_t ch);
void VRX_SetChannelNetwork(int32_t ch, int32_t net);
int32_t VRX_GetChannelFavourites(int32_t ch);
// 0, or -1 when a favourite list is full (earlier groups stay changed).
int32_t VRX_SetChannelFavourites(int32_t ch, int32_t mask);

// ---- networks and favourite groups ----------------------------------------------

// The name in the slot ("?" outside the table).
std::string VRX_GetNetworkName(int32_t net);
int32_t VRX_FindOrAddNetwork(const char* name);
int32_t VRX_RenameNetwork(int32_t net, const char* name);
// The kinds of favourite groups the editor shows.
inline constexpr int32_t kFavouriteKindRadio = 0;
inline constexpr int32_t kFavouriteKindTv = 1;
// The 512-byte group, or nullptr unless kind < 4 and group < 8.
const uint8_t* VRX_GetFavouriteGroup(int32_t kind, int32_t group);
// The group's name: its 15 name bytes up to the first NUL ("" outside the
// table).
std::string favouriteGroupName(int32_t kind, int32_t group);
// 0, or -1 outside the table; stores at most 15 bytes of the name.
int32_t VRX_RenameFavouriteGroup(int32_t kind, int32_t group, const char* name);

}  // namespace vrx
