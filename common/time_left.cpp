/*
 * Estimates the time left by extrapolating the average rate since the measuring start, and formats
 * a count of seconds as minutes or hours text.
 */
#include "common/time_left.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace common {

std::optional<std::chrono::seconds> TimeLeftMeter::update(uint64_t done, uint64_t total, Clock::time_point now) {
  // A transfer that starts over (the receiver asked for the first block
  // again) measures from where it restarted.
  if (!started_ || done < lastDone_) {
    started_ = true;
    startDone_ = done;
    startTime_ = now;
  }
  lastDone_ = done;
  if (done >= total) return std::chrono::seconds(0);
  const auto span = now - startTime_;
  const uint64_t moved = done - startDone_;
  // Example: a total of 262144 needs at least 5242 units moved, and a full second, before any
  // estimate. The max with 1 keeps the threshold at one unit or more when the total is under 50.
  if (span < kShortestSpan || moved == 0 || moved < std::max<uint64_t>(1, total / kShortestShareDivisor))
    return std::nullopt;
  const double seconds = std::chrono::duration<double>(span).count() * double(total - done) / double(moved);
  return std::chrono::seconds(int64_t(std::ceil(seconds)));
}

std::string timeLeftText(std::chrono::seconds left) {
  // Negative inputs show as "0:00 left".
  const int64_t total = std::max<int64_t>(0, left.count());
  const int64_t hours = total / 3600;
  const int64_t minutes = total / 60 % 60;
  const int64_t seconds = total % 60;
  char text[48];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld left", (long long)hours, (long long)minutes,
                  (long long)seconds);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld left", (long long)minutes, (long long)seconds);
  }
  return text;
}

}  // namespace common
