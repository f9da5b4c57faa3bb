#include "gui_common/qt_profile.h"

namespace guicommon {

namespace {

QString keyOf(const std::string& section, const std::string& key) {
  return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}

}  // namespace

QtProfile::QtProfile(const QString& organization, const QString& application)
    : settings_(QSettings::NativeFormat, QSettings::UserScope, organization, application) {}

QtProfile::QtProfile(const QString& iniPath) : settings_(iniPath, QSettings::IniFormat) {}

// A value that is not a whole number (edited by hand, say) counts as missing.
int QtProfile::getInt(const std::string& section, const std::string& key, int defaultValue) const {
  const QVariant value = settings_.value(keyOf(section, key));
  if (!value.isValid()) return defaultValue;
  bool ok = false;
  const int number = value.toString().trimmed().toInt(&ok);
  return ok ? number : defaultValue;
}

std::string QtProfile::getString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  const QVariant value = settings_.value(keyOf(section, key));
  return value.isValid() ? value.toString().toStdString() : defaultValue;
}

bool QtProfile::writeInt(const std::string& section, const std::string& key, int value) {
  settings_.setValue(keyOf(section, key), value);
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

bool QtProfile::writeString(const std::string& section, const std::string& key, const std::string& value) {
  settings_.setValue(keyOf(section, key), QString::fromStdString(value));
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

}  // namespace guicommon
