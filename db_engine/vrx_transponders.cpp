// Transponder operations: matching, insertion inside the satellite's run,
// editing and deleting a transponder's channels.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"
#include "db_engine/vrx_tables.h"

namespace vrx {

namespace {

// Tuner kinds as compared with tunerOf(); each picks its own match rule in matches() and its own
// fields and limits in fillTuning().
constexpr uint8_t kSatelliteTuner = 0, kFrequencyOnlyTuner = 1, kCableTuner = 2;

bool insideTable(int tp) { return tp >= 0 && tp < kTransponderSlots; }

uint32_t frequencyDistance(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

// Whether the stored transponder and the requested one are the same carrier
// for the receiver's tuner.
bool matches(const uint8_t* rec, const VRX_TransponderArgs& tp, uint8_t tuner) {
  const int storedSat = int(getField(rec, tp_rec::satellite));
  // A record whose satellite has a different tuner kind never matches, whatever its tuning.
  if (tunerOf(storedSat) != tuner) return false;
  const uint32_t frequency = getField(rec, tp_rec::frequency);
  const int symbolRate = int(getField(rec, tp_rec::symbolRate));
  switch (tuner) {
    case kSatelliteTuner: {
      // A satellite carrier must also share satellite slot and polarisation bit; for example
      // 11778000 against 11779500 is 1500 apart, a match only with wideTolerance set, while symbol
      // rates 27500 and 27504 differ by 4 and match.
      const uint32_t tolerance = settingsField(settings_rec::wideTolerance) ? 3000 : 1000;
      return storedSat == satelliteSlot(tp.satellite) &&
             getField(rec, tp_rec::polarisation) == (uint32_t(tp.polarisation) & 1) &&
             frequencyDistance(frequency, tp.frequency) <= tolerance &&
             std::abs(symbolRate - (tp.symbolRate & 0xFFFF)) <= 5;
    }
    case kFrequencyOnlyTuner:
      // Only the frequency counts here, so a record on another satellite of the same tuner kind
      // can match.
      return frequencyDistance(frequency, tp.frequency) <= 1500;
    case kCableTuner:
      // Cable needs exact equality of frequency and of the low 16 bits of the symbol rate.
      return frequency == tp.frequency && symbolRate == (tp.symbolRate & 0xFFFF);
    default:
      return false;
  }
}

// The slot the satellite's next transponder goes to: after the end of its
// first run, or the count when it has none.
int insertionSlot(int sat) {
  EngineState& s = state();
  // With satellites 2,2,5,5,2 and count 5: sat 5 gives 4, sat 2 gives 2 (after its first run), and
  // an absent sat gives 5, an append.
  int tp = 0;
  while (tp < s.transponderCount && int(getField(s.transponder(tp), tp_rec::satellite)) != sat) ++tp;
  if (tp == s.transponderCount) return tp;
  while (tp < s.transponderCount && int(getField(s.transponder(tp), tp_rec::satellite)) == sat) ++tp;
  return tp;
}

// Opens slot `at` by moving the later records up one slot; channels follow.
void openSlot(int at) {
  EngineState& s = state();
  // memmove handles the overlap; the caller has checked that transponderCount is below the table
  // size.
  std::memmove(s.transponder(at + 1), s.transponder(at), size_t(s.transponderCount - at) * kTpRecSize);
  if (!s.hasChannelTable()) return;
  // Channels pointing at the moved records are raised by one so they still name the same
  // transponder.
  for (int ch = 0; ch < s.channelCount; ++ch) {
    uint8_t* rec = s.channel(ch);
    const uint32_t tp = getField(rec, ch_rec::transponder);
    if (int(tp) >= at) setField(rec, ch_rec::transponder, tp + 1);
  }
}

uint32_t clamp(uint32_t value, uint32_t low, uint32_t high) { return std::min(std::max(value, low), high); }

void fillTuning(uint8_t* rec, uint8_t tuner, uint32_t frequency, int32_t polarisation, int32_t symbolRate,
                int32_t modulation) {
  // Only the low 16 bits of the symbol rate are kept before clamping.
  const uint32_t rate = uint32_t(symbolRate) & 0xFFFF;
  switch (tuner) {
    case kSatelliteTuner:
      // Frequency is limited to 3000000..13400000 and symbol rate to 1000..45100, so 2000000 is
      // stored as 3000000; polarisation is stored as given.
      setField(rec, tp_rec::frequency, clamp(frequency, 3000000, 13400000));
      setField(rec, tp_rec::symbolRate, clamp(rate, 1000, 45100));
      setField(rec, tp_rec::polarisation, uint32_t(polarisation));
      break;
    case kFrequencyOnlyTuner:
      // Frequency-only keeps the frequency unclamped; the other tuning fields stay zero from the
      // caller's memset.
      setField(rec, tp_rec::frequency, frequency);
      break;
    case kCableTuner:
      // Cable limits frequency to 40000..870000 and symbol rate to 1000..7500 and keeps modulation
      // as given.
      setField(rec, tp_rec::frequency, clamp(frequency, 40000, 870000));
      setField(rec, tp_rec::symbolRate, clamp(rate, 1000, 7500));
      setField(rec, tp_rec::modulation, uint32_t(modulation));
      break;
    default:
      break;
  }
}

// AnySlot searches every record and marks a matching satellite or frequency-only record valid; the
// other scope skips unused records and moves a frequency-only match to the requested frequency.
enum class MatchScope { AnySlot, ValidSlotsMovingFrequency };

int32_t addOrMatch(const VRX_TransponderArgs& tp, MatchScope scope) {
  const int sat = satelliteSlot(tp.satellite);
  if (!isValidSatelliteSlot(sat)) return -1;
  EngineState& s = state();
  const uint8_t tuner = tunerOf(sat);
  // The first matching slot in table order wins.
  for (int slot = 0; slot < s.transponderCount; ++slot) {
    uint8_t* rec = s.transponder(slot);
    const bool valid = getField(rec, tp_rec::valid);
    if (scope == MatchScope::ValidSlotsMovingFrequency && !valid) continue;
    if (!matches(rec, tp, tuner)) continue;
    if (scope == MatchScope::AnySlot) {
      // A cable match keeps its stored valid flag.
      if (tuner != kCableTuner) setField(rec, tp_rec::valid, 1);
    } else if (tuner == kFrequencyOnlyTuner) {
      // Later matches then measure their 1500 tolerance from this new frequency.
      setField(rec, tp_rec::frequency, tp.frequency);
    }
    return slot;
  }
  // No match: a new record with zero extra words, or -1 from the insert when the table is full.
  return VRX_InsertTransponder(sat, tp.frequency, tp.polarisation, tp.symbolRate, tp.modulation, 0, 0, 0, 0);
}

}  // namespace

int32_t VRX_AddTransponder(const VRX_TransponderArgs& tp) { return addOrMatch(tp, MatchScope::AnySlot); }

int32_t VRX_MatchOrInsertTransponder(const VRX_TransponderArgs& tp) {
  return addOrMatch(tp, MatchScope::ValidSlotsMovingFrequency);
}

int32_t VRX_InsertTransponder(int32_t sat, uint32_t frequency, int32_t polarisation, int32_t symbolRate,
                              int32_t modulation, uint16_t extra0, uint16_t extra1, uint16_t extra2,
                              uint16_t extra3) {
  EngineState& s = state();
  const int satellite = satelliteSlot(sat);
  if (s.transponderCount >= kTransponderSlots || !isValidSatelliteSlot(satellite)) return -1;
  const int slot = insertionSlot(satellite);
  // An append needs no move; an insert inside the table shifts later records and their channel
  // references.
  if (slot < s.transponderCount) openSlot(slot);

  uint8_t* rec = s.transponder(slot);
  // Zeroing first leaves fields that fillTuning does not set for this tuner at 0.
  std::memset(rec, 0, kTpRecSize);
  setField(rec, tp_rec::satellite, uint32_t(satellite));
  fillTuning(rec, tunerOf(satellite), frequency, polarisation, symbolRate, modulation);
  setField(rec, tp_rec::valid, 1);
  const uint16_t extra[4] = {extra0, extra1, extra2, extra3};
  for (int i = 0; i < 4; ++i) setField(rec, tp_rec::extraWord[i], extra[i]);
  // Slots returned earlier at or after this slot now name records one higher.
  ++s.transponderCount;
  return slot;
}

int32_t VRX_EditTransponder(int32_t tp, uint32_t frequency, int32_t polarisation, int32_t symbolRate,
                            int32_t modulation) {
  // Only the low 16 bits count, so 0x10003 is slot 3; the check is against the table size, not
  // transponderCount.
  const int slot = wideSlot(tp);
  if (!insideTable(slot)) return -1;
  uint8_t* rec = state().transponder(slot);
  // Values are written unclamped and unmasked, unlike on insert; satellite, valid flag and
  // position stay.
  setField(rec, tp_rec::frequency, frequency);
  setField(rec, tp_rec::polarisation, uint32_t(polarisation));
  setField(rec, tp_rec::symbolRate, uint32_t(symbolRate));
  setField(rec, tp_rec::modulation, uint32_t(modulation));
  return 0;
}

int32_t VRX_DeleteTransponderServices(int32_t tp, int32_t keep) {
  const int slot = wideSlot(tp);
  if (!insideTable(slot)) return -1;
  EngineState& s = state();
  uint8_t* rec = s.transponder(slot);
  setField(rec, tp_rec::hasServices, 0);
  if (!keep) setField(rec, tp_rec::valid, 0);
  if (!s.hasChannelTable()) return 0;
  // Each added channel on this transponder goes through VRX_DeleteChannel with 0 as its second
  // argument.
  for (int ch = 0; ch < s.channelCount; ++ch) {
    const uint8_t* channel = s.channel(ch);
    if (getField(channel, ch_rec::added) && int(getField(channel, ch_rec::transponder)) == slot)
      VRX_DeleteChannel(ch, 0);
  }
  return 0;
}

int32_t VRX_GetTransponderSatellite(int32_t tp) {
  const int slot = wideSlot(tp);
  // An unused or out-of-table slot gives 0xFF here, while the getters below return 0 only out of
  // table and report an unused record's stored fields.
  if (!insideTable(slot) || !getField(state().transponder(slot), tp_rec::valid)) return 0xFF;
  return int32_t(getField(state().transponder(slot), tp_rec::satellite));
}

uint32_t VRX_GetTransponderFreq(int32_t tp) {
  const int slot = wideSlot(tp);
  return insideTable(slot) ? getField(state().transponder(slot), tp_rec::frequency) : 0;
}

int32_t VRX_GetTransponderSymbolRate(int32_t tp) {
  const int slot = wideSlot(tp);
  return insideTable(slot) ? int32_t(getField(state().transponder(slot), tp_rec::symbolRate)) : 0;
}

int32_t VRX_GetTransponderPolar(int32_t tp) {
  const int slot = wideSlot(tp);
  return insideTable(slot) ? int32_t(getField(state().transponder(slot), tp_rec::polarisation)) : 0;
}

int32_t VRX_GetTransponderSatByte(int32_t tp) {
  const int slot = wideSlot(tp);
  return insideTable(slot) ? int32_t(getField(state().transponder(slot), tp_rec::satellite)) : 0;
}

int32_t VRX_IsTransponderUsed(int32_t tp) {
  const int slot = wideSlot(tp);
  return insideTable(slot) ? int32_t(getField(state().transponder(slot), tp_rec::valid)) : 0;
}

int32_t VRX_TransponderHasServices(int32_t tp) {
  const int slot = wideSlot(tp);
  return insideTable(slot) ? int32_t(getField(state().transponder(slot), tp_rec::hasServices)) : 0;
}

}  // namespace vrx
