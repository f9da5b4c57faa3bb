#include "common/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace common::fileio {

namespace {

// A signal handler may neither allocate nor lock, so the registry is a fixed
// table whose places change hands only through atomic state changes.
enum SlotState : int { kFree, kFilling, kLive, kRemoving };

struct Slot {
  std::atomic<int> state{kFree};
  char path[4096];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free state changes");

// More temporaries than the suite ever has open at once.
constexpr int kSlots = 32;
Slot slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Removes every registered temporary; async-signal-safe. A removed place is
// not given back: the program is ending.
void removeLiveTemporaries() {
  for (Slot& slot : slots) {
    int expected = kLive;
    if (slot.state.compare_exchange_strong(expected, kRemoving)) ::unlink(slot.path);
  }
}

extern "C" void removeTemporariesAndEnd(int sig) {
  const int savedErrno = errno;
  removeLiveTemporaries();
  // The signal is blocked while this handler runs, so raise() takes effect
  // on return, now with the default action: the program ends by it.
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  sigaction(sig, &defaults, nullptr);
  raise(sig);
  errno = savedErrno;
}

}  // namespace

int registerTemporary(const std::string& path) {
  if (path.size() >= sizeof(Slot::path)) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].state.store(kLive);
    return i;
  }
  return -1;
}

void unregisterTemporary(int registration) {
  if (registration < 0 || registration >= kSlots) return;
  // A handler that is removing the file already owns the place; the program
  // is ending then, so the place need not come back.
  int expected = kLive;
  slots[registration].state.compare_exchange_strong(expected, kFree);
}

void removeTemporariesOnSignal() {
  struct sigaction action {};
  action.sa_handler = removeTemporariesAndEnd;
  sigemptyset(&action.sa_mask);
  // A second ending signal waits until the first has done its work.
  for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
  for (int sig : kSignals) {
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

}  // namespace common::fileio
