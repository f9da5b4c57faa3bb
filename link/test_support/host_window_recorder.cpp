/*
 * Collects the reports the link library sends to its host window. Send splits lParam into two
 * 16-bit halves, or reads it as text for the echo result, then runs onReport and appends the
 * report and its message number under m_. waitFor scans every stored report for a wParam.
 */
#include "link/test_support/host_window_recorder.h"

namespace testsupport {

bool HostWindowRecorder::waitFor(uintptr_t wParam, std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_);
  // The predicate scans the whole list, so a report that came before waitFor was called still ends
  // the wait at once.
  return cv_.wait_for(lock, timeout, [&] {
    for (const auto& r : reports_)
      if (r.wParam == wParam) return true;
    return false;
  });
}

std::vector<HostReport> HostWindowRecorder::reports() {
  std::lock_guard lock(m_);
  return reports_;
}

std::vector<uint32_t> HostWindowRecorder::messages() {
  std::lock_guard lock(m_);
  return messages_;
}

intptr_t HostWindowRecorder::Send(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* self = static_cast<HostWindowRecorder*>(context);
  // Low half to part, high half to overall: lParam 0x00640032 gives part 50, overall 100.
  HostReport r{wParam, uint16_t(uintptr_t(lParam) & 0xFFFF), uint16_t((uintptr_t(lParam) >> 16) & 0xFFFF), ""};
  // For the echo result lParam points at text, which is copied into the report's string.
  if (wParam == LINKRA_REPORT_ECHO_RESULT) r = {wParam, 0, 0, reinterpret_cast<const char*>(lParam)};
  // onReport runs before m_ is taken, so it may call reports() or messages() without blocking.
  if (self->onReport) self->onReport(r);
  std::lock_guard lock(self->m_);
  self->reports_.push_back(r);
  self->messages_.push_back(message);
  self->cv_.notify_all();
  return 0;
}

}  // namespace testsupport
