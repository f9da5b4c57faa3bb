// Starting points for engine tests and benchmarks, free of any test
// framework: a new database (the document's own New), a blank database, and
// the real SatCoDx lists of the shared sample folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrx::test {

// Erases the database part of flash and the EEPROM (an image without
// database marks).
void eraseImages();

// The factory database of the document's New, through the same code.
void newDatabase();

// An initialised database without satellites, transponders or channels:
// factory settings and list-view records, and the "None" network in slot 0.
// Call on a fresh engine (vrx::resetEngineState()).
void blankDatabase();

// A new database filled as far as the receiver's tables allow: 1365
// transponders, 4915 channels (TV and radio alternating) and all sixteen
// favourite lists with 248 entries each. False when the engine refused a step.
bool fullDatabase();
// The bytes a save would write now, built the way the save builds them,
// without a file (and without touching any document's mark).
std::vector<uint8_t> savedImage();

// The real SatCoDx lists in the shared sample folder, by file name.
inline constexpr const char* kSdxAstra103 = "astra-19.2e-silva-schneider-satcodx103.sdx";
inline constexpr const char* kSdxAstra105 = "astra-19.2e-telefunken-satcodx105.sdx";
inline constexpr const char* kSdxTurksat103 = "turksat-42e-vestel-satcodx103.sdx";

// Path of a SatCoDx sample, or "" when the shared sample folder is absent
// (callers skip with a message).
std::string sdxSample(const std::string& fileName);

}  // namespace vrx::test
