// The files a driver offers to its window's file dialogs, and the watch on
// them: every file under the run's folder (and the sample lists read in
// place) is fingerprinted, so that a file the driver did not ask to have
// written is seen to change, and a stray file (a temporary left behind) is
// seen to appear.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace uidriver {

class FilePool {
 public:
  explicit FilePool(std::string folder) : folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  // Files outside the folder that are watched too (read in place).
  void watchOutside(const std::string& path) { outside_.push_back(path); }

  // Writes a file into the pool.
  void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  static std::vector<uint8_t> read(const std::string& path);

  // Fingerprints everything watched now; the base for the next compare.
  void rebase();
  // The changes since the last rebase: "changed: x", "new file: y",
  // "removed: z", leaving out the paths in `allowed`. Rebases.
  std::vector<std::string> changesSince(const std::set<std::string>& allowed);

 private:
  struct Print {
    uintmax_t size = 0;
    int64_t mtime = 0;
    uint64_t digest = 0;
    bool operator==(const Print& o) const { return size == o.size && digest == o.digest; }
  };
  std::map<std::string, Print> take() const;

  std::string folder_;
  std::vector<std::string> outside_;
  std::map<std::string, Print> base_;
};

// FNV-1a over a file's bytes.
uint64_t Digest(const std::vector<uint8_t>& bytes);

}  // namespace uidriver
