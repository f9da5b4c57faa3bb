// For the tools that lay pages out with Qt (print --pdf). Qt's libraries
// are not built with the sanitizers, and the font library Qt loads keeps
// what it read for the life of the process: the leak checker would report
// that as our leak and fail the command. Our own code is still checked.
// The sanitizer runtime asks for this text at start.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
