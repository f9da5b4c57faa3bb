// Where the engine's diagnostics go. The engine itself never decides where a
// message ends up: a console tool leaves the default (standard error, so
// that standard output stays clean for data), a window installs a sink that
// shows the text to its user.
#pragma once

#include <functional>
#include <string_view>

namespace vrx {

// Receives one diagnostic line, with its line end.
using DiagnosticSink = std::function<void(std::string_view text)>;

// Installs `sink` (an empty one restores the default) and returns the one
// it replaces, so that a caller can put it back.
DiagnosticSink setDiagnosticSink(DiagnosticSink sink);

// Hands `text` to the installed sink.
void diagnostic(std::string_view text);

}  // namespace vrx
