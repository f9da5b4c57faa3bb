// Runs one transfer of the firmware loader from the command line: the
// loader window's logic with a console in place of the window. Status texts
// are printed as they change, progress as a bar.
#pragma once

#include <string>

namespace dabracli {

struct LoaderRequest {
  bool upload = false;
  std::string path;       // file to send, or file to receive into
  int port = 1;           // COM1 to COM5
  int speed = 115200;     // transfer speed of a download
  int timeoutSeconds = 60;  // a receiver quiet this long ends the command
};

// Runs the transfer; prints errors and sets the exit code. True on success.
bool runLoader(const LoaderRequest& request);

}  // namespace dabracli
