// Storing uploaded records: five record arrays built from any bytes,
// stored into a settings store as an upload does. A store that took them
// that a download would send must survive the mapping's round trip: its records, uploaded into a
// second store, give that store the same records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "link/mapping/name_collisions.h"
#include "link/mapping/record_mapping.h"
#include "settings_store/satellite_store.h"

namespace {

// Input layout: five count bytes (kept small so an input runs fast), then
// the records' bytes, array after array; records past the input's end are
// zero.
constexpr size_t kCountCap = 24;

class Input {
 public:
  explicit Input(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint8_t next() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }

  template <class R>
  std::vector<R> records() {
    std::vector<R> out(next() % kCountCap);
    for (auto& record : out)
      for (auto& b : record.bytes) b = next();
    return out;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

linkra::LinkRecordView viewOf(const linkra::LinkRecordArrays& a) {
  return {a.satellites, a.transponders, a.channels, a.groups, a.memberships};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input input(std::span(data, size));
  linkra::LinkRecordArrays uploaded;
  uploaded.satellites = input.records<linkra::_Satellites>();
  uploaded.transponders = input.records<linkra::_Transponders>();
  uploaded.channels = input.records<linkra::_ChannelDatas>();
  uploaded.groups = input.records<linkra::_FavDatas>();
  uploaded.memberships = input.records<linkra::_FavRecDatas>();

  settings::TSatelliteStore store;
  store.SetMessageReporter([](const std::string&) {});
  if (!linkra::StoreUploadedRecords(store, viewOf(uploaded))) return 0;
  // Names equal in their first 16 (satellites) or 11 (groups) characters
  // are refused before a download, so such a store is never sent.
  if (!linkra::FindNameCollisions(store).empty()) return 0;

  const auto sent = linkra::BuildLinkRecords(store);
  settings::TSatelliteStore received;
  std::vector<std::string> refusals;
  received.SetMessageReporter([&](const std::string& text) { refusals.push_back(text); });
  FUZZ_CHECK(linkra::StoreUploadedRecords(received, viewOf(sent)), "a store's own records upload");
  for (const auto& text : refusals) std::fprintf(stderr, "refused: %s\n", text.c_str());
  FUZZ_CHECK(refusals.empty(), "a store's own records upload without a refusal");
  const auto again = linkra::BuildLinkRecords(received);
  FUZZ_CHECK(again.satellites == sent.satellites, "satellites survive the round trip");
  FUZZ_CHECK(again.transponders == sent.transponders, "transponders survive the round trip");
  FUZZ_CHECK(again.channels == sent.channels, "channels survive the round trip");
  FUZZ_CHECK(again.groups == sent.groups, "groups survive the round trip");
  FUZZ_CHECK(again.memberships == sent.memberships, "memberships survive the round trip");
  return 0;
}
