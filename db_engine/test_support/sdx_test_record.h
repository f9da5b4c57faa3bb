// A real SatCoDx record and a helper that patches its columns.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "db_engine/sdx_record.h"

namespace sdxtest {

// The first record of a list exported by a TV set (127 characters and a
// line end): ORF1 HD, 11303000 kHz horizontal, 22000 ksym/s, 19.2 E,
// service id 4911, no PIDs, free to air.
inline const std::string kRealRecord =
    "SATCODX103Astra 1 (19.2E)   TMPG20113030001ORF1 HD 0192___     ______220000____________049110000101007_____________"
    "            \n";

struct Patch {
  size_t offset;
  std::string text;
};

inline std::array<uint8_t, vrx::sdx::kRecordSize> patched(const std::vector<Patch>& patches) {
  std::array<uint8_t, vrx::sdx::kRecordSize> record{};
  std::memcpy(record.data(), kRealRecord.data(), vrx::sdx::kRecordSize);
  for (const auto& p : patches) std::memcpy(record.data() + p.offset, p.text.data(), p.text.size());
  return record;
}

}  // namespace sdxtest
