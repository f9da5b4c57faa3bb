// The command numbers of the lists' context menus. Kept as they have always
// been numbered, next to the main menu's in commands.h.
#pragma once

namespace dabra::cmd {

// Satellite list.
inline constexpr int ID_EDIT_SATELLITE = 32777;
inline constexpr int ID_ADD_SATELLITE = 32779;
inline constexpr int ID_DELETE_SATELLITE = 32781;
inline constexpr int ID_DELETE_SAT_CHANNELS = 32826;
inline constexpr int ID_ADD_TP_TO_SATELLITE = 32782;
// Transponder list.
inline constexpr int ID_EDIT_TP = 32783;
inline constexpr int ID_ADD_TP_LIKE = 32785;
inline constexpr int ID_DELETE_TP = 32784;
inline constexpr int ID_ADD_CHANNEL_TO_TP = 32821;
inline constexpr int ID_DELETE_TP_CHANNELS = 32786;
inline constexpr int ID_SET_DEFAULT_TP = 32824;
// Channel lists.
inline constexpr int ID_EDIT_CHANNEL = 32797;
inline constexpr int ID_ADD_CHANNEL_LIKE = 32798;
inline constexpr int ID_DELETE_CHANNELS = 32780;
inline constexpr int ID_UNLOCK = 32772;
inline constexpr int ID_LOCK = 32774;
inline constexpr int ID_SHOW = 32776;
inline constexpr int ID_SKIP = 32778;
inline constexpr int ID_FREE = 32793;
inline constexpr int ID_PAY = 32795;
inline constexpr int ID_ADD_TO_NETWORK = 32812;
inline constexpr int ID_DELETE_FROM_NETWORK = 32814;
inline constexpr int ID_ADD_TO_CAS = 32809;
inline constexpr int ID_DELETE_FROM_CAS = 32816;
inline constexpr int ID_ADD_TO_FAV = 32807;
inline constexpr int ID_DELETE_FROM_FAV = 32820;
inline constexpr int ID_FIND_CHANNEL = 32822;
// Network and favourite lists.
inline constexpr int ID_ADD_NETWORK = 32818;
inline constexpr int ID_RENAME_NETWORK = 32810;
inline constexpr int ID_RENAME_FAVOURITE = 32817;
inline constexpr int ID_MOVE_FAVOURITE = 32819;
// The keys of the channel lists, also in the Edit menu.
inline constexpr int ID_FIND_NEXT = 32830;
inline constexpr int ID_FIND_PREVIOUS = 32831;
inline constexpr int ID_GOTO_CHANNEL = 32832;
inline constexpr int ID_MOVE_UP = 32833;
inline constexpr int ID_MOVE_DOWN = 32834;
// The firmware table exports (Tool menu, "Export").
inline constexpr int ID_EXPORT_TP_TABLE = 32823;
inline constexpr int ID_EXPORT_PID_TABLE = 32825;

}  // namespace dabra::cmd
