// Where the database editor keeps its settings in the user's profile. The
// loader reads and writes the port and the folder itself; the editor's
// window keeps its list colours in the same section (their keys are the
// engine's, see database_lists.h) and starts its table exports in the
// loader's folder.
#pragma once

namespace loader {

inline constexpr const char* kProfileSection = "Dabra";
// "COM 1".."COM 8" as written; "COM1".."COM8" are read too.
inline constexpr const char* kComPortKey = "Com Port";
// The folder of the last file the loader sent to the receiver.
inline constexpr const char* kFolderKey = "Folder";
// 1 when a database image is read back and compared after it has been sent.
inline constexpr const char* kVerifyKey = "Verify";
// The protocol trace of the loader's exchanges ("Write a trace" in the
// editor's Tool menu); missing or "" while the trace is off.
inline constexpr const char* kTraceFileKey = "Trace File";
// 1 while View > Details shows the channel lists as tables.
inline constexpr const char* kDetailsKey = "Details";
// Whether Import SDX File takes the radio records a list marks "MPG1": 1
// yes, 0 no, absent while the user was never asked.
inline constexpr const char* kMpeg1RadioKey = "Take MPG1 Radio";

}  // namespace loader
