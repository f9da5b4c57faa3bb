/*
 * Defines the picker's named colours, with their order giving each box's number in the grid, and
 * converts between the packed colour value and QColor. In the packed value red is the low byte,
 * then green, then blue. The automatic colour maps to an invalid QColor and back. It also reads
 * and writes each colour setting through the profile as a signed integer, falling back to the
 * setting's default.
 */
#include "db_editor/colours.h"

#include "loader/profile_keys.h"
#include "platform/profile.h"

namespace dabra {

// The order is the grid's reading order: index i is drawn at row i / columns, column i % columns.
const std::array<NamedColour, kNamedColourCount> kNamedColours{{
    {ColourRef(0, 0, 0), "Black"},
    {ColourRef(165, 42, 0), "Brown"},
    {ColourRef(0, 64, 64), "Dark Olive Green"},
    {ColourRef(0, 85, 0), "Dark Green"},
    {ColourRef(0, 0, 94), "Dark Teal"},
    {ColourRef(0, 0, 139), "Dark blue"},
    {ColourRef(75, 0, 130), "Indigo"},
    {ColourRef(40, 40, 40), "Dark grey"},
    {ColourRef(139, 0, 0), "Dark red"},
    {ColourRef(255, 104, 32), "Orange"},
    {ColourRef(139, 139, 0), "Dark yellow"},
    {ColourRef(0, 147, 0), "Green"},
    {ColourRef(56, 142, 142), "Teal"},
    {ColourRef(0, 0, 255), "Blue"},
    {ColourRef(123, 123, 192), "Blue-grey"},
    {ColourRef(102, 102, 102), "Grey - 40"},
    {ColourRef(255, 0, 0), "Red"},
    {ColourRef(255, 173, 91), "Light orange"},
    {ColourRef(50, 205, 50), "Lime"},
    {ColourRef(60, 179, 113), "Sea green"},
    {ColourRef(127, 255, 212), "Aqua"},
    {ColourRef(125, 158, 192), "Light blue"},
    {ColourRef(128, 0, 128), "Violet"},
    {ColourRef(127, 127, 127), "Grey - 50"},
    {ColourRef(255, 192, 203), "Pink"},
    {ColourRef(255, 215, 0), "Gold"},
    {ColourRef(255, 255, 0), "Yellow"},
    {ColourRef(0, 255, 0), "Bright green"},
    {ColourRef(64, 224, 208), "Turquoise"},
    {ColourRef(192, 255, 255), "Skyblue"},
    {ColourRef(72, 0, 72), "Plum"},
    {ColourRef(192, 192, 192), "Light grey"},
    {ColourRef(255, 228, 225), "Rose"},
    {ColourRef(210, 180, 140), "Tan"},
    {ColourRef(255, 255, 224), "Light yellow"},
    {ColourRef(152, 251, 152), "Pale green"},
    {ColourRef(175, 238, 238), "Pale turquoise"},
    {ColourRef(104, 131, 139), "Pale blue"},
    {ColourRef(230, 230, 250), "Lavender"},
    {ColourRef(255, 255, 255), "White"},
}};

QColor ToQColor(ColourValue value) {
  // The automatic colour has no RGB; an invalid QColor stands for it and FromQColor turns it back.
  if (value == kAutomatic) return {};
  return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

ColourValue FromQColor(const QColor& colour) {
  if (!colour.isValid()) return kAutomatic;
  return ColourRef(colour.red(), colour.green(), colour.blue());
}

const ColourSetting& SettingOf(ColourKey key) { return kColourSettings[size_t(key)]; }

// The profile keeps a signed 32-bit number; the bits are the colour value.
ColourValue ReadColour(const platform::Profile& profile, ColourKey key) {
  const ColourSetting& setting = SettingOf(key);
  // The default goes through int as well, so an unset key yields the setting's own bits.
  return ColourValue(profile.getInt(loader::kProfileSection, setting.profileKey, int(setting.defaultValue)));
}

bool WriteColour(platform::Profile& profile, ColourKey key, ColourValue value) {
  // Returns whether the profile took the write.
  return profile.writeInt(loader::kProfileSection, SettingOf(key).profileKey, int(value));
}

int NamedColourIndex(ColourValue value) {
  // A linear search; the first match wins, and -1 means the colour has no box, which the grid
  // shows as More Colors or no box.
  for (int i = 0; i < kNamedColourCount; ++i) {
    if (kNamedColours[size_t(i)].value == value) return i;
  }
  return -1;
}

}  // namespace dabra
