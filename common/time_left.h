// The time a transfer still needs, from how much of it is still to go and
// the rate measured so far. Both windows show it; the units are whatever the
// transfer reports (bytes of a firmware image, percent of a settings
// transfer).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace common {

class TimeLeftMeter {
 public:
  using Clock = std::chrono::steady_clock;

  // A rate measured over less than this, or over less than
  // kShortestShareDivisor-th of the whole, mostly measures the start-up of
  // the line and would swing wildly: no estimate is given before both have
  // passed.
  static constexpr std::chrono::milliseconds kShortestSpan{1000};
  static constexpr uint64_t kShortestShareDivisor = 50;

  // Forgets the transfer measured so far; the next update starts a new one.
  void reset() { started_ = false; }

  // `done` of `total` units at `now`. The first update after a reset is
  // where the measuring starts. The time left, rounded up to whole
  // seconds; zero once everything is done; nothing while the rate is not
  // yet measurable.
  std::optional<std::chrono::seconds> update(uint64_t done, uint64_t total, Clock::time_point now);

 private:
  bool started_ = false;
  uint64_t startDone_ = 0;
  uint64_t lastDone_ = 0;
  Clock::time_point startTime_{};
};

// "4:31 left", "1:02:03 left".
std::string timeLeftText(std::chrono::seconds left);

}  // namespace common
