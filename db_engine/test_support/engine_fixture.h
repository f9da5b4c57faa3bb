// Shared starting points for the engine tests: a fresh process, an erased
// image, a new database, and small builders that go through the engine.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "db_engine/default_tables.h"
#include "db_engine/service_list.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_defaults.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_nv.h"
#include "db_engine/vrx_state.h"

namespace vrx::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vrx::resetEngineState();
    vrx::resetServiceList();
    newDatabase();
  }

  // A satellite with a usable LNB so that it survives a commit and reload.
  static int addSatellite(int orbit, const char* name) {
    const int slot = VRX_GetSatelliteCount(0);
    EXPECT_EQ(VRX_AppendSatellite(orbit, name), 0);
    VRX_SetSatelliteLnb(slot, 9750, 10600, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1);
    return slot;
  }

  static int addTransponder(int sat, uint32_t frequency, int polarisation = 1, int symbolRate = 27500) {
    return VRX_AddTransponder(VRX_TransponderArgs{sat, frequency, polarisation, symbolRate, 0});
  }

  static int addTv(int sat, int tp, const char* name, int serviceId, int video = 100) {
    return VRX_AddChannel(sat, tp, name, video, 101, video, 1, serviceId, 0, 0, "", 1);
  }

  static int addRadio(int sat, int tp, const char* name, int serviceId) {
    return VRX_AddChannel(sat, tp, name, 0, 201, 201, 0, serviceId, 0, 0, "", 1);
  }

  static int serviceIdAt(int ch) { return VRX_GetChannelServiceId(ch); }
};

// Starts every test from blankDatabase(), so that slot numbers in a test are
// the ones its own additions produced.
class BlankEngineTest : public EngineTest {
 protected:
  void SetUp() override {
    vrx::resetEngineState();
    blankDatabase();
  }
};

// A blank database with the small world the list-command tests work in:
// West (30.0 W) and East (19.2 E) with a transponder each, TV slots 0..2,
// radio slots 3..4, and the network "Net A".
class WestEastTest : public BlankEngineTest {
 protected:
  void SetUp() override {
    BlankEngineTest::SetUp();
    west = addSatellite(3300, "West");
    east = addSatellite(192, "East");
    westTp = addTransponder(west, 11000000);
    eastTp = addTransponder(east, 12000000);
    addTv(west, westTp, "TvWest", 1);
    addTv(east, eastTp, "TvEast", 2);
    addTv(east, eastTp, "TvEast2", 3);
    addRadio(east, eastTp, "RadioEast", 4);
    addRadio(west, westTp, "RadioWest", 5);
    net = VRX_FindOrAddNetwork("Net A");
  }

  int west = 0, east = 0, westTp = 0, eastTp = 0, net = 0;
};

}  // namespace vrx::test
