// Splits a SatCoDx list into its records.
//
// The list format is a run of 128-byte records (127 characters and a line
// end). A file is read that way only when every record boundary agrees: each
// 128th byte is a line end and no line end stands anywhere else (or the file
// has no line end at all). Any other file is read line by line, with LF,
// CR LF and a lone CR all ending a line, so that devices writing lines of
// another length, or mixing line ends, lose no record. Lines are read with
// the same column offsets: a shorter line is padded with blanks, a longer
// one cut to 128 bytes. Whatever follows the last record is skipped and
// counted, and a record found inside another line (a lost line end) is
// counted, never silently dropped.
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

  // Length of one record with its line end: 128 for the list format, else
  // the length of the first line with its line end.
  size_t stride() const { return stride_; }
  // True when the records are read line by line.
  bool lineMode() const { return lineMode_; }
  size_t recordCount() const { return records_.size(); }
  // Bytes after the last record.
  size_t trailingBytes() const { return trailingBytes_; }
  // Records that start inside another line ("SATCODX" after the start of a
  // line) and so cannot be read.
  size_t mergedRecords() const { return mergedRecords_; }

  // Record i as 128 bytes.
  std::array<uint8_t, kRecordSize> record(size_t index) const;

 private:
  struct Extent {
    size_t offset;
    size_t length;
  };

  bool boundariesAgree() const;
  void splitFixed();
  void splitLines();
  void addLine(size_t offset, size_t length);

  std::span<const uint8_t> file_;
  size_t stride_ = kRecordSize;
  bool lineMode_ = false;
  size_t trailingBytes_ = 0;
  size_t mergedRecords_ = 0;
  std::vector<Extent> records_;
};

}  // namespace sdx

}  // namespace vrx
