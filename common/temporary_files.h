// Temporary files that an interrupted program must not leave behind.
//
// A writer registers the temporary file it creates and unregisters it once
// the file is renamed into place or removed. A program that installs
// removeTemporariesOnSignal() then removes every registered temporary when
// it is ended by SIGINT, SIGTERM or SIGHUP, and still ends by that signal,
// so its parent sees the same outcome as without the handler.
#pragma once

#include <string>

namespace common::fileio {

// Registers `path` as a live temporary. Returns the registration to hand to
// unregisterTemporary(), or -1 when the path is too long or every place is
// taken (the file is then not removed on a signal; nothing else changes).
int registerTemporary(const std::string& path);

// Forgets a registration (-1 is ignored). Call it after the file has been
// renamed or removed, so a signal in between finds nothing to remove.
void unregisterTemporary(int registration);

// Installs the handler for SIGINT, SIGTERM and SIGHUP: remove the live
// temporaries, then end by the same signal with its default action. A
// signal that is ignored (for example SIGHUP under nohup) stays ignored.
void removeTemporariesOnSignal();

}  // namespace common::fileio
