// A one-line progress bar for terminals. On anything that is not a terminal
// it prints nothing until done(), so scripts and logs stay clean.
#pragma once

#include <cstdio>
#include <string>

namespace clitool {

class ProgressBar {
 public:
  explicit ProgressBar(std::FILE* out = stderr);
  ~ProgressBar();

  // Shows `percent` (0..100) of the bar with an optional label, e.g.
  // "satellites 40%". Redraws only when the text changes.
  void update(int percent, const std::string& label = "");
  // Shows a status line above the bar (kept on screen).
  void message(const std::string& text);
  // Ends the bar's line.
  void done();

  bool interactive() const { return interactive_; }

 private:
  std::FILE* out_;
  bool interactive_;
  bool drawn_ = false;
  std::string last_;
};

}  // namespace clitool
