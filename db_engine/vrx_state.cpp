/*
 * Provides the single engine state for the whole process, resets it together with NV memory and
 * the service list, and allocates the channel table on demand.
 */
#include "db_engine/vrx_state.h"

#include <new>

#include "db_engine/diagnostics.h"
#include "db_engine/service_list.h"
#include "db_engine/vrx_nv.h"

namespace vrx {

EngineState& state() {
  static EngineState* engine = new EngineState();  // lives for the process
  return *engine;
}

void resetEngineState() {
  state() = EngineState();
  resetNvMemory();
  resetServiceList();
}

bool ensureChannelTable() {
  EngineState& s = state();
  if (s.channels) return true;
  // With failChannelAllocation set, allocation is skipped so the failure path below runs.
  if (!s.failChannelAllocation) s.channels.reset(new (std::nothrow) uint8_t[kChannelTableBytes]());
  if (!s.channels) {
    diagnostic("Ch VRX_MemAlloc error \n");
    return false;
  }
  return true;
}

}  // namespace vrx
