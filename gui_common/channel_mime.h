// Channels on the system clipboard: the suite's JSON and the tab-separated
// text side by side in one QMimeData, and back. Both editors use this, so a
// channel copied in one pastes into the other.
#pragma once

#include <QMimeData>
#include <memory>
#include <vector>

#include "common/channel_transfer.h"

namespace guicommon {

std::unique_ptr<QMimeData> ChannelsToMime(const std::vector<common::channels::Channel>& channels);

// Whether a paste could find channels: the suite's form, or text whose first
// row carries the headings.
bool MimeMayHoldChannels(const QMimeData* mime);

// The suite's form when present, else the text form.
common::channels::Decoded ChannelsFromMime(const QMimeData* mime);

// Puts the channels on the application's clipboard.
void CopyChannelsToClipboard(const std::vector<common::channels::Channel>& channels);

}  // namespace guicommon
