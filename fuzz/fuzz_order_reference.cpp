// A reference list for Apply Order From: any bytes, as each kind of file the
// first byte names ('b' a database, 't' a settings file, 'c' a channel
// table, else a list told by its content). Reading must leave the engine as
// it was (a database is read through its tables), and the entries read must
// apply to a settings store with every channel counted once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/test_support/channel_sample.h"
#include "db_engine/engine_snapshot.h"
#include "fuzz/fuzz_check.h"
#include "order_reference/reference_file.h"
#include "settings_store/channel_order.h"
#include "settings_store/channel_transfer.h"
#include "settings_store/satellite_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* ending = data[0] == 'b'   ? "reference.bin"
                       : data[0] == 't' ? "reference.tcd"
                       : data[0] == 'c' ? "reference.csv"
                                        : "reference.sdx";
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const vrx::EngineSnapshot before = vrx::takeSnapshot();
  const auto read = order_reference::readBytes(ending, bytes);
  FUZZ_CHECK(vrx::takeSnapshot() == before, "reading a reference leaves the engine as it was");
  FUZZ_CHECK(read.ok() != !read.error.empty(), "a reference or an error, never both");
  if (!read.ok()) return 0;

  settings::TSatelliteStore store;
  settings::AddTransferredChannels(store, {testsupport::AstraChannel("One", 1), testsupport::AstraChannel("Two", 2),
                                           testsupport::AstraChannel("Three", 3)});
  const int channels = store.ChannelCount();
  const auto outcome = settings::ApplyOrder(store, *read.reference, read.reference->carriesFavourites);
  FUZZ_CHECK(outcome.byKey + outcome.byName + outcome.unmatched == channels, "every channel is counted once");
  FUZZ_CHECK(store.ChannelCount() == channels, "an apply keeps every channel");
  return 0;
}
