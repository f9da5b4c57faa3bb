#include "db_engine/sdx_reader.h"

#include <algorithm>
#include <string_view>

namespace vrx {

namespace sdx {

namespace {

constexpr std::string_view kMark = "SATCODX";

bool isLineEnd(uint8_t byte) { return byte == '\n' || byte == '\r'; }

bool startsWithMark(std::span<const uint8_t> bytes) {
  return bytes.size() >= kMark.size() && std::equal(kMark.begin(), kMark.end(), bytes.begin());
}

// Marks that begin after the start of `line`: records whose line end was lost.
size_t marksInside(std::span<const uint8_t> line) {
  size_t count = 0;
  for (auto it = line.begin() + (line.empty() ? 0 : 1);;) {
    it = std::search(it, line.end(), kMark.begin(), kMark.end());
    if (it == line.end()) return count;
    ++count;
    ++it;
  }
}

}  // namespace

RecordReader::RecordReader(std::span<const uint8_t> file) : file_(file) {
  if (boundariesAgree()) {
    splitFixed();
  } else {
    splitLines();
  }
}

// Every line end sits at the end of a 128-byte record, and every whole record
// ends in one; a file without any line end is a run of bare records.
bool RecordReader::boundariesAgree() const {
  for (size_t i = 0; i < file_.size(); ++i) {
    if (isLineEnd(file_[i]) && i % kRecordSize != kRecordSize - 1) return false;
  }
  const bool anyLineEnd = std::any_of(file_.begin(), file_.end(), isLineEnd);
  for (size_t end = kRecordSize - 1; anyLineEnd && end < file_.size(); end += kRecordSize) {
    if (!isLineEnd(file_[end])) return false;
  }
  return true;
}

void RecordReader::splitFixed() {
  for (size_t offset = 0; offset + kRecordSize <= file_.size(); offset += kRecordSize) {
    records_.push_back({offset, kRecordSize});
  }
  trailingBytes_ = file_.size() % kRecordSize;
}

void RecordReader::splitLines() {
  lineMode_ = true;
  bool first = true;
  size_t offset = 0;
  while (offset < file_.size()) {
    const auto it = std::find_if(file_.begin() + offset, file_.end(), isLineEnd);
    if (it == file_.end()) break;
    const size_t endAt = size_t(it - file_.begin());
    const bool crlf = *it == '\r' && endAt + 1 < file_.size() && file_[endAt + 1] == '\n';
    const size_t next = endAt + (crlf ? 2 : 1);
    if (first) stride_ = next - offset;
    first = false;
    if (endAt > offset) addLine(offset, endAt - offset);  // an empty line holds no record
    offset = next;
  }
  // A last line that lacks only its line end still counts as a record; any
  // other rest (a device's trailer of NULs and blanks) is skipped.
  const auto rest = file_.subspan(offset);
  if (startsWithMark(rest)) {
    addLine(offset, rest.size());
  } else {
    trailingBytes_ = rest.size();
  }
}

void RecordReader::addLine(size_t offset, size_t length) {
  records_.push_back({offset, length});
  mergedRecords_ += marksInside(file_.subspan(offset, length));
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
