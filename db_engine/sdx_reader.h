// Splits a SatCoDx list into its records.
//
// The list format is a run of 128-byte records (127 characters and a line
// end). Some devices write lines of another fixed length instead; the first
// record's line end tells which kind of file it is. Lines are read with the
// same column offsets, so a shorter line is padded with blanks and a longer
// one is cut to 128 bytes. Whatever follows the last whole record is skipped
// and counted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "db_engine/sdx_record.h"

namespace vrx {

namespace sdx {

class RecordReader {
 public:
  explicit RecordReader(std::span<const uint8_t> file);

  // Length of one record with its line end: 128 for the list format.
  size_t stride() const { return stride_; }
  // True when the records are read line by line.
  bool lineMode() const { return lineMode_; }
  size_t recordCount() const { return records_.size(); }
  // Bytes after the last whole record.
  size_t trailingBytes() const { return trailingBytes_; }

  // Record i as 128 bytes.
  std::array<uint8_t, kRecordSize> record(size_t index) const;

 private:
  struct Extent {
    size_t offset;
    size_t length;
  };

  void splitFixed();
  void splitLines(uint8_t lineEnd, size_t textLength);

  std::span<const uint8_t> file_;
  size_t stride_ = kRecordSize;
  bool lineMode_ = false;
  size_t trailingBytes_ = 0;
  std::vector<Extent> records_;
};

}  // namespace sdx

}  // namespace vrx
