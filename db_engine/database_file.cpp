/*
 * Opens, creates and saves the database file through the engine's flash and EEPROM images. Opening
 * reads at most kFileSize bytes, splits them into the images with fileToImages and lets the engine
 * load its tables. New and reset erase the images and install the factory defaults instead. Saving
 * first copies the tables back into flash, then writes the file area by area per fileLayout
 * through an atomic writer. notes_ holds what the last load found, and path_ the last path opened
 * or saved successfully.
 */
#include "db_engine/database_file.h"

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include "db_engine/file_conversion.h"
#include "db_engine/service_list.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_defaults.h"
#include "db_engine/vrx_nv.h"

namespace vrx {

namespace {

// If the absolute path cannot be formed, the given path is used unchanged.
std::string fullPath(const std::string& path) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

void registerRegionsOnce() {
  if (!VRX_NvRegionsRegistered()) VRX_RegisterNvRegions();
}

void eraseImages() {
  // Only the database region of flash is filled with 0xFF, while the whole EEPROM image is.
  std::memset(VRX_GetFlashImage() + vrx::kDatabaseFlashOffset, 0xFF, VRX_DATABASE_SIZE);
  std::memset(VRX_GetEepromImage(), 0xFF, VRX_EEPROM_SIZE);
}

// Loads the tables from the images and builds the service list of the
// current channel, as after every New and Open.
void loadFromImages() {
  VRX_LoadDatabase();
  VRX_BuildServiceList(VRX_GetCurrentChannel());
}

// New without the document: the erased image has no database marks, so the
// first load installs the defaults with the default services; the factory
// defaults then drop those services again.
void installFactoryDatabase() {
  eraseImages();
  registerRegionsOnce();
  VRX_LoadDatabase();
  VRX_FactoryDefaults();
  loadFromImages();
}

}  // namespace

// Empty when the last load needed neither note. For example, with 1000 extra bytes the note names
// 1000 and kFileSize.
std::vector<std::string> OpenNotes::describe() const {
  std::vector<std::string> out;
  if (repaired)
    out.push_back("the file had no database marks and was replaced by the factory database with default services");
  if (ignoredBytes > 0)
    out.push_back("the " + std::to_string(ignoredBytes) + " bytes after " + std::to_string(dbfile::kFileSize) +
                  " were ignored (a database file has " + std::to_string(dbfile::kFileSize) + " bytes)");
  return out;
}

std::vector<std::string> OpenNotes::describe(const std::string& path) const {
  std::vector<std::string> out = describe();
  for (std::string& note : out) note = path + ": " + note;
  return out;
}

// For example, "dir/list.dat" gives "dir/list-repaired.bin"; the extension is always .bin.
std::string repairedFileName(const std::string& path) {
  const std::filesystem::path file(path);
  return (file.parent_path() / (file.stem().string() + "-repaired.bin")).string();
}

DatabaseFile::~DatabaseFile() { VRX_FreeChannelTable(); }

void DatabaseFile::newDatabase() {
  notes_ = {};
  installFactoryDatabase();
}

// Unlike newDatabase, this keeps notes_ as they are.
void DatabaseFile::resetDatabase() { installFactoryDatabase(); }

common::Result DatabaseFile::open(const std::string& path) {
  const std::string full = fullPath(path);
  std::vector<uint8_t> file;
  // Reads at most kFileSize bytes. The real size comes separately from file_size; if that fails,
  // the bytes read are used, so no ignored-bytes note appears.
  if (auto read = common::fileio::readFile(full, file, vrx::dbfile::kFileSize); !read) return read;
  std::error_code ec;
  const auto size = std::filesystem::file_size(full, ec);
  if (auto loaded = load(file, full, ec ? file.size() : size); !loaded) return loaded;
  // path_ changes only after a successful load.
  path_ = full;
  return {};
}

common::Result DatabaseFile::openImage(std::span<const uint8_t> bytes, const std::string& name) {
  // The full span size is passed, so bytes past kFileSize are still counted as ignored.
  return load(bytes.first(std::min<size_t>(bytes.size(), vrx::dbfile::kFileSize)), name, bytes.size());
}

// `bytes` holds at most the first kFileSize bytes of `totalSize`.
common::Result DatabaseFile::load(std::span<const uint8_t> bytes, const std::string& name, uint64_t totalSize) {
  // Short input is rejected before the images are touched, so the current database stays loaded.
  if (bytes.size() < vrx::dbfile::kFileSize) {
    return common::Result::failure(common::ErrorKind::TooShort, name,
                                   "file is " + std::to_string(bytes.size()) + " bytes long, a database file has " +
                                       std::to_string(vrx::dbfile::kFileSize) + " bytes; nothing loaded");
  }
  registerRegionsOnce();
  vrx::dbfile::fileToImages(std::span<const uint8_t, vrx::dbfile::kFileSize>(bytes.data(), vrx::dbfile::kFileSize),
                            VRX_GetFlashImage(), VRX_GetEepromImage());
  loadFromImages();
  notes_ = {};
  notes_.repaired = lastLoadRepaired();
  if (totalSize > vrx::dbfile::kFileSize) notes_.ignoredBytes = totalSize - vrx::dbfile::kFileSize;
  return {};
}

common::Result DatabaseFile::save(const std::string& path) {
  const std::string full = fullPath(path);
  // The tables go to flash first, since areaToFile reads the images and not the tables.
  VRX_CopyTablesToFlash();

  // The file is written area by area in file order; only a complete file
  // replaces the target.
  common::fileio::AtomicFileWriter writer(full);
  if (auto opened = writer.open(); !opened) return opened;
  std::vector<uint8_t> piece;
  for (const auto& area : vrx::dbfile::fileLayout()) {
    piece.resize(area.size);
    vrx::dbfile::areaToFile(area, VRX_GetFlashImage(), VRX_GetEepromImage(), piece.data());
    if (auto written = writer.write(piece); !written) return written;
  }
  if (auto committed = writer.commit(); !committed) return committed;
  // Reached only after a successful commit; an early return leaves both the target file and path_
  // as they were.
  path_ = full;
  return {};
}

}  // namespace vrx
