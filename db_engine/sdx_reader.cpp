#include "db_engine/sdx_reader.h"

#include <algorithm>

namespace vrx {

namespace sdx {

namespace {

constexpr size_t kNotFound = SIZE_MAX;

size_t firstLineEnd(std::span<const uint8_t> file) {
  for (size_t i = 0; i < file.size(); ++i) {
    if (file[i] == '\n' || file[i] == '\r') return i;
  }
  return kNotFound;
}

}  // namespace

RecordReader::RecordReader(std::span<const uint8_t> file) : file_(file) {
  const size_t end = firstLineEnd(file);
  const bool crlf = end != kNotFound && file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n';
  if (end == kNotFound || (end == kRecordSize - 1 && !crlf)) {
    splitFixed();
  } else {
    stride_ = end + (crlf ? 2 : 1);
    splitLines(crlf ? '\n' : file[end], stride_ - (crlf ? 2 : 1));
  }
}

void RecordReader::splitFixed() {
  for (size_t offset = 0; offset + kRecordSize <= file_.size(); offset += kRecordSize) {
    records_.push_back({offset, kRecordSize});
  }
  trailingBytes_ = file_.size() % kRecordSize;
}

void RecordReader::splitLines(uint8_t lineEnd, size_t textLength) {
  lineMode_ = true;
  size_t offset = 0;
  while (offset < file_.size()) {
    const auto it = std::find(file_.begin() + offset, file_.end(), lineEnd);
    if (it == file_.end()) break;
    const size_t endAt = size_t(it - file_.begin());
    size_t length = endAt - offset;
    if (lineEnd == '\n' && length > 0 && file_[endAt - 1] == '\r') --length;  // CR LF
    records_.push_back({offset, length});
    offset = endAt + 1;
  }
  // A last line that lacks only its line end still counts as a record.
  const size_t rest = file_.size() - offset;
  if (rest > 0 && rest == textLength) {
    records_.push_back({offset, rest});
  } else {
    trailingBytes_ = rest;
  }
}

std::array<uint8_t, kRecordSize> RecordReader::record(size_t index) const {
  std::array<uint8_t, kRecordSize> out;
  out.fill(' ');
  const Extent& extent = records_.at(index);
  std::copy_n(file_.begin() + extent.offset, std::min(extent.length, kRecordSize), out.begin());
  return out;
}

}  // namespace sdx

}  // namespace vrx
