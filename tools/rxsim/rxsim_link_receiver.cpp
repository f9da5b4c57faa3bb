/*
 * Turns each packet from the PC into a Reply that holds the frames to send back, an event and a
 * log note, with no I/O of its own. A download fills incoming_, and its End swaps that set into
 * records_, so uploads answer with the old records until a download has finished. An upload first
 * announces records_' counts plus extra_, then sends one Data frame per Ack from the PC, in
 * kRecordKinds order and by position within each kind, and then End. The Ack that follows End
 * finishes the upload. DownloadStart clears uploading_ and UploadStart clears downloading_, so
 * only one transfer is in progress at a time.
 */
#include "tools/rxsim/rxsim_link_receiver.h"

#include <utility>

namespace rxsim {

using linkra::Frame;
using linkra::RecordKind;

namespace {

// Indexed by slot, so CountsText, ParseKindName and KindName all depend on this order matching
// kRecordKinds.
constexpr const char* kKindNames[] = {"satellites", "transponders", "channels", "groups", "memberships"};

// Names follow counts by index, always in plural; counts {1,1,3,0,3} give "1 satellites, 1
// transponders, 3 channels, 0 groups, 3 memberships".
std::string CountsText(const linkra::RecordCounts& counts) {
  std::string text;
  for (size_t i = 0; i < counts.size(); ++i) {
    if (i) text += ", ";
    text += std::to_string(counts[i]) + " " + kKindNames[i];
  }
  return text;
}

}  // namespace

// Echo is acknowledged whatever the state, and unknown types get no frames back at all.
LinkReceiver::Reply LinkReceiver::OnPacket(uint8_t type, std::span<const uint8_t> payload) {
  switch (type) {
    case linkra::Echo: return {{linkra::AckFrame()}, Event::None, "echo"};
    case linkra::DownloadStart: return OnDownloadStart(payload);
    case linkra::Data: return OnData(payload);
    case linkra::End: return OnEnd();
    case linkra::UploadStart: return OnUploadStart();
    case linkra::Ack: return OnAck();
    default: return {{}, Event::None, "ignored"};
  }
}

LinkReceiver::Reply LinkReceiver::OnDownloadStart(std::span<const uint8_t> payload) {
  const auto counts = linkra::ParseCounts(payload);
  // Returns before touching any state, so an upload in progress is not ended.
  if (!counts) return {{}, Event::None, "download start too short to hold its counts, not answered"};
  // Ends any upload even when the allocation below then fails.
  uploading_ = false;
  if (!incoming_.Allocate(*counts)) return {{}, Event::None, "no memory for the announced records"};
  // Only from here on are Data records kept.
  downloading_ = true;
  return {{linkra::AckFrame()}, Event::None, "download of " + CountsText(*counts)};
}

LinkReceiver::Reply LinkReceiver::OnData(std::span<const uint8_t> payload) {
  const auto record = linkra::ParseDataPayload(payload);
  if (!record) return {{}, Event::None, "unusable data packet, not answered"};
  std::string note = std::string(KindName(record->kind)) + " record " + std::to_string(record->position);
  // Every usable Data packet is acknowledged, even when it is not kept, so the PC carries on with
  // the next one.
  if (!downloading_) {
    note += " outside a download, not kept";
  } else if (!incoming_.Of(record->kind).StoreRecord(record->position, record->bytes)) {
    note += " beyond the announced count, not kept";
  }
  return {{linkra::AckFrame()}, Event::None, note};
}

LinkReceiver::Reply LinkReceiver::OnEnd() {
  // Still acknowledged, but records_ stays as it was and no event is raised.
  if (!downloading_) return {{linkra::AckFrame()}, Event::None, "end outside a download"};
  downloading_ = false;
  // After the swap incoming_ holds the previous records, and clearing it frees them for the next
  // download.
  std::swap(records_, incoming_);
  incoming_.Clear();
  return {{linkra::AckFrame()}, Event::DownloadFinished, "download finished"};
}

LinkReceiver::Reply LinkReceiver::OnUploadStart() {
  linkra::RecordCounts counts = records_.Counts();
  // The uint16_t sum wraps past 65535; 3 channels with an extra 2 announce 5, yet only 3 are sent.
  for (size_t i = 0; i < counts.size(); ++i) counts[i] = uint16_t(counts[i] + extra_[i]);
  downloading_ = false;
  uploading_ = true;
  // Resets the cursor to the first kind at position 0; the first Data frame goes out only when the
  // PC acknowledges the UploadInfo.
  endSent_ = false;
  uploadKind_ = 0;
  uploadPosition_ = 0;
  return {{linkra::UploadInfoFrame(counts)}, Event::None, "upload of " + CountsText(counts)};
}

LinkReceiver::Reply LinkReceiver::OnAck() {
  if (!uploading_) return {{}, Event::None, "ack, nothing to do"};
  // The Ack to End closes the upload and gets no reply.
  if (endSent_) {
    uploading_ = false;
    return {{}, Event::UploadFinished, "upload finished"};
  }
  Reply reply;
  reply.frames.push_back(NextUploadFrame(reply.note));
  return reply;
}

Frame LinkReceiver::NextUploadFrame(std::string& note) {
  // Skips kinds that hold no records or have none left, moving to position 0 of the next kind,
  // until all are spent.
  while (uploadKind_ < linkra::kRecordKindCount) {
    const RecordKind kind = linkra::kRecordKinds[uploadKind_];
    const linkra::CommArray& array = records_.Of(kind);
    if (array.HoldsRecords() && uploadPosition_ < array.Count()) {
      const auto position = uint16_t(uploadPosition_++);
      note = std::string("sending ") + KindName(kind) + " record " + std::to_string(position);
      return linkra::DataFrame(position, kind, {array.RecordAt(position), array.RecordSize()});
    }
    ++uploadKind_;
    uploadPosition_ = 0;
  }
  endSent_ = true;
  note = "sending end";
  return linkra::EndFrame();
}

// Exact match on a name or its 1-based slot number, so "channels" and "3" both give channels.
bool ParseKindName(const std::string& text, RecordKind& kind) {
  for (size_t i = 0; i < std::size(kKindNames); ++i) {
    if (text == kKindNames[i] || text == std::to_string(i + 1)) {
      kind = linkra::kRecordKinds[i];
      return true;
    }
  }
  return false;
}

const char* KindName(RecordKind kind) { return kKindNames[linkra::KindSlot(kind)]; }

std::string PacketName(uint8_t type) {
  const std::string_view name = linkra::PacketTypeName(type);
  // An unnamed type, such as 7, gives "type 7".
  return name.empty() ? "type " + std::to_string(type) : std::string(name);
}

}  // namespace rxsim
