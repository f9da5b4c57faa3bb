// The per-user profile kept by Qt's settings store: on Linux an INI file
// under the user's configuration folder, named after the company and the
// program; on Windows the registry key of the same names. Sections and keys
// are kept as they are, as "section/key".
#pragma once

#include <QSettings>
#include <QString>

#include "platform/profile.h"

namespace guicommon {

class QtProfile : public platform::Profile {
 public:
  // The user's own profile of `application` by `organization`.
  QtProfile(const QString& organization, const QString& application);
  // A profile in the INI file at `path` (tests, and a profile the user names).
  explicit QtProfile(const QString& iniPath);

  int getInt(const std::string& section, const std::string& key, int defaultValue) const override;
  std::string getString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) const override;
  bool writeInt(const std::string& section, const std::string& key, int value) override;
  bool writeString(const std::string& section, const std::string& key, const std::string& value) override;

  // Where the values are kept (the INI file's path on Linux).
  QString location() const { return settings_.fileName(); }

 private:
  mutable QSettings settings_;
};

}  // namespace guicommon
