#include "loader/call_queue.h"

namespace loader {

void CallQueue::post(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  arrived_.notify_one();
}

bool CallQueue::runUntil(const std::function<bool()>& done, std::chrono::milliseconds quietLimit) {
  while (!done()) {
    std::function<void()> call;
    {
      std::unique_lock lock(mutex_);
      if (!arrived_.wait_for(lock, quietLimit, [&] { return !calls_.empty(); })) return done();
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    call();
  }
  return true;
}

}  // namespace loader
