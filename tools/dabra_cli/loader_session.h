// Runs one transfer of the firmware loader from the command line: the
// loader window's logic with a console in place of the window. Status texts
// are printed as they change, progress as a bar.
#pragma once

#include <optional>
#include <string>

#include "tools/common/port_option.h"

namespace dabracli {

struct LoaderRequest {
  bool upload = false;
  std::string path;         // file to send, or file to receive into
  clitool::PortArgument port;  // COM1 to COM255, or a device path
  int speed = 115200;       // transfer speed of a download
  int timeoutSeconds = 60;  // bounds every wait: a quiet receiver, a port that takes no bytes
  bool software = false;    // flash: the file is receiver software
  bool verify = false;      // flash: read a database image back and compare
  std::string trace;        // the protocol trace's file, "" for none
};

// What `dabra-cli flash` sends a file as, decided before anything is sent.
enum class FlashKind { DatabaseImage, Software, SatCoDxList };

// The kind to send `path` as, or nothing with the reason in `why`: a ".bin"
// must be a whole database image, a ".tcd" is never sent, and anything else
// but a ".sdx" list goes out as software only when `software` is set (and
// the loader itself takes it for software).
std::optional<FlashKind> flashKindOf(const std::string& path, bool software, std::string& why);

// Runs the transfer; prints errors and sets the exit code. True on success.
bool runLoader(const LoaderRequest& request);

}  // namespace dabracli
