// The go-between for the link library's reports and the window thread.
//
// The library reports from its transfer threads with a synchronous call
// that must return only once the host has handled the report. The relay
// hands each report to the window thread with a blocking queued call, so
// the transfer dialog handles it there. It lives as long as the process: a
// report still under way when its dialog has gone finds the relay, learns
// from the registration number that nobody wants it any more, and returns.
//
// The library's serial error reports are posted to the window thread in the
// same way (never waited for) and shown one at a time.
#pragma once

#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "link/include/linkra.h"

namespace platform {
class Prompter;
}

namespace sattune {

class LinkReportRelay : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(uintptr_t wParam, intptr_t lParam)>;

  // Made at first use, which must be on the window thread.
  static LinkReportRelay& instance();

  // A registration for LinkHost::open: its reports reach `handler` on the
  // window thread until the next Register or Forget.
  LinkHostWindow Register(Handler handler);
  void Forget();

  // The library's serial error reports are shown by `prompter` (null: no
  // longer shown) in a box titled with the library's caption.
  void ShowErrorsWith(platform::Prompter* prompter);

 private:
  static intptr_t Send(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam);
  static void ReportError(void* context, const char* text, const char* caption);
  void Deliver(uintptr_t registration, uintptr_t wParam, intptr_t lParam);
  void ShowErrors();

  // Touched on the window thread only.
  uintptr_t registration_ = 0;
  Handler handler_;
  platform::Prompter* errorPrompter_ = nullptr;
  std::deque<std::pair<std::string, std::string>> errors_;  // caption, text
  bool showingError_ = false;
};

}  // namespace sattune
