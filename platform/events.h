// Auto-reset and manual-reset events on std::condition_variable.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

// Signalled by set(); a successful wait() consumes the signal, so one
// waiter is released per set().
class AutoResetEvent {
 public:
  void set() {
    { std::lock_guard lock(m_); signalled_ = true; }
    cv_.notify_one();
  }
  void reset() { std::lock_guard lock(m_); signalled_ = false; }
  // True when signalled within the timeout; the signal is then cleared.
  bool wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_);
    if (!cv_.wait_for(lock, timeout, [&] { return signalled_; })) return false;
    signalled_ = false;
    return true;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool signalled_ = false;
};

// Stays signalled until reset(); releases every waiter.
class ManualResetEvent {
 public:
  void set() {
    { std::lock_guard lock(m_); signalled_ = true; }
    cv_.notify_all();
  }
  void reset() { std::lock_guard lock(m_); signalled_ = false; }
  bool isSet() { std::lock_guard lock(m_); return signalled_; }
  bool wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, timeout, [&] { return signalled_; });
  }
  void wait() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return signalled_; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool signalled_ = false;
};

}  // namespace platform
