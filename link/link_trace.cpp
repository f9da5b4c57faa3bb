#include "link/link_trace.h"

#include "link/link_frame_receiver.h"
#include "link/link_frames.h"

namespace linkra {

namespace {

// The same machine that rebuilds received packets, so a frame is named
// exactly when the protocol would take it, whichever side sent it.
class FrameNamer : public platform::PacketNamer {
 public:
  FrameNamer()
      : receiver_([this](uint8_t type, std::unique_ptr<CLinkedList>) {
          if (const auto name = PacketTypeName(type); !name.empty()) names_->push_back(name);
        }) {}

  void take(std::span<const uint8_t> chunk, std::vector<std::string_view>& names) override {
    names_ = &names;
    for (uint8_t b : chunk) receiver_.Feed(b);
    names_ = nullptr;
  }

 private:
  FrameReceiver receiver_;
  std::vector<std::string_view>* names_ = nullptr;
};

}  // namespace

std::unique_ptr<platform::PacketNamer> MakeFrameNamer() { return std::make_unique<FrameNamer>(); }

std::shared_ptr<platform::SerialTrace> CreateLinkTrace(const std::string& path, common::Result& failure) {
  return platform::SerialTrace::create(path, MakeFrameNamer(), MakeFrameNamer(), failure);
}

}  // namespace linkra
