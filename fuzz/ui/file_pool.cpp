/*
 * Fingerprints every file the pool watches and reports what changed between two fingerprints.
 * take() records a size, a modification time and a byte digest for each regular file under the
 * folder and for each outside path. rebase() stores that as base_, and changesSince() compares a
 * fresh take() against it and then makes the fresh one the base.
 */
#include "fuzz/ui/file_pool.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace uidriver {

namespace fs = std::filesystem;

uint64_t Digest(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  // Each byte is folded in by xor and then multiply, so the result depends on byte order as well
  // as content.
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

void FilePool::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> FilePool::read(const std::string& path) {
  std::error_code ec;
  // A missing path is not a regular file either, so it also reads as empty.
  if (!fs::is_regular_file(path, ec)) return {};  // a folder reads as nothing
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, FilePool::Print> FilePool::take() const {
  std::map<std::string, Print> prints;
  auto add = [&](const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return;
    Print print;
    print.size = fs::file_size(p, ec);
    print.mtime = int64_t(fs::last_write_time(p, ec).time_since_epoch().count());
    // Reading every file after every action is slow under the sanitizers:
    // a file whose size and time are as before keeps its digest.
    const auto old = base_.find(p.string());
    // Reuse needs both size and time to match base_. A file that is new since the last take, or
    // that was touched, is read in full.
    if (old != base_.end() && old->second.size == print.size && old->second.mtime == print.mtime)
      print.digest = old->second.digest;
    else
      print.digest = Digest(read(p.string()));
    prints[p.string()] = print;
  };
  std::error_code ec;
  // With an error code the iterator ends quietly on failure. An unreadable or missing folder
  // yields no prints rather than an exception.
  for (auto it = fs::recursive_directory_iterator(folder_, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec))
    add(it->path());
  for (const std::string& p : outside_) add(p);
  return prints;
}

void FilePool::rebase() { base_ = take(); }

std::vector<std::string> FilePool::changesSince(const std::set<std::string>& allowed) {
  const auto now = take();
  std::vector<std::string> out;
  auto isAllowed = [&](const std::string& p) {
    std::error_code ec;
    for (const std::string& a : allowed)
      if (a == p || fs::weakly_canonical(a, ec) == fs::weakly_canonical(p, ec)) return true;
    return false;
  };
  // Print equality ignores mtime. A file rewritten with the same bytes, for example size 10 and an
  // equal digest with a newer time, is not reported, while a file absent from base_ is reported as
  // "new file".
  for (const auto& [p, print] : now) {
    const auto old = base_.find(p);
    if (isAllowed(p)) continue;
    if (old == base_.end())
      out.push_back("new file: " + p);
    else if (!(old->second == print))
      out.push_back("changed: " + p);
  }
  for (const auto& [p, print] : base_)
    if (!now.count(p) && !isAllowed(p)) out.push_back("removed: " + p);
  // Allowed paths are still taken into the new base, so a permitted write is not reported again at
  // the next compare.
  base_ = now;
  return out;
}

}  // namespace uidriver
