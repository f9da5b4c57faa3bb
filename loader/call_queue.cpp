/*
 * Immediate calls wait in a FIFO and delayed calls in a multimap ordered by due time, both under
 * one mutex. post and postAfter fill them from any thread and wake the driving thread. runFor and
 * runUntil take calls one at a time through next and run each outside the lock. A pending delayed
 * call keeps next waiting instead of ending for quiet.
 */
#include "loader/call_queue.h"

#include <algorithm>

namespace loader {

void CallQueue::post(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  // The condition variable is notified after the lock is released, so the woken thread can take
  // the mutex at once.
  arrived_.notify_one();
}

void CallQueue::postAfter(std::chrono::milliseconds delay, std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    later_.emplace(Clock::now() + delay, std::move(call));
  }
  arrived_.notify_one();
}

std::function<void()> CallQueue::next(Clock::time_point quietEnd, Clock::time_point end) {
  std::unique_lock lock(mutex_);
  while (true) {
    // A due delayed call runs before any immediate call; equal due times come out in posting
    // order, since a multimap keeps equal keys in insertion order.
    if (!later_.empty() && later_.begin()->first <= Clock::now()) {
      auto call = std::move(later_.begin()->second);
      later_.erase(later_.begin());
      return call;
    }
    if (!calls_.empty()) {
      auto call = std::move(calls_.front());
      calls_.pop_front();
      return call;
    }
    if (Clock::now() >= end) return {};
    // A call scheduled for later keeps the queue busy, however far off it is.
    if (!later_.empty()) {
      arrived_.wait_until(lock, std::min(later_.begin()->first, end));
    } else if (arrived_.wait_until(lock, std::min(quietEnd, end)) == std::cv_status::timeout && calls_.empty() &&
               later_.empty()) {
      return {};
    }
  }
}

void CallQueue::runFor(std::chrono::milliseconds span) {
  const auto end = Clock::now() + span;
  while (Clock::now() < end) {
    // quietEnd equals end, so quiet alone never ends the run before the span is over.
    auto call = next(end, end);
    if (!call) return;
    call();
  }
}

bool CallQueue::runUntil(const std::function<bool()>& done, std::chrono::milliseconds quietLimit) {
  while (!done()) {
    // The quiet limit counts afresh from each call taken.
    auto call = next(Clock::now() + quietLimit);
    if (!call) return done();
    call();
  }
  return true;
}

}  // namespace loader
