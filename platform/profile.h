// Per-user settings by section and key, the way the editor keeps its
// port, folder and colour choices between runs.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace platform {

class Profile {
 public:
  virtual ~Profile() = default;

  // The stored value, or `defaultValue` when the key is missing. An integer
  // read of a value that is not a whole decimal number gives the default.
  virtual int getInt(const std::string& section, const std::string& key, int defaultValue) const = 0;
  virtual std::string getString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const = 0;

  // Store a value; true when it was stored.
  virtual bool writeInt(const std::string& section, const std::string& key, int value) = 0;
  virtual bool writeString(const std::string& section, const std::string& key, const std::string& value) = 0;
};

// A profile that lives in memory only: for tests and the command-line tools.
class MemoryProfile : public Profile {
 public:
  int getInt(const std::string& section, const std::string& key, int defaultValue) const override;
  std::string getString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) const override;
  bool writeInt(const std::string& section, const std::string& key, int value) override;
  bool writeString(const std::string& section, const std::string& key, const std::string& value) override;

  bool contains(const std::string& section, const std::string& key) const;

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace platform
