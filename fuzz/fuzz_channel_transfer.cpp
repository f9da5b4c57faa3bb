// Channels from the clipboard: any bytes as the suite's JSON form and as
// tab-separated text. What either decodes must come back the same through
// the JSON form, and the text form must give the same number of channels.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/channel_transfer.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace channels = common::channels;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const channels::Decoded& decoded : {channels::fromJson(input), channels::fromText(input)}) {
    FUZZ_CHECK(decoded.ok() || decoded.channels.empty(), "a refused input decodes to no channels");
    if (!decoded.ok()) continue;
    const channels::Decoded again = channels::fromJson(channels::toJson(decoded.channels));
    FUZZ_CHECK(again.ok(), "what was decoded encodes to JSON that decodes");
    FUZZ_CHECK(again.channels == decoded.channels, "the JSON form keeps every field");
    const channels::Decoded asText = channels::fromText(channels::toText(decoded.channels));
    FUZZ_CHECK(asText.ok(), "what was decoded encodes to text that decodes");
    FUZZ_CHECK(asText.channels.size() == decoded.channels.size(), "the text form keeps every channel");
  }
  return 0;
}
