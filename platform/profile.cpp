/*
 * Every value is kept as text in one map keyed by the (section, key) pair, so a value written with
 * writeInt reads back through getString and the reverse. Both writes always return true.
 */
#include "platform/profile.h"

#include <charconv>

namespace platform {

int MemoryProfile::getInt(const std::string& section, const std::string& key, int defaultValue) const {
  const auto it = values_.find({section, key});
  if (it == values_.end()) return defaultValue;
  const std::string& text = it->second;
  int value = 0;
  // from_chars takes no leading '+' or spaces and must use up the whole text, so "12" and "-7" are
  // numbers, while " 12", "12x" or a value beyond int's range give the default.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

std::string MemoryProfile::getString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) const {
  const auto it = values_.find({section, key});
  return it == values_.end() ? defaultValue : it->second;
}

bool MemoryProfile::writeInt(const std::string& section, const std::string& key, int value) {
  values_[{section, key}] = std::to_string(value);
  return true;
}

bool MemoryProfile::writeString(const std::string& section, const std::string& key, const std::string& value) {
  values_[{section, key}] = value;
  return true;
}

bool MemoryProfile::contains(const std::string& section, const std::string& key) const {
  return values_.count({section, key}) != 0;
}

}  // namespace platform
