/*
 * Drives TimeLeftMeter with made-up steady-clock times instead of real waiting. Each case feeds a
 * list of (done, time) reports against one total and compares the estimate after the last report.
 * The cases cover when no estimate is given yet, rounding up, and a restart when done drops; a
 * reset between transfers and the text format are checked separately.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/time_left.h"

namespace {

using namespace std::chrono_literals;
using common::TimeLeftMeter;

// A transfer reported step by step; what the meter says after the last step.
struct Step {
  uint64_t done;
  std::chrono::milliseconds at;  // since the first report
};
struct MeterCase {
  const char* what;
  uint64_t total;
  std::vector<Step> steps;
  std::optional<int> expectedSeconds;
};

TEST(TimeLeft, EstimatedFromTheRateSinceTheFirstReportOnceItIsMeasurable) {
  // In "rate so far", 9600 of 262144 units move in 10 s, which passes the fiftieth of 5242. That
  // leaves 252544 units, and 10 × 252544 / 9600 ≈ 263.07 s rounds up to 264; adding 959 before
  // dividing by 960 writes that ceiling. In "a restart", done drops to 0 at 20 s. The 100 units
  // moved over the next 10 s leave 900 at 10 a second: 90.
  const MeterCase cases[] = {
      {"the first report", 262144, {{0, 0ms}}, std::nullopt},
      {"under a second", 262144, {{0, 0ms}, {100000, 999ms}}, std::nullopt},
      {"under a fiftieth of the whole", 262144, {{0, 0ms}, {5000, 5s}}, std::nullopt},
      {"nothing moved", 100, {{10, 0ms}, {10, 30s}}, std::nullopt},
      // 960 bytes a second: the 9600-baud read-back of a database image.
      {"rate so far", 262144, {{0, 0ms}, {9600, 10s}}, (262144 - 9600 + 959) / 960},
      {"measured from the first report, not from zero", 100, {{40, 0ms}, {50, 20s}}, 100},
      {"rounded up", 100, {{0, 0ms}, {3, 1s}}, 33},
      {"over an hour", 4000000, {{0, 0ms}, {100000, 100s}}, 3900},
      {"a restart measures anew", 1000, {{0, 0ms}, {500, 10s}, {0, 20s}, {100, 30s}}, 90},
      {"done", 262144, {{0, 0ms}, {262144, 500ms}}, 0},
  };
  // The origin sits 1000 s after the clock's epoch, so each step's time is a plain offset from it.
  // update uses only differences between times.
  const auto origin = TimeLeftMeter::Clock::time_point{} + 1000s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TimeLeftMeter meter;
    std::optional<std::chrono::seconds> left;
    for (const Step& step : c.steps) left = meter.update(step.done, c.total, origin + step.at);
    const std::optional<int> seconds = left ? std::optional<int>(int(left->count())) : std::nullopt;
    EXPECT_EQ(seconds, c.expectedSeconds);
  }
}

TEST(TimeLeft, AResetStartsTheNextTransferAfresh) {
  const auto origin = TimeLeftMeter::Clock::time_point{} + 1000s;
  TimeLeftMeter meter;
  meter.update(0, 100, origin);
  ASSERT_TRUE(meter.update(50, 100, origin + 10s));
  meter.reset();
  // After the reset, the report at 20 s becomes the new start, with nothing moved yet. From 0 to
  // 10 units in 10 s leaves 90 units at 1 a second.
  EXPECT_FALSE(meter.update(0, 100, origin + 20s)) << "a new transfer has no rate yet";
  EXPECT_EQ(meter.update(10, 100, origin + 30s), 90s);
}

TEST(TimeLeft, TextInMinutesAndSecondsOrHours) {
  const std::pair<int, const char*> cases[] = {
      {0, "0:00 left"}, {59, "0:59 left"}, {271, "4:31 left"}, {3599, "59:59 left"}, {3723, "1:02:03 left"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(common::timeLeftText(std::chrono::seconds(seconds)), text);
}

}  // namespace
