// The command numbers of the editor's menus, toolbar and accelerators. They
// are kept as they have always been numbered, so that help contexts and
// anything that sends commands by number keep working.
#pragma once

namespace dabra::cmd {

inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT = 57607;
// Printing's other two commands: the preview where such frameworks number
// it, the PDF export after the lists' commands.
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_EXPORT_PDF = 32920;
inline constexpr int ID_FILE_MRU_FIRST = 57616;  // to 57621, the six recent files
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP_FINDER = 57670;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_DETAILS = 32900;
inline constexpr int ID_FILTER_CHANNELS = 32901;
inline constexpr int ID_TAKE_MPEG1_RADIO = 32902;
inline constexpr int ID_EXPORT_CSV = 32910;
inline constexpr int ID_IMPORT_CSV = 32911;
inline constexpr int ID_RESET_DATABASE = 32771;
inline constexpr int ID_DOWNLOAD = 32773;
inline constexpr int ID_UPLOAD = 32775;
inline constexpr int ID_IMPORT_SDX = 32811;
inline constexpr int ID_COLOUR_CONFIGURATION = 32813;
// Added here, numbered after the lists' commands.
inline constexpr int ID_FIND_DUPLICATES = 32851;
// File > Apply Order From.
inline constexpr int ID_APPLY_ORDER = 32860;

inline constexpr int kRecentFileCount = 6;

}  // namespace dabra::cmd
