// A host window for the link library that records every report it is sent,
// for tests of the library and of its hosts.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "link/include/linkra.h"

namespace testsupport {

struct HostReport {
  uintptr_t wParam = 0;
  uint16_t part = 0, overall = 0;  // the two halves of lParam
  std::string text;                // the echo result of report 6
  bool operator==(const HostReport&) const = default;
};

inline HostReport ProgressReport(uint16_t part, uint16_t overall) { return {1, part, overall, ""}; }
inline HostReport PlainReport(uintptr_t wParam) { return {wParam, 0, 0, ""}; }

inline void PrintTo(const HostReport& r, std::ostream* os) {
  *os << "{" << r.wParam << " " << r.part << " " << r.overall << " " << r.text << "}";
}

class HostWindowRecorder {
 public:
  // Runs inside the library's synchronous send, before the report is
  // recorded. Set it before the reports start.
  std::function<void(const HostReport&)> onReport;

  LinkHostWindow window() { return {this, &HostWindowRecorder::Send}; }

  // Waits until a report with `wParam` has come; false after `timeout`.
  bool waitFor(uintptr_t wParam, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  std::vector<HostReport> reports();
  // The message number of every report, in order.
  std::vector<uint32_t> messages();

 private:
  static intptr_t Send(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam);

  std::mutex m_;
  std::condition_variable cv_;
  std::vector<HostReport> reports_;
  std::vector<uint32_t> messages_;
};

}  // namespace testsupport
