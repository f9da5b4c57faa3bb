// The six text colours of the database lists, as the profile keeps them,
// and the 40 named colours the colour picker offers.
//
// Colour values are 32-bit numbers laid out 0x00BBGGRR (red in the low
// byte), the form the profile has always stored; kAutomatic (0xFF000000)
// stands for the list's own default text colour.
#pragma once

#include <QColor>
#include <array>
#include <cstdint>

#include "db_engine/database_lists.h"

namespace platform {
class Profile;
}

namespace dabra {

using ColourValue = uint32_t;

inline constexpr ColourValue kAutomatic = 0xFF000000u;

constexpr ColourValue ColourRef(int red, int green, int blue) {
  return ColourValue(red & 0xFF) | ColourValue(green & 0xFF) << 8 | ColourValue(blue & 0xFF) << 16;
}

// The colour to draw; an invalid QColor for kAutomatic (use the default).
QColor ToQColor(ColourValue value);
ColourValue FromQColor(const QColor& colour);

enum class ColourKey { Sat, Tp, Ch, Cas, Network, Favourite };
inline constexpr int kColourKeyCount = 6;

struct ColourSetting {
  ColourKey key;
  const char* profileKey;
  ColourValue defaultValue;
};

// In the order of the enum.
inline constexpr std::array<ColourSetting, kColourKeyCount> kColourSettings{{
    {ColourKey::Sat, vrx::dblists::kSatelliteColourKey, 0x002AA5},
    {ColourKey::Tp, vrx::dblists::kTransponderColourKey, 0xFF0000},
    {ColourKey::Ch, vrx::dblists::kChannelColourKey, 0xC09E7D},
    {ColourKey::Cas, vrx::dblists::kCasColourKey, 0x00FF00},
    {ColourKey::Network, vrx::dblists::kNetworkColourKey, 0x0000FF},
    {ColourKey::Favourite, vrx::dblists::kFavouriteColourKey, 0x800080},
}};

const ColourSetting& SettingOf(ColourKey key);
// The profile value of a colour, its default when missing.
ColourValue ReadColour(const platform::Profile& profile, ColourKey key);
bool WriteColour(platform::Profile& profile, ColourKey key, ColourValue value);

struct NamedColour {
  ColourValue value;
  const char* name;
};

inline constexpr int kNamedColourCount = 40;
inline constexpr int kNamedColourColumns = 8;

// In grid order, eight to a row.
extern const std::array<NamedColour, kNamedColourCount> kNamedColours;

// The grid index of a colour (first match), or -1 when it is not named.
int NamedColourIndex(ColourValue value);

}  // namespace dabra
