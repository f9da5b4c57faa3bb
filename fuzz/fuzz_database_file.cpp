// The database file open: any bytes as a ".bin" image, converted and loaded
// into a freshly reset engine. Saving what was opened and opening that file
// again must give the same image.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/file_io.h"
#include "db_engine/database_file.h"
#include "db_engine/file_conversion.h"
#include "db_engine/vrx_state.h"
#include "fuzz/fuzz_check.h"

namespace {

std::vector<uint8_t> saveAndRead(vrx::DatabaseFile& document, const std::string& path) {
  FUZZ_CHECK(document.save(path).ok, "saving an opened database works");
  std::vector<uint8_t> bytes;
  FUZZ_CHECK(common::fileio::readFile(path, bytes, vrx::dbfile::kFileSize + 1).ok, "a saved database reads");
  FUZZ_CHECK(bytes.size() == vrx::dbfile::kFileSize, "a saved database has the database size");
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vrx::resetEngineState();
  vrx::DatabaseFile document;
  const auto opened = document.openImage(std::span(data, size), "input.bin");
  if (!opened.ok) {
    FUZZ_CHECK(size < vrx::dbfile::kFileSize, "only a short image is refused");
    return 0;
  }
  const std::string path = (fuzzing::scratchFolder() / "saved.bin").string();
  const auto first = saveAndRead(document, path);

  vrx::resetEngineState();
  vrx::DatabaseFile reopened;
  FUZZ_CHECK(reopened.openImage(first, "saved.bin").ok, "a saved database opens");
  FUZZ_CHECK(!reopened.notes().repaired, "a saved database needs no repair");
  FUZZ_CHECK(saveAndRead(reopened, path) == first, "a saved database opens to the same image");
  return 0;
}
