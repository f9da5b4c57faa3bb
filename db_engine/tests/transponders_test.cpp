// Transponder operations: matching by tuner, insertion inside the satellite's
// run with the channels following, clamping, editing and deleting services.
#include <gtest/gtest.h>

#include <vector>

#include "db_engine/test_support/engine_fixture.h"

namespace vrx {

namespace {

using vrx::test::BlankEngineTest;
using vrx::getField;
using vrx::setField;

// Tests the transponder table through the engine's exported calls: how a new transponder matches
// an existing one for each tuner kind, where an insert lands in the table and how channel
// references follow it, clamping on insert, raw edits, deleting services, and getters on slots
// outside the table. The fixture adds Hotbird and then Astra, which the expectations below treat
// as satellite slots 0 and 1. Table-driven tests call SetUp() again for each case so that every
// case starts from those two satellites alone. setTuner writes the satellite record's tuner field
// directly in the engine state, and matching reads that field.
void setTuner(int sat, int tuner) { setField(vrx::state().satellite(sat), vrx::sat_rec::tuner, uint32_t(tuner)); }

// Reads the raw satellite byte of every slot, in slot order, so invalid transponders still show
// their owner; VRX_GetTransponderSatellite would give 0xFF for those.
std::vector<int> satellitesOfTransponders() {
  std::vector<int> sats;
  for (int tp = 0; tp < VRX_GetTransponderCount(); ++tp) sats.push_back(VRX_GetTransponderSatByte(tp));
  return sats;
}

// Blank engine plus two satellites, with their slots kept for the tests.
class TransponderTest : public BlankEngineTest {
 protected:
  void SetUp() override {
    BlankEngineTest::SetUp();
    hotbird = addSatellite(130, "Hotbird");
    astra = addSatellite(192, "Astra");
  }
  int hotbird = 0, astra = 0;
};

// With the normal tolerance a match needs the same satellite and polarisation, a frequency within
// 1000 kHz and a symbol rate within 5; the wide setting raises the frequency tolerance to 3000
// kHz.
TEST_F(TransponderTest, SatelliteTunerMatchesWithinTheTolerances) {
  struct Case {
    const char* what;
    bool wide;
    int sat;
    uint32_t frequency;
    int polarisation, symbolRate;
    bool matches;
  } cases[] = {
      {"same", false, 0, 11000000, 1, 27500, true},
      {"1000 kHz above", false, 0, 11001000, 1, 27500, true},
      {"1000 kHz below", false, 0, 10999000, 1, 27500, true},
      {"1001 kHz above", false, 0, 11001001, 1, 27500, false},
      {"symbol rate 5 apart", false, 0, 11000000, 1, 27495, true},
      {"symbol rate 6 apart", false, 0, 11000000, 1, 27506, false},
      {"other polarisation", false, 0, 11000000, 0, 27500, false},
      {"other satellite", false, 1, 11000000, 1, 27500, false},
      {"wide tolerance: 3000 kHz", true, 0, 11003000, 1, 27500, true},
      {"wide tolerance: 3001 kHz", true, 0, 10996999, 1, 27500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The Astra transponder fixes the count at 2, so a match leaves 2 and a miss makes 3; the
    // "other satellite" case misses because Astra's only transponder is at 12000000.
    const int existing = addTransponder(hotbird, 11000000, 1, 27500);
    addTransponder(astra, 12000000);
    // The setting is written before the add, so the match uses the tolerance of each case.
    vrx::writeSettingsField(vrx::settings_rec::wideTolerance, c.wide ? 1 : 0);
    const int slot = addTransponder(c.sat, c.frequency, c.polarisation, c.symbolRate);
    EXPECT_EQ(slot == existing, c.matches);
    EXPECT_EQ(VRX_GetTransponderCount(), c.matches ? 2 : 3);
  }
}

// Both satellites get the tuner under test, so only the kind of tuner decides the result. Tuner 1
// compares frequency alone within 1500 kHz, tuner 2 needs the exact frequency and symbol rate, and
// tuner 3 finds no match.
TEST_F(TransponderTest, OtherTunersMatchByFrequencyOrByExactValues) {
  struct Case {
    const char* what;
    int tuner;
    uint32_t frequency;
    int polarisation, symbolRate;
    bool matches;
  } cases[] = {
      // The frequency-only tuner ignores satellite and polarisation.
      {"frequency-only, 1500 kHz apart", 1, 11001500, 0, 0, true},
      {"frequency-only, 1501 kHz apart", 1, 10998499, 1, 27500, false},
      {"cable, same frequency and rate", 2, 400000, 0, 6900, true},
      {"cable, another rate", 2, 400000, 0, 6901, false},
      {"cable, 1 kHz apart", 2, 400001, 0, 6900, false},
      {"tuner 3 never matches", 3, 11000000, 1, 27500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    setTuner(hotbird, c.tuner);
    setTuner(astra, c.tuner);
    const uint32_t stored = c.tuner == 2 ? 400000 : 11000000;
    // Cable cases store 400000 kHz at 6900; the others store 11000000 kHz at 27500.
    const int existing = VRX_InsertTransponder(hotbird, stored, 1, c.tuner == 2 ? 6900 : 27500, 0, 0, 0, 0, 0);
    const int slot = addTransponder(astra, c.frequency, c.polarisation, c.symbolRate);
    EXPECT_EQ(slot == existing, c.matches);
  }
  // Satellites with different tuners never share a transponder.
  SetUp();
  // Hotbird keeps tuner 0, so the two satellites differ even though the frequencies are equal.
  setTuner(astra, 1);
  const int existing = addTransponder(hotbird, 11000000);
  EXPECT_NE(addTransponder(astra, 11000000), existing);
}

// tp is slot 0, and deleting its services with keep 0 marks it invalid. MatchOrInsert passes over
// it (900 kHz is within tolerance) and inserts at slot 1, while AddTransponder takes it back and
// marks it valid again.
TEST_F(TransponderTest, AddRevivesAnInvalidMatchButMatchOrInsertSkipsIt) {
  const int tp = addTransponder(hotbird, 11000000);
  VRX_DeleteTransponderServices(tp, 0);
  ASSERT_EQ(VRX_IsTransponderUsed(tp), 0);
  EXPECT_EQ(VRX_MatchOrInsertTransponder({hotbird, 11000900, 1, 27500, 0}), 1);
  EXPECT_EQ(VRX_IsTransponderUsed(tp), 0);
  EXPECT_EQ(addTransponder(hotbird, 11000900), tp);
  EXPECT_EQ(VRX_IsTransponderUsed(tp), 1);

  // A cable match is returned but stays invalid.
  setTuner(astra, 2);
  const int cable = VRX_InsertTransponder(astra, 400000, 0, 6900, 64, 0, 0, 0, 0);
  VRX_DeleteTransponderServices(cable, 0);
  // Under tuner 2, AddTransponder returns the matching slot but leaves it unused.
  EXPECT_EQ(VRX_AddTransponder({astra, 400000, 0, 6900, 64}), cable);
  EXPECT_EQ(VRX_IsTransponderUsed(cable), 0);
}

// A frequency-only match found by AddTransponder keeps its stored frequency, while MatchOrInsert
// rewrites it to the new one.
TEST_F(TransponderTest, MatchOrInsertMovesAFrequencyOnlyMatchToTheNewFrequency) {
  setTuner(hotbird, 1);
  const int tp = VRX_InsertTransponder(hotbird, 11000000, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(VRX_AddTransponder({hotbird, 11001000, 0, 0, 0}), tp);
  EXPECT_EQ(VRX_GetTransponderFreq(tp), 11000000u);
  EXPECT_EQ(VRX_MatchOrInsertTransponder({hotbird, 11001000, 0, 0, 0}), tp);
  EXPECT_EQ(VRX_GetTransponderFreq(tp), 11001000u);
  // Other tuners keep the stored frequency.
  const int astraTp = addTransponder(astra, 12000000);
  EXPECT_EQ(VRX_MatchOrInsertTransponder({astra, 12000500, 1, 27500, 0}), astraTp);
  EXPECT_EQ(VRX_GetTransponderFreq(astraTp), 12000000u);
}

// Inserting for a satellite places the record right after that satellite's last transponder, moves
// the later records up one slot and raises the transponder index of every channel on them.
TEST_F(TransponderTest, InsertionGoesAfterTheSatellitesRunAndChannelsFollow) {
  const int thor = addSatellite(3592, "Thor");
  // Hotbird 0..1, Astra 2..4, Thor 5; one channel on each transponder.
  for (uint32_t f : {10700000u, 10800000u}) addTransponder(hotbird, f);
  for (uint32_t f : {11700000u, 11800000u, 11900000u}) addTransponder(astra, f);
  addTransponder(thor, 12700000);
  for (int tp = 0; tp < 6; ++tp) addTv(VRX_GetTransponderSatellite(tp), tp, "C", 10 + tp);

  // Astra's run is slots 2..4, so the new record takes 5 and Thor's transponder moves to 6.
  EXPECT_EQ(addTransponder(astra, 12100000), 5);
  EXPECT_EQ(satellitesOfTransponders(), (std::vector<int>{0, 0, 1, 1, 1, 1, 2}));
  EXPECT_EQ(VRX_GetTransponderFreq(6), 12700000u);
  for (int ch = 0; ch < 6; ++ch) {
    const int tp = VRX_GetChannelTransponder(ch);
    // Only channel 5, on Thor's transponder, changes: from 5 to 6.
    EXPECT_EQ(tp, ch < 5 ? ch : ch + 1) << ch;
    int32_t nibble = 0;
    VRX_GetChannelInfo(ch, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, &nibble);
    // Every added channel carries nibble 7, and the shift does not change it.
    EXPECT_EQ(nibble, 7) << ch;
  }
  // A satellite without transponders appends at the count; nothing moves.
  const int empty = addSatellite(50, "Empty");
  EXPECT_EQ(addTransponder(empty, 12500000), 7);
  EXPECT_EQ(VRX_GetChannelTransponder(5), 6);
  // The new record carries the four extra words and no built-in origin.
  const int slot = VRX_InsertTransponder(hotbird, 10900000, 1, 27500, 0, 1, 2, 3, 0xFFFF);
  // Hotbird's run is slots 0..1, so the new record takes slot 2.
  EXPECT_EQ(slot, 2);
  const uint8_t* rec = vrx::state().transponder(slot);
  EXPECT_EQ(rec[7], 0x09);  // valid, horizontal
  EXPECT_EQ((std::vector<uint32_t>{getField(rec, vrx::tp_rec::extraWord[0]), getField(rec, vrx::tp_rec::extraWord[1]),
                                   getField(rec, vrx::tp_rec::extraWord[2]), getField(rec, vrx::tp_rec::extraWord[3])}),
            (std::vector<uint32_t>{1, 2, 3, 0xFFFF}));
}

// Tuner 0 clamps the frequency to 3000000..13400000 and the symbol rate to 1000..45100 and keeps
// the polarisation, but stores modulation 0 even though 3 is passed. Tuner 1 keeps any frequency
// and stores rate and polarisation as 0. Tuner 2 clamps to 40000..870000 and 1000..7500, stores
// polarisation 0 and keeps the modulation.
TEST_F(TransponderTest, InsertionClampsByTuner) {
  struct Case {
    int tuner;
    uint32_t frequency;
    int symbolRate, polarisation;
    uint32_t storedFrequency;
    int storedRate, storedPolarisation, storedModulation;
  } cases[] = {
      {0, 2999999, 999, 1, 3000000, 1000, 1, 0},
      {0, 13400001, 45101, 0, 13400000, 45100, 0, 0},
      {0, 11000000, 27500, 1, 11000000, 27500, 1, 0},
      {1, 123, 27500, 1, 123, 0, 0, 0},
      {2, 39999, 999, 1, 40000, 1000, 0, 3},
      {2, 870001, 7501, 0, 870000, 7500, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tuner " << c.tuner << " " << c.frequency);
    SetUp();
    setTuner(hotbird, c.tuner);
    const int tp = VRX_InsertTransponder(hotbird, c.frequency, c.polarisation, c.symbolRate, 3, 0, 0, 0, 0);
    // Each case starts blank, so the insert takes slot 0.
    ASSERT_EQ(tp, 0);
    EXPECT_EQ(VRX_GetTransponderFreq(tp), c.storedFrequency);
    EXPECT_EQ(VRX_GetTransponderSymbolRate(tp), c.storedRate);
    EXPECT_EQ(VRX_GetTransponderPolar(tp), c.storedPolarisation);
    EXPECT_EQ(getField(vrx::state().transponder(tp), vrx::tp_rec::modulation), uint32_t(c.storedModulation));
  }
}

TEST_F(TransponderTest, InsertionRefusesAFullTableOrAnInvalidSatellite) {
  // Only satellites 0 and 1 exist; kSmatvSlot is accepted all the same.
  EXPECT_EQ(addTransponder(2, 11000000), -1);   // the satellite count is 2
  EXPECT_EQ(addTransponder(vrx::kSmatvSlot, 11000000), 0);
  const int existing = addTransponder(hotbird, 11000000);
  // Astra frequencies 2000 kHz apart never match one another, so each call takes a new slot until
  // the table is full.
  for (uint32_t i = 0; VRX_GetTransponderCount() < vrx::kTransponderSlots; ++i)
    ASSERT_GE(VRX_InsertTransponder(astra, 10000000 + i * 2000, 1, 27500, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(VRX_InsertTransponder(hotbird, 12000000, 1, 27500, 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(addTransponder(hotbird, 12000000), -1);
  EXPECT_EQ(addTransponder(hotbird, 11000500), existing);  // a match needs no room
  EXPECT_EQ(VRX_GetTransponderCount(), vrx::kTransponderSlots);
}

// An edit stores values outside every clamp range as given. Slots at or past kTransponderSlots
// fail with -1.
TEST_F(TransponderTest, EditStoresValuesWithoutClamping) {
  const int tp = addTransponder(hotbird, 11000000);
  EXPECT_EQ(VRX_EditTransponder(tp, 100, 0, 65000, 9), 0);
  EXPECT_EQ(VRX_GetTransponderFreq(tp), 100u);
  EXPECT_EQ(VRX_GetTransponderSymbolRate(tp), 65000);
  EXPECT_EQ(VRX_GetTransponderPolar(tp), 0);
  EXPECT_EQ(VRX_EditTransponder(vrx::kTransponderSlots, 100, 0, 65000, 9), -1);
  EXPECT_EQ(VRX_EditTransponder(0x10000 + tp, 200, 1, 1, 0), 0);  // only the low 16 bits count
  EXPECT_EQ(VRX_GetTransponderFreq(tp), 200u);
}

// Three channels sit on tp. Channel 3 has its added flag cleared, so the delete leaves it in use.
// The loop runs keep 1 and then keep 0; the second call finds the channels already gone, and both
// calls leave the slot, its frequency and the count of 2 in place.
TEST_F(TransponderTest, DeletingServicesKeepsTheSlot) {
  const int tp = addTransponder(hotbird, 11000000);
  const int other = addTransponder(hotbird, 11500000);
  addTv(hotbird, tp, "A", 1);
  addTv(hotbird, other, "B", 2);
  addTv(hotbird, tp, "C", 3);
  addTv(hotbird, tp, "Receiver's own", 4);
  setField(vrx::state().channel(3), vrx::ch_rec::added, 0);  // only added channels go
  for (int keep : {1, 0}) {
    SCOPED_TRACE(keep);
    EXPECT_EQ(VRX_DeleteTransponderServices(tp, keep), 0);
    EXPECT_EQ((std::vector<int>{VRX_IsChannelUsed(0), VRX_IsChannelUsed(1), VRX_IsChannelUsed(2), VRX_IsChannelUsed(3)}),
              (std::vector<int>{0, 1, 0, 1}));
    // keep decides whether the slot stays valid; in both cases hasServices is cleared.
    EXPECT_EQ(VRX_IsTransponderUsed(tp), keep);
    EXPECT_EQ(VRX_TransponderHasServices(tp), 0);
    EXPECT_EQ(VRX_GetTransponderCount(), 2);
    EXPECT_EQ(VRX_GetTransponderFreq(tp), 11000000u);
  }
  EXPECT_EQ(VRX_DeleteTransponderServices(vrx::kTransponderSlots, 0), -1);
}

// Slot 1 is made invalid: GetTransponderSatellite then reports 0xFF while GetTransponderSatByte
// still gives Astra. Slots outside the table give 0 from every getter except
// GetTransponderSatellite, which gives 0xFF.
TEST_F(TransponderTest, GettersOutsideTheTableGiveNeutralValues) {
  const int tp = addTransponder(hotbird, 11000000);
  VRX_DeleteTransponderServices(addTransponder(astra, 12000000), 0);
  EXPECT_EQ(VRX_GetTransponderSatellite(tp), hotbird);
  EXPECT_EQ(VRX_GetTransponderSatellite(1), 0xFF);  // not valid
  EXPECT_EQ(VRX_GetTransponderSatByte(1), astra);
  for (int32_t slot : {vrx::kTransponderSlots, 0xFFFF, -1}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(VRX_GetTransponderSatellite(slot), 0xFF);
    EXPECT_EQ(VRX_GetTransponderFreq(slot), 0u);
    EXPECT_EQ(VRX_GetTransponderSymbolRate(slot), 0);
    EXPECT_EQ(VRX_GetTransponderPolar(slot), 0);
    EXPECT_EQ(VRX_GetTransponderSatByte(slot), 0);
    EXPECT_EQ(VRX_IsTransponderUsed(slot), 0);
    EXPECT_EQ(VRX_TransponderHasServices(slot), 0);
  }
  // Like the edit, the getter uses only the low 16 bits of the slot.
  EXPECT_EQ(VRX_GetTransponderFreq(0x10000 + tp), 11000000u);
}

}  // namespace

}  // namespace vrx
