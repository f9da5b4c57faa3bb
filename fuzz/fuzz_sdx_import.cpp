// The SatCoDx import: any bytes as a channel list merged into a new
// database. The summary must account for every record it found, and the
// progress must move forward to the total.
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>

#include "db_engine/database_file.h"
#include "db_engine/sdx_import.h"
#include "db_engine/vrx_state.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vrx::resetEngineState();
  vrx::DatabaseFile document;
  document.newDatabase();

  size_t lastDone = 0, lastTotal = 0, calls = 0;
  const auto summary = vrx::sdx::importList(std::span(data, size), [&](size_t done, size_t total) {
    FUZZ_CHECK(done <= total, "progress stays within its total");
    FUZZ_CHECK(calls == 0 || (done > lastDone && total == lastTotal), "progress moves forward");
    lastDone = done;
    lastTotal = total;
    ++calls;
  });
  FUZZ_CHECK(summary.updated <= summary.used, "updated records are used ones");
  FUZZ_CHECK(summary.used + summary.rejectedTotal() == summary.records, "every record is used or rejected");
  FUZZ_CHECK(calls == 0 || lastDone == lastTotal, "progress ends at its total");
  FUZZ_CHECK(summary.trailingBytes <= size, "trailing bytes lie within the file");
  return 0;
}
