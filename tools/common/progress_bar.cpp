/*
 * Draws a bar redrawn in place with '\r', only when the stream is a terminal. last_ keeps the text
 * on screen, which is used to skip identical redraws, to pad over longer lines and to redraw the
 * bar after a message. drawn_ tells message and done whether a bar line is showing.
 */
#include "tools/common/progress_bar.h"

#include <unistd.h>

#include <algorithm>

namespace clitool {

ProgressBar::ProgressBar(std::FILE* out) : out_(out), interactive_(::isatty(::fileno(out)) == 1) {}

ProgressBar::~ProgressBar() { done(); }

void ProgressBar::update(int percent, const std::string& label) {
  if (!interactive_) return;
  percent = std::clamp(percent, 0, 100);
  constexpr int kWidth = 40;
  // E.g. 37% gives 37 * 40 / 100 = 14 '#' and 26 spaces.
  const int filled = percent * kWidth / 100;
  std::string line = "\r[" + std::string(size_t(filled), '#') + std::string(size_t(kWidth - filled), ' ') + "] " +
                     std::to_string(percent) + "%";
  if (!label.empty()) line += "  " + label;
  if (line == last_) return;
  // Pad over a longer previous line.
  std::string padded = line;
  if (last_.size() > line.size()) padded += std::string(last_.size() - line.size(), ' ');
  std::fputs(padded.c_str(), out_);
  std::fflush(out_);
  last_ = line;
  drawn_ = true;
}

void ProgressBar::message(const std::string& text) {
  if (drawn_) {
    // Blank the bar's line before the message takes it.
    std::string blank(last_.size() + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    std::fputs(blank.c_str(), out_);
  }
  std::fprintf(out_, "%s\n", text.c_str());
  if (drawn_) std::fputs(last_.c_str(), out_);
  std::fflush(out_);
}

void ProgressBar::done() {
  if (drawn_) {
    std::fputc('\n', out_);
    std::fflush(out_);
  }
  // Reset so a later update starts over and the destructor's call after an explicit done prints no
  // second newline.
  drawn_ = false;
  last_.clear();
}

}  // namespace clitool
