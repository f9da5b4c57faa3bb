// The database document without its window: New, Open, Save and Reset
// Database of a ".bin" file over the engine's one database.
//
// A database file is byte for byte the database part of the receiver's flash
// (262144 bytes) in the receiver's byte order, with the receiver's EEPROM
// image placed in it at 0xE000. The document keeps only the path of the file
// it last loaded or saved; the content lives in the engine.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/file_io.h"

namespace vrx {

// What the last open found besides the database itself; both are warnings,
// the file was still loaded.
struct OpenNotes {
  // The file had no database marks: the engine replaced it by the factory
  // database with the default services.
  bool repaired = false;
  // Bytes after the database's 262144 that were not read.
  uint64_t ignoredBytes = 0;

  // The database in the engine is not what the file holds (repaired, or cut
  // to its first 262144 bytes). Saving it over the file would replace the
  // user's data, so neither the window nor the tools write it there unasked.
  bool altered() const { return repaired || ignoredBytes > 0; }
  // One sentence per note, for the user: what happened to the file's bytes.
  std::vector<std::string> describe() const;
  // The same sentences, each after the file's name as the user gave it
  // ("<path>: <note>"): the window's warning and the tools' say them alike.
  std::vector<std::string> describe(const std::string& path) const;
};

// Where a database opened from an altered file is saved unless the user
// chooses otherwise: "<stem>-repaired.bin" in the file's folder.
std::string repairedFileName(const std::string& path);

class DatabaseFile {
 public:
  DatabaseFile() = default;
  // Releases the engine's channel table, as closing the document does.
  ~DatabaseFile();
  DatabaseFile(const DatabaseFile&) = delete;
  DatabaseFile& operator=(const DatabaseFile&) = delete;

  // A new database: the built-in satellites and transponders, no channels.
  // The path stays as it is.
  void newDatabase();

  // Reset Database: the same engine steps as New, without touching any
  // document.
  static void resetDatabase();

  // Loads a database file. A file shorter than a database is refused and
  // nothing is loaded; a longer one contributes its first 262144 bytes. An
  // image without database marks is repaired by the engine (factory
  // defaults and default services). The path is kept on success; notes()
  // then tells about a repair or ignored bytes.
  common::Result open(const std::string& path);
  // Loads an image held in memory (read from standard input, say) by the
  // same rules; `name` stands for it in messages. The path stays as it is.
  common::Result openImage(std::span<const uint8_t> bytes, const std::string& name);

  // The notes of the last successful open (none after New or Reset).
  const OpenNotes& notes() const { return notes_; }

  // Writes the working tables to `path` through a temporary file that
  // replaces the target only when complete; a failed save leaves the old
  // file as it was. The path is kept on success.
  common::Result save(const std::string& path);

  // Full path of the file last loaded or saved ("" until then).
  const std::string& path() const { return path_; }

 private:
  common::Result load(std::span<const uint8_t> bytes, const std::string& name, uint64_t totalSize);
  std::string path_;
  OpenNotes notes_;
};

}  // namespace vrx
