#include "db_engine/default_tables.h"

#include <cctype>
#include <cstring>

namespace vrx {

namespace defaults {
namespace {

// Compile-time little-endian stores for building the factory byte blocks below.
template <std::size_t N>
constexpr void put16(std::array<uint8_t, N>& b, std::size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

template <std::size_t N>
constexpr void put32(std::array<uint8_t, N>& b, std::size_t at, uint32_t v) {
  put16(b, at, static_cast<uint16_t>(v));
  put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

template <std::size_t N>
constexpr void fill(std::array<uint8_t, N>& b, std::size_t from, std::size_t count, uint8_t v) {
  for (std::size_t i = 0; i < count; ++i) b[from + i] = v;
}

// A satellite template: LNB set 2 repeats set 1, default transponder 0, only `valid` set in byte 15.
// lnbByte16..18 pack tuner/A, B/C and D/E/F; the frequency words keep their flag bits 0.
constexpr std::array<uint8_t, 32> satelliteTemplate(uint8_t lnbByte16, uint8_t lnbByte17, uint8_t lnbByte18,
                                                    uint16_t lowMhz, uint16_t highMhz) {
  std::array<uint8_t, 32> t{};
  t[14] = 0;     // default transponder
  t[15] = 0x01;  // valid
  t[16] = lnbByte16;
  t[17] = lnbByte17;
  t[18] = lnbByte18;
  t[19] = lnbByte16;
  t[20] = lnbByte17;
  t[21] = lnbByte18;  // flag G (bit 7) stays 0
  put16(t, 22, lowMhz);
  put16(t, 24, highMhz);
  put16(t, 26, lowMhz);
  put16(t, 28, highMhz);
  return t;
}

}  // namespace

// Universal Ku LNB (9750/10600 MHz): tuner 0, A 0, B 0, C 1, D 1, E 0, F 1.
const std::array<uint8_t, 32> kKuSatelliteTemplate = satelliteTemplate(0x00, 0x10, 0x41, 9750, 10600);
// Single-oscillator C-band LNB (5150 MHz): as Ku with setting A 3.
const std::array<uint8_t, 32> kCBandSatelliteTemplate = satelliteTemplate(0x18, 0x10, 0x41, 5150, 5150);

const std::array<DefaultSatellite, kDefaultSatelliteCount> kDefaultSatellites = {{
    {"A.Bird1", 3475, false},   {"A.Bird2", 3520, false},    {"A.Bird3", 3550, false},   {"Agila2", 1460, false},
    {"Amos1", 3560, false},     {"APStar1", 1380, false},    {"APStar1A", 1340, false},  {"APStar2R", 765, false},
    {"Arab2/3A", 260, false},   {"Arab2B", 305, false},      {"Asiasat2", 1005, true},   {"Asiasat3S", 1055, true},
    {"Asiasat4", 1220, true},   {"Astra1", 192, false},      {"Astra2", 282, false},     {"Astra3A", 235, false},
    {"ChinaStar1", 875, false}, {"Europe1", 450, false},     {"Eutel2F2", 480, false},   {"Eutel2F3", 215, false},
    {"EutelW1", 100, false},    {"EutelW2", 160, false},     {"EutelW3", 70, false},     {"EutelW4", 360, false},
    {"Expr1R", 400, false},     {"Expr3", 3490, false},      {"Expr6", 800, false},      {"Hellas2", 390, false},
    {"Hispasat", 3300, false},  {"Hotbird", 130, false},     {"Insat2E/3B", 830, false}, {"Insat3A", 935, false},
    {"Intel907", 3325, false},  {"Intel701", 1800, false},   {"Intel804", 1760, false},  {"Intel704", 660, false},
    {"Intel705", 3100, false},  {"Intel706", 3070, false},   {"Intel801", 3285, false},  {"Intel805", 3045, false},
    {"Intel901", 3420, false},  {"Intel902", 620, false},    {"Intel903", 3255, false},  {"Intel904", 600, false},
    {"Intel905", 3355, false},  {"Intel906", 640, false},    {"Jcsat2A", 1540, false},   {"Jcsat3", 1280, false},
    {"Jcsat4A", 1240, false},   {"Koreasat3", 1160, false},  {"Lmi1", 750, false},       {"Measat1", 915, false},
    {"Measat2", 1480, false},   {"Bonum1", 560, false},      {"Nahuel1", 2880, false},   {"Nilesat", 3530, false},
    {"Nss6", 950, false},       {"Nss703", 570, false},      {"Nss7", 3380, false},      {"Nss806", 3195, false},
    {"PalapaC2", 1130, false},  {"PanamSat1R", 3150, false}, {"PanamSat2", 1690, false}, {"PanamSat6", 3170, false},
    {"Panam7/10", 685, false},  {"PanamSat8", 1660, false},  {"PanamSat9", 3020, false}, {"Sinosat1", 1105, false},
    {"Sirius2/3", 50, false},   {"ST1", 880, false},         {"Telcom1", 1080, false},   {"T.Star11", 3225, false},
    {"T.Star12", 3450, false},  {"T.Star18", 1380, false},   {"Thaicom1A", 1200, false}, {"Thaicom2/3", 785, false},
    {"Thor", 3592, false},      {"Turk1C", 420, false},      {"Yamal202", 490, false},   {"Yamal102", 898, false},
    {"EutelW6", 215, false},
}};

// ---- Favourite groups ---------------------------------------------------------------------------

namespace {
constexpr std::array<const char*, 8> kRadioGroupNames = {"Pop",    "Rock", "R&B",     "Dance",
                                                         "Oldies", "News", "Radio 1", "Radio 2"};
// The receiver's TV group 5 carries a trailing blank.
constexpr std::array<const char*, 8> kTvGroupNames = {"Movie", "Music", "Sports", "Drama",
                                                      "Kids",  "News ", "TV 1",   "TV 2"};
}  // namespace

const char* favouriteGroupName(int groupNumber) {
  if (groupNumber < 0 || groupNumber >= kFavouriteGroupCount) return nullptr;
  const int kind = groupNumber / 8;
  const int group = groupNumber % 8;
  return (kind % 2 == 0) ? kRadioGroupNames[group] : kTvGroupNames[group];
}

// ---- Languages ----------------------------------------------------------------------------------

// Bibliographic codes; duplicates (PER, SCR) are the receiver's own and the first one wins.
const std::array<const char*, kLanguageCodeCount> kLanguageCodesFirst = {
    "XXX", "AFR", "ALB", "ARA", "ARM", "AZE", "BAQ", "BAT", "BEN", "BUL", "BUR", "CAT", "CAU", "CEL",
    "CHI", "CZE", "DAN", "DUT", "EGY", "ENG", "EST", "PER", "FIN", "FRE", "GAE", "GEM", "GEO", "GER",
    "GRE", "HUN", "ICE", "IRI", "ITA", "JAV", "KUR", "LAT", "LAV", "LIT", "MAC", "MAO", "MAY", "MLT",
    "NOR", "OTO", "PER", "POL", "POR", "RON", "RUS", "SCO", "SCR", "SCR", "SLO", "SLV", "SOM", "SPA",
    "SUN", "SWE", "TGL", "THA", "TIB", "TUK", "TUR", "UKR", "URD", "UZB", "WEL", "YID", "IND"};

// Terminology codes for the same languages, index for index.
const std::array<const char*, kLanguageCodeCount> kLanguageCodesSecond = {
    "XXX", "AFR", "SQI", "ARA", "HYE", "AZE", "EUS", "BAT", "BEN", "BUL", "MYA", "CAT", "CAU", "CEL",
    "ZHO", "CES", "DAN", "NLD", "EGY", "ENG", "EST", "FAS", "FIN", "FRA", "GDH", "GEM", "KAT", "DEU",
    "ELL", "HUN", "ISL", "GAI", "ITA", "JAW", "KUR", "LAT", "LAV", "LIT", "MKE", "MRI", "MSA", "MLT",
    "NOR", "OTO", "FAS", "POL", "POR", "RUM", "RUS", "SCO", "SCR", "SCR", "SLK", "SLV", "SOM", "ESL",
    "SUN", "SVE", "TGL", "THA", "BOD", "TUK", "OTA", "UKR", "URD", "UZB", "CYM", "YID", "IND"};

int languageCodeIndex(std::string_view text) {
  // A text shorter than three characters matches no code.
  if (text.size() < 3) return kDefaultLanguageIndex;
  char key[4] = {};
  for (int i = 0; i < 3; ++i) key[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  for (const auto* list : {&kLanguageCodesFirst, &kLanguageCodesSecond}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (std::strcmp((*list)[i], key) == 0) return static_cast<int>(i);
    }
  }
  return kDefaultLanguageIndex;
}

// ---- Conditional-access systems -----------------------------------------------------------------

const std::array<CasSystem, kCasSystemCount> kCasSystems = {{
    {"Viaccess", 0x0002},
    {"Irdeto", 0x0004},
    {"Seca", 0x0001},
    {"Nagravision", 0x0200},
    {"Cryptoworks", 0x0040},
    {"Skycrypt", 0x0400},
    {"Betacrypt", 0x0100},
    {"Conax", 0x0010},
    {"Power VU", 0x0080},
    {"Videoguard", 0x0008},
    {"Dreamcrypt", 0x0800},
}};

// ---- Factory EEPROM contents --------------------------------------------------------------------

namespace {

constexpr std::array<uint8_t, 256> makeSettingsTemplate() {
  std::array<uint8_t, 256> s{};
  s[settings::kDatabaseMark] = settings::kInitialisedMark;
  s[1] = 0x01;  // OSD style
  s[settings::kServiceSetupByte] = 0;
  fill(s, settings::kLanguages, settings::kLanguageCount,
       kDefaultLanguageIndex);  // menu, audio 1/2, subtitle, teletext
  put16(s, 8, 0x0000);          // parental PIN 0000
  s[10] = 0;                    // parental lock off
  s[11] = 1;                    // menu lock on
  s[12] = 2;                    // TV standard: auto
  s[13] = 0;                    // aspect 4:3
  s[14] = 1;                    // letterbox
  s[15] = 0;                    // SCART RGB off
  s[settings::kSecondDatabaseMark] = settings::kInitialisedMark;
  s[17] = 8;                               // OSD transparency (of 16)
  s[18] = 5;                               // info banner seconds
  s[19] = 1;                               // channel change: black screen
  s[20] = 100;                             // volume
  s[21] = 0;                               // mute off
  s[22] = 1;                               // audio mode stereo
  s[23] = 3;                               // UHF modulator channel group
  put16(s, 28, 36);                        // RF modulator channel
  put16(s, 32, 0x0000);                    // time offset from GMT, minutes
  put16(s, 34, 0);                         // sleep timer minutes
  put16(s, 36, 0);                         // wake-up timer minutes
  s[38] = 0;                               // summer time off
  s[settings::kTvSatellite] = 13;          // Astra1
  put16(s, settings::kTvChannel, 0xFFFF);  // no current TV channel
  s[settings::kByte42] = 48;
  s[43] = 0;
  put16(s, 44, 0xFFFF);  // previous TV channel: none
  s[46] = 0;             // DiSEqC off
  s[47] = 0;             // motor off
  put16(s, 58, 0x0000);  // site longitude, tenths of a degree
  put16(s, 60, 0x0000);  // site latitude, tenths of a degree
  put16(s, 62, 0x0000);  // motor limits
  put16(s, 74, 0xFFFF);  // last tuned transponder: none
  put16(s, 76, 0xFFFF);
  put16(s, 82, 9750);   // last LNB low oscillator, MHz
  put16(s, 84, 10600);  // last LNB high oscillator, MHz
  put16(s, 86, 11700);  // LNB switching frequency, MHz
  put16(s, 88, 0);
  put16(s, 98, 0xFFFF);  // timers 1..4: unused
  put16(s, 100, 0xFFFF);
  put16(s, 102, 0xFFFF);
  put16(s, 104, 0xFFFF);
  put16(s, 112, 0xFFFF);  // previous radio channel: none
  put16(s, 114, 0xFFFF);
  put16(s, settings::kRadioChannel, 0xFFFF);  // no current radio channel
  s[settings::kRadioSatellite] = 29;          // Hotbird
  s[119] = 0;
  put16(s, 142, 0);
  put32(s, 156, 0);       // power-on count
  put16(s, 160, 0x0100);  // software version 1.00
  put16(s, 162, 0x0001);  // hardware revision
  put16(s, 164, 0);
  put16(s, 192, 0);
  put16(s, 194, 0);
  s[settings::kNumberBySatellite] = 0;  // numbers run over all satellites
  s[settings::kWideTolerance] = 0;      // normal transponder tolerance
  s[200] = 1;                           // auto-scan stores free channels only off/on
  s[201] = 1;
  s[settings::kSatelliteOrder] = 0;  // satellites in slot order
  return s;
}

// Block A: receiver status words, a scan window and three remembered tuning positions.
constexpr std::array<uint8_t, 128> makeReceiverBlockA() {
  std::array<uint8_t, 128> b{};
  put16(b, 0, 0x0001);  // block version
  put16(b, 2, 0x0000);
  put16(b, 4, 950);     // IF range start, MHz
  put16(b, 6, 2150);    // IF range end, MHz
  put32(b, 8, 0);       // scan flags
  put16(b, 16, 22000);  // scan symbol rate
  struct Position {
    uint32_t frequency, oscillator;
    uint16_t symbolRate;
    uint8_t b74, b75, b77;
  };
  constexpr Position positions[2] = {
      {11778000, 10600000, 27500, 13, 0x91, 0x01},
      {11034000, 9750000, 27500, 29, 0x90, 0x01},
  };
  for (std::size_t k = 0; k < 2; ++k) {
    const std::size_t at = 64 + 28 * k;
    put32(b, at, positions[k].frequency);
    put32(b, at + 4, positions[k].oscillator);
    put16(b, at + 8, positions[k].symbolRate);
    b[at + 10] = positions[k].b74;  // satellite slot, 22 kHz tone in bit 7
    b[at + 11] = positions[k].b75;  // DiSEqC port, LNB power, polarisation
    b[at + 13] = positions[k].b77;  // tuner flags
  }
  put32(b, 120, 10700000);  // third position: band start, kHz
  put32(b, 124, 12750000);  // band end, kHz
  return b;
}

// Four 12-byte records: tuner calibration per LNB input.
constexpr std::array<uint8_t, 48> makeShortRecords() {
  std::array<uint8_t, 48> r{};
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t at = 12 * k;
    r[at] = static_cast<uint8_t>(k);  // input number
    r[at + 1] = 0x21;                 // gain steps low/high nibble
    r[at + 2] = 0x80;                 // AGC threshold
    r[at + 3] = 0x10;
    put16(r, at + 8, 0x0190);  // lock timeout, ms
  }
  return r;
}

// The tuning record: the transponder the receiver tunes to at start.
constexpr std::array<uint8_t, 36> makeTuningRecord() {
  std::array<uint8_t, 36> t{};
  put32(t, 0, 11778000);  // frequency, kHz
  put16(t, 4, 27500);     // symbol rate
  t[6] = 13;              // satellite slot (Astra1)
  put16(t, 10, 0);
  put16(t, 12, 0);
  put16(t, 14, 0);
  t[16] = 0x01 | (5u << 5);  // valid, vertical (bit 3 clear), from the factory list
  put16(t, 24, 0xFFFF);      // video PID: none
  put16(t, 26, 0xFFFF);      // audio PID: none
  put16(t, 28, 0xFFFF);      // PCR PID: none
  return t;
}

// Block C: front-panel and remote-control settings, the rest reserved.
constexpr std::array<uint8_t, 128> makeReceiverBlockC() {
  std::array<uint8_t, 128> b{};
  b[0] = 0x5A;            // block signature
  b[1] = 0x01;            // version
  b[2] = 3;               // front-panel brightness
  b[3] = 1;               // show channel number on the display
  b[4] = 0;               // remote-control code set
  b[5] = 1;               // standby clock on
  fill(b, 16, 16, 0xFF);  // learnt key codes: none
  return b;
}

// Filter and sort settings of the service list: records 0..3 (radio/TV in TV mode, radio/TV in radio
// mode), repeated as records 4..7. Every filter is off except mode, `added` and skip; pattern "*".
constexpr std::array<uint8_t, 256> makeListViewDefaults() {
  std::array<uint8_t, 256> v{};
  for (std::size_t r = 0; r < 8; ++r) {
    const std::size_t k = r % 4;
    const std::size_t at = 32 * r;
    v[at + 0] = static_cast<uint8_t>(k);  // kind
    fill(v, at + 1, 4, 0xFF);             // favourite mask, CAS filter, network filter low byte
    v[at + 5] = 0;
    fill(v, at + 6, 3, 0xFF);      // transponder and satellite filters
    v[at + 9] = 0;                 // no sorting
    v[at + 10] = (k < 2) ? 1 : 2;  // mode
    v[at + 11] = 1;                // `added`
    v[at + 12] = 0xFF;             // lock filter off
    v[at + 13] = 0xFF;
    v[at + 14] = 0;  // skipped channels hidden
    v[at + 15] = 0xFF;
    v[at + 16] = '*';  // name pattern, NUL-terminated
  }
  return v;
}

}  // namespace

const std::array<uint8_t, 256> kSettingsTemplate = makeSettingsTemplate();
const std::array<uint8_t, 128> kReceiverBlockA = makeReceiverBlockA();
const std::array<uint8_t, 48> kShortRecords = makeShortRecords();
const std::array<uint8_t, 36> kTuningRecord = makeTuningRecord();
const std::array<uint8_t, 128> kReceiverBlockC = makeReceiverBlockC();
const std::array<uint8_t, 256> kListViewDefaults = makeListViewDefaults();

// ---- Default services ---------------------------------------------------------------------------

const std::array<DefaultServiceSatellite, 3> kDefaultServiceSatellites = {{
    //  name         low  flag  high  flag  A  B  C  D  E  F  G
    {"ASIASAT2", 5150, 1, 5150, 1, 3, 5, 1, 0, 0, 1, 0},
    {"ASIASAT3", 5150, 0, 5150, 0, 3, 3, 1, 0, 0, 1, 0},
    {"KOREASAT3", 10750, 0, 10750, 0, 3, 6, 1, 0, 0, 1, 0},
}};

const std::array<DefaultServiceTransponder, 5> kDefaultServiceTransponders = {{
    {0, 3880000, 1, 20400},   // T1 ASIASAT2 H
    {0, 4000000, 1, 28125},   // T2 ASIASAT2 H
    {0, 3660000, 0, 27500},   // T3 ASIASAT2 V
    {1, 4020000, 0, 27250},   // T4 ASIASAT3 V
    {2, 11862000, 0, 21300},  // T5 KOREASAT3 V
}};

const std::array<DefaultServiceChannel, 33> kDefaultServiceChannels = {{
    // sat tp  name                video  audio  PCR  type  sid
    {0, 0, "H/12V/22K/D3", 7160, 7120, 7160, 1, 8},
    {1, 3, "V/0 V/0 K/D1", 514, 670, 130, 1, 3},
    {0, 1, "RTR Planeta", 2305, 2306, 2690, 1, 1},
    {0, 1, "RAI Internation", 513, 644, 513, 1, 3},
    {0, 1, "TVE", 514, 648, 514, 1, 4},
    {0, 1, "RAI Internation", 0, 657, 657, 0, 18},
    {0, 1, "RTPi", 517, 700, 8190, 1, 30},
    {0, 1, "DW1", 0, 2307, 2688, 0, 6},
    {0, 1, "DW2", 0, 2308, 2688, 0, 7},
    {0, 1, "DW8", 0, 2309, 2688, 0, 8},
    {0, 1, "YLESAT1", 0, 2310, 2310, 0, 9},
    {0, 1, "WRN", 0, 2311, 2311, 0, 10},
    {0, 1, "RFI Actualite", 0, 1704, 1704, 0, 12},
    {0, 1, "RFI Asia", 0, 1700, 1700, 0, 13},
    {0, 1, "REE", 0, 649, 649, 0, 11},
    {0, 1, "RAIRadio", 0, 656, 656, 0, 16},
    {0, 1, "RNW", 0, 2312, 272, 0, 15},
    {0, 1, "WRN Mul AAP", 0, 2314, 2314, 0, 14},
    {0, 1, "RCI Radio", 0, 2313, 2690, 0, 17},
    {0, 1, "DW4", 0, 2316, 2688, 0, 19},
    {0, 1, "DW5", 0, 2317, 2688, 0, 20},
    {0, 1, "DW6", 0, 2318, 2688, 0, 21},
    {0, 1, "DW9", 0, 2319, 2689, 0, 22},
    {0, 1, "RDP Internation", 0, 704, 704, 0, 23},
    {0, 1, "YLESAT2", 0, 2320, 2320, 0, 25},
    {0, 1, "RDP Antenna 1", 0, 705, 705, 0, 24},
    {0, 2, "KUWAIT SP. CH", 2560, 2561, 2560, 1, 13},
    {0, 2, "Radio Sarasari", 0, 2693, 2689, 0, 17},
    {0, 2, "IRIB3", 2695, 2690, 2695, 1, 14},
    {0, 2, "Radio Quran & R", 0, 2694, 2688, 0, 18},
    {0, 2, "AL-ALAM", 513, 651, 8190, 1, 7},
    {2, 4, "KBS1", 816, 817, 816, 1, 303},
    {2, 4, "KBS Korea", 928, 929, 928, 1, 310},
}};

}  // namespace defaults

}  // namespace vrx
