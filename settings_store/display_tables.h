// Texts for the store's numeric codes, wherever they are shown to the user.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace settings {

inline constexpr std::array<std::string_view, 2> PolarizationNames = {"14volt,V", "18volt,H"};
inline constexpr std::array<std::string_view, 6> FecNames = {"Auto", "1/2", "2/3", "3/4", "5/6", "7/8"};
inline constexpr std::array<std::string_view, 2> ServiceTypeNames = {"TV", "Radio"};

// The satellite dialog's choices, by the value they give.
inline constexpr std::array<std::string_view, 2> LnbTypeNames = {"Normal", "Universal"};
inline constexpr std::array<std::string_view, 3> MotorModeNames = {"disable", "Diseqc Motor", "USALS"};
inline constexpr std::array<std::string_view, 7> DiseqcPortNames = {"Off",   "A",     "B",    "Port1",
                                                                    "Port2", "Port3", "Port4"};

// Group kinds by value (see GroupKind).
inline constexpr std::array<std::string_view, 5> GroupKindNames = {"All", "TV", "Radio", "Satellite", "User"};

// The entry for `value`, or an empty text when the table has none.
template <size_t N>
constexpr std::string_view DisplayName(const std::array<std::string_view, N>& table, int64_t value) {
  return value >= 0 && value < int64_t(N) ? table[size_t(value)] : std::string_view();
}

}  // namespace settings
