#include "settings_editor/link_report_relay.h"

#include <QCoreApplication>
#include <QThread>

#include "platform/prompter.h"

namespace sattune {

LinkReportRelay& LinkReportRelay::instance() {
  static LinkReportRelay* relay = new LinkReportRelay;  // outlives every library thread
  return *relay;
}

LinkHostWindow LinkReportRelay::Register(Handler handler) {
  handler_ = std::move(handler);
  return {reinterpret_cast<void*>(++registration_), &LinkReportRelay::Send};
}

void LinkReportRelay::Forget() {
  ++registration_;
  handler_ = nullptr;
}

intptr_t LinkReportRelay::Send(void* context, uint32_t, uintptr_t wParam, intptr_t lParam) {
  LinkReportRelay& relay = instance();
  const auto registration = reinterpret_cast<uintptr_t>(context);
  if (QThread::currentThread() == relay.thread()) {
    relay.Deliver(registration, wParam, lParam);
  } else {
    QMetaObject::invokeMethod(
        &relay, [&relay, registration, wParam, lParam] { relay.Deliver(registration, wParam, lParam); },
        Qt::BlockingQueuedConnection);
  }
  return 0;
}

void LinkReportRelay::Deliver(uintptr_t registration, uintptr_t wParam, intptr_t lParam) {
  if (registration != registration_ || !handler_) return;
  // The handler may register anew or forget (a dialog closing from inside
  // its report): call a copy.
  const Handler handler = handler_;
  handler(wParam, lParam);
}

void LinkReportRelay::ShowErrorsWith(platform::Prompter* prompter) {
  errorPrompter_ = prompter;
  if (!prompter) errors_.clear();
  fnStSetErrorReporter(nullptr, prompter ? &LinkReportRelay::ReportError : nullptr);
}

void LinkReportRelay::ReportError(void*, const char* text, const char* caption) {
  LinkReportRelay& relay = instance();
  QMetaObject::invokeMethod(
      &relay,
      [&relay, text = std::string(text), caption = std::string(caption)] {
        if (!relay.errorPrompter_) return;
        relay.errors_.emplace_back(caption, text);
        relay.ShowErrors();
      },
      Qt::QueuedConnection);
}

// A box waits for the user in a nested event loop, where more reports can
// come: they queue behind it instead of stacking boxes.
void LinkReportRelay::ShowErrors() {
  if (showingError_) return;
  showingError_ = true;
  while (errorPrompter_ && !errors_.empty()) {
    const auto [caption, text] = errors_.front();
    errors_.pop_front();
    errorPrompter_->tell(caption, text, platform::MessageKind::Error);
  }
  showingError_ = false;
}

}  // namespace sattune
