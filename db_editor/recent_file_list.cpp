/*
 * Keeps the list of recent files newest first in memory and copies it into the profile's "FileN"
 * keys. Load reads the list once, and Add and Remove change it and then write it back at once
 * through Store.
 */
#include "db_editor/recent_file_list.h"

#include <algorithm>

#include "platform/profile.h"

namespace dabra {

namespace {

constexpr const char* kSection = "Recent File List";

// Keys count from 1, so index 0 is "File1".
std::string KeyOf(size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

RecentFileList::RecentFileList(platform::Profile& profile, int size) : profile_(profile), size_(size_t(size)) {}

void RecentFileList::Load() {
  entries_.clear();
  for (size_t i = 0; i < size_; ++i) {
    std::string path = profile_.getString(kSection, KeyOf(i), "");
    // Empty keys and repeated paths are skipped, so the list never holds the same path twice. The
    // first key that holds a path wins.
    if (!path.empty() && std::find(entries_.begin(), entries_.end(), path) == entries_.end())
      entries_.push_back(std::move(path));
  }
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
  entries_.insert(entries_.begin(), path);
  // When the list grows past size_, the oldest entry at the end is dropped.
  if (entries_.size() > size_) entries_.resize(size_);
  Store();
}

void RecentFileList::Remove(size_t index) {
  if (index >= entries_.size()) return;
  entries_.erase(entries_.begin() + std::ptrdiff_t(index));
  Store();
}

// Written at every change, so a list is not lost when the program does not
// end normally. Unused places are emptied.
void RecentFileList::Store() {
  // All size_ keys are rewritten each time. A shorter list empties the keys after it, so a dropped
  // path cannot come back on the next Load.
  for (size_t i = 0; i < size_; ++i) profile_.writeString(kSection, KeyOf(i), i < entries_.size() ? entries_[i] : "");
}

}  // namespace dabra
