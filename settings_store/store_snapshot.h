// The whole store as bytes and back, exactly as it stood: what undoing a
// change in the editor puts back.
//
// The settings file's bytes leave out which satellite group each satellite
// is linked to (reading a file links each satellite to the last group that
// holds one of its channels, not to the one most recently given one), so a
// snapshot is the file's bytes followed by those links:
//
//   settings file bytes
//   int32 group position per satellite, in store order (-1: none)
//   int32 satellite count
//
// The links sit at the end so that two snapshots of stores that differ in
// one item share their first and last bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace settings {

class TSatelliteStore;

std::vector<uint8_t> TakeSnapshot(const TSatelliteStore& store);

// Replaces the store's content by the snapshot's (CurrentGroup is left to
// the caller: it is none afterwards). False when the bytes are no snapshot
// or the store could not take all of it back; the store then holds what
// could be read.
bool RestoreSnapshot(TSatelliteStore& store, std::span<const uint8_t> snapshot);

}  // namespace settings
