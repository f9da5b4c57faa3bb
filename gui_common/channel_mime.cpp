/*
 * Moves channel lists through QMimeData. ChannelsToMime stores the suite's JSON under its own MIME
 * type beside tab-separated text. ChannelsFromMime prefers the JSON and falls back to the text.
 * MimeMayHoldChannels only guesses, without decoding.
 */
#include "gui_common/channel_mime.h"

#include <QClipboard>
#include <QGuiApplication>

namespace guicommon {

namespace {

const QString kMimeType = QString::fromLatin1(common::channels::kMimeType);

}  // namespace

std::unique_ptr<QMimeData> ChannelsToMime(const std::vector<common::channels::Channel>& channels) {
  auto mime = std::make_unique<QMimeData>();
  mime->setData(kMimeType, QByteArray::fromStdString(common::channels::toJson(channels)));
  mime->setText(QString::fromStdString(common::channels::toText(channels)));
  return mime;
}

bool MimeMayHoldChannels(const QMimeData* mime) {
  if (!mime) return false;
  if (mime->hasFormat(kMimeType)) return true;
  if (!mime->hasText()) return false;
  const QString first = common::channels::textHeadings().front().c_str();
  // Text qualifies when it starts with the first heading (ignoring case) or holds any tab, so
  // decoding can still fail afterwards.
  return mime->text().trimmed().startsWith(first, Qt::CaseInsensitive) || mime->text().contains('\t');
}

common::channels::Decoded ChannelsFromMime(const QMimeData* mime) {
  if (mime && mime->hasFormat(kMimeType)) return common::channels::fromJson(mime->data(kMimeType).toStdString());
  if (mime && mime->hasText()) return common::channels::fromText(mime->text().toStdString());
  // A null mime, or one with neither form, gives no channels and this message.
  return {{}, "The clipboard holds no channels."};
}

void CopyChannelsToClipboard(const std::vector<common::channels::Channel>& channels) {
  // release() hands ownership of the mime data to the clipboard.
  QGuiApplication::clipboard()->setMimeData(ChannelsToMime(channels).release());
}

}  // namespace guicommon
