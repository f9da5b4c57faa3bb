// Calls posted from other threads, run in order on the one thread that
// drives the queue: the loader window's thread where there is no GUI event
// loop (the command-line tool, the tests).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace loader {

class CallQueue {
 public:
  // Any thread.
  void post(std::function<void()> call);

  // Runs posted calls until `done()` is true (checked before each wait) or
  // no call has arrived for `quietLimit`. Returns `done()`.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds quietLimit);

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> calls_;
};

}  // namespace loader
