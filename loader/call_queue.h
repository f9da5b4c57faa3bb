// Calls posted from other threads, run in order on the one thread that
// drives the queue: the loader window's thread where there is no GUI event
// loop (the command-line tool, the tests).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace loader {

class CallQueue {
 public:
  using Clock = std::chrono::steady_clock;

  // Any thread.
  void post(std::function<void()> call);
  // Any thread: runs `call` once `delay` has passed (calls due at the same
  // moment run in the order they were posted).
  void postAfter(std::chrono::milliseconds delay, std::function<void()> call);

  // Runs posted calls until `done()` is true (checked before each wait) or
  // no call has arrived for `quietLimit` while none was scheduled for later.
  // Returns `done()`.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds quietLimit);
  // Runs posted calls, and scheduled ones as they fall due, for `span`:
  // returns then, whatever is still scheduled (a harness that plays the
  // far side between two runs).
  void runFor(std::chrono::milliseconds span);

 private:
  // The next call to run, waiting at most until `quietEnd` when nothing is
  // scheduled, and never past `end`; empty when the wait ended without one.
  std::function<void()> next(Clock::time_point quietEnd, Clock::time_point end = Clock::time_point::max());

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> calls_;
  std::multimap<Clock::time_point, std::function<void()>> later_;
};

}  // namespace loader
