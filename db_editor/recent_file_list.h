// The most recently used database files, newest first, as the File menu and
// the Open button's drop-down offer them. Kept in the profile section
// "Recent File List" as "File1" to "File6".
#pragma once

#include <string>
#include <vector>

namespace platform {
class Profile;
}

namespace dabra {

class RecentFileList {
 public:
  RecentFileList(platform::Profile& profile, int size);

  // Reads the entries from the profile (empty ones are skipped).
  void Load();
  // Puts a file at the top; a file already listed moves there.
  void Add(const std::string& path);
  // Drops an entry (a file that could not be opened).
  void Remove(size_t index);

  const std::vector<std::string>& entries() const { return entries_; }

 private:
  void Store();

  platform::Profile& profile_;
  size_t size_;
  std::vector<std::string> entries_;
};

}  // namespace dabra
