// The settings side of the simulated receiver, free of any I/O: given one
// packet from the PC, it says which packets go back.
//
//   Echo            -> Ack
//   DownloadStart   -> Ack; room for the announced records
//   Data            -> Ack; the record is kept (during a download)
//   End             -> Ack; the downloaded records become the receiver's own
//   UploadStart     -> UploadInfo with the counts of the receiver's records
//   Ack (uploading) -> the next Data record, then End after the last one
//
// Everything else is left unanswered.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/link_frames.h"
#include "link/link_records.h"

namespace rxsim {

class LinkReceiver {
 public:
  enum class Event {
    None,
    DownloadFinished,  // End of a download: Records() now holds what came
    UploadFinished,    // the PC acknowledged the End of an upload
  };

  struct Reply {
    std::vector<linkra::Frame> frames;
    Event event = Event::None;
    std::string note;  // what happened, for the log
  };

  // The records answered to an upload until a download replaces them.
  linkra::_CommDatas& Records() { return records_; }
  const linkra::_CommDatas& Records() const { return records_; }
  // Added to the announced count of a kind without sending more records.
  void AnnounceExtra(linkra::RecordKind kind, uint16_t extra) { extra_[linkra::KindSlot(kind)] = extra; }

  Reply OnPacket(uint8_t type, std::span<const uint8_t> payload);

 private:
  Reply OnDownloadStart(std::span<const uint8_t> payload);
  Reply OnData(std::span<const uint8_t> payload);
  Reply OnEnd();
  Reply OnUploadStart();
  Reply OnAck();
  // The next record of the upload as a Data frame, or End after the last.
  linkra::Frame NextUploadFrame(std::string& note);

  linkra::_CommDatas records_;
  linkra::_CommDatas incoming_;
  std::array<uint16_t, linkra::kRecordKindCount> extra_{};
  bool downloading_ = false;
  bool uploading_ = false;
  bool endSent_ = false;
  size_t uploadKind_ = 0;       // slot of the kind being sent
  uint32_t uploadPosition_ = 0;  // next position within that kind
};

// "satellites", "transponders", "channels", "groups", "memberships" (or 1 to 5).
bool ParseKindName(const std::string& text, linkra::RecordKind& kind);
const char* KindName(linkra::RecordKind kind);
// The protocol's name of a packet type, "type <n>" for one without.
std::string PacketName(uint8_t type);

}  // namespace rxsim
