#pragma once
// The receiver's factory database: the contents that a reset installs.
// Plain data only; the engine's defaults operations copy them into the record tables.
// Every byte block is in the engine's memory form (little-endian, bit-fields from bit 0).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vrx {

namespace defaults {

// ---- Satellites -------------------------------------------------------------------------------

struct DefaultSatellite {
  const char* name;  // at most 11 characters
  uint16_t orbit;    // tenths of a degree east; west positions as 3600 - w
  bool cBand;        // true: built from the C-band template, else from the Ku template
};

inline constexpr std::size_t kDefaultSatelliteCount = 81;
extern const std::array<DefaultSatellite, kDefaultSatelliteCount> kDefaultSatellites;

// 32-byte satellite records with name and orbit left zero; a default satellite is its template with
// the name put into bytes 0..11 and the orbit into bytes 12..13.
extern const std::array<uint8_t, 32> kKuSatelliteTemplate;
extern const std::array<uint8_t, 32> kCBandSatelliteTemplate;

// The special satellite every factory database provides, built from the Ku template.
inline constexpr int kSmatvSlot = 99;
inline constexpr const char* kSmatvName = "SMATV";

// ---- Transponders -----------------------------------------------------------------------------

// One entry of the factory transponder list. The flag byte holds the polarisation in bit 0
// (1 horizontal) when its bits 4..6 are clear; other forms carry a cable modulation.
struct DefaultTransponder {
  uint32_t frequency;   // kHz
  uint16_t symbolRate;  // kilosymbols per second
  uint8_t satellite;    // satellite slot
  uint8_t flags;
};

inline constexpr std::size_t kDefaultTransponderCount = 985;
extern const std::array<DefaultTransponder, kDefaultTransponderCount> kDefaultTransponders;

// ---- Networks and favourite groups ------------------------------------------------------------

// Network slot 0 after a reset; it stands for "no network".
inline constexpr const char* kDefaultNetworkName = "None";

inline constexpr int kFavouriteGroupCount = 32;  // kind x 8 + group; kinds 0 radio, 1 TV, 2 and 3 repeat them
inline constexpr std::size_t kFavouriteNameSize = 15;

// Name of favourite group `groupNumber` (0..31); nullptr outside that range.
const char* favouriteGroupName(int groupNumber);

// ---- Languages --------------------------------------------------------------------------------

inline constexpr std::size_t kLanguageCodeCount = 69;
extern const std::array<const char*, kLanguageCodeCount> kLanguageCodesFirst;
extern const std::array<const char*, kLanguageCodeCount> kLanguageCodesSecond;

// The receiver falls back to English, which is also this index in the list.
inline constexpr int kDefaultLanguageIndex = 19;

// Index of a language code: the first three characters of `text` in capitals, looked up in the
// first list, then in the second; kDefaultLanguageIndex when neither holds it.
int languageCodeIndex(std::string_view text);

// ---- Conditional-access systems ---------------------------------------------------------------

struct CasSystem {
  const char* name;
  uint16_t bit;  // the bit of a channel's CAS mask that names this system
};

inline constexpr std::size_t kCasSystemCount = 11;
extern const std::array<CasSystem, kCasSystemCount> kCasSystems;  // in the order the editor lists them

// ---- Factory EEPROM contents ------------------------------------------------------------------

extern const std::array<uint8_t, 256> kSettingsTemplate;  // region 0xe0003000, the system settings
extern const std::array<uint8_t, 128> kReceiverBlockA;    // region 0xe0002000
extern const std::array<uint8_t, 48> kShortRecords;       // region 0xe0007000, 4 records of 12 bytes
extern const std::array<uint8_t, 36> kTuningRecord;       // region 0xe0007010
extern const std::array<uint8_t, 128> kReceiverBlockC;    // region 0xe0008000
extern const std::array<uint8_t, 256> kListViewDefaults;  // region 0xe0006000, 8 records of 32 bytes

// Settings bytes the engine itself relies on.
namespace settings {
inline constexpr std::size_t kDatabaseMark = 0;
inline constexpr std::size_t kServiceSetupByte = 2;
inline constexpr std::size_t kLanguages = 3;  // 5 bytes
inline constexpr std::size_t kLanguageCount = 5;
inline constexpr std::size_t kSecondDatabaseMark = 16;
inline constexpr std::size_t kTvSatellite = 39;
inline constexpr std::size_t kTvChannel = 40;  // 16-bit
inline constexpr std::size_t kByte42 = 42;
inline constexpr std::size_t kRadioChannel = 116;  // 16-bit
inline constexpr std::size_t kRadioSatellite = 118;
inline constexpr std::size_t kNumberBySatellite = 196;
inline constexpr std::size_t kWideTolerance = 197;
inline constexpr std::size_t kSatelliteOrder = 254;
inline constexpr uint8_t kInitialisedMark = 5;
}  // namespace settings

// ---- Default services -------------------------------------------------------------------------

// A satellite appended (orbit 0) with the values of its first LNB set.
struct DefaultServiceSatellite {
  const char* name;
  uint16_t lowFrequency;  // MHz
  uint8_t lowFlag;
  uint16_t highFrequency;  // MHz
  uint8_t highFlag;
  uint8_t a, b, c, d, e, f, g;  // LNB settings A..F and the satellite-wide flag G
};

struct DefaultServiceTransponder {
  uint8_t satellite;     // index into kDefaultServiceSatellites
  uint32_t frequency;    // kHz
  uint8_t polarisation;  // 1 horizontal, 0 vertical
  uint16_t symbolRate;
};

struct DefaultServiceChannel {
  uint8_t satellite;    // index into kDefaultServiceSatellites
  uint8_t transponder;  // index into kDefaultServiceTransponders
  const char* name;
  uint16_t videoPid;
  uint16_t audioPid;
  uint16_t pcrPid;
  uint8_t serviceType;  // 1 television, 0 radio
  uint16_t serviceId;
};

extern const std::array<DefaultServiceSatellite, 3> kDefaultServiceSatellites;
extern const std::array<DefaultServiceTransponder, 5> kDefaultServiceTransponders;
extern const std::array<DefaultServiceChannel, 33> kDefaultServiceChannels;
inline constexpr const char* kDefaultServiceNetworkName = "European Bouque";

}  // namespace defaults

}  // namespace vrx
