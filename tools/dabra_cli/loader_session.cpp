#include "tools/dabra_cli/loader_session.h"

#include <iostream>
#include <optional>
#include <vector>

#include "loader/call_queue.h"
#include "tools/dabra_cli/database_command.h"
#include "loader/loader_controller.h"
#include "platform/profile.h"
#include "tools/common/progress_bar.h"
#include "platform/serial_port.h"

namespace dabracli {

namespace {

// The loader window on a terminal: the file dialogs answer with the file
// given on the command line, message boxes are collected for the caller.
class ConsoleLoaderWindow : public loader::LoaderWindow {
 public:
  explicit ConsoleLoaderWindow(std::string file) : file_(std::move(file)) {}

  void setCaption(const std::string&) override {}
  void setStatus(const std::string& text) override {
    const auto first = text.find_first_not_of(' ');
    const std::string shown = first == std::string::npos ? "" : text.substr(first);
    if (shown == lastStatus_) return;
    lastStatus_ = shown;
    bar_.message(shown);
  }
  void setFileName(const std::string&) override {}
  void setProgress(int percent) override { bar_.update(percent); }
  void showMessage(const std::string& text) override { messages.push_back(text); }
  std::optional<std::string> askOpenFile(const std::string&, const std::string&) override { return file_; }
  std::optional<std::string> askSaveFile(const std::string&) override { return file_; }

  void finishBar() { bar_.done(); }

  std::vector<std::string> messages;

 private:
  std::string file_;
  std::string lastStatus_;
  clitool::ProgressBar bar_;
};

int speedIndexOf(int speed) {
  for (int i = 0; i < loader::CLoaderController::kSpeedEntries; ++i)
    if (loader::kSpeeds[size_t(i)] == uint32_t(speed)) return i;
  return loader::CLoaderController::kDefaultSpeedIndex;
}

std::string portText(int port) { return platform::portDisplayName("COM" + std::to_string(port)); }

}  // namespace

bool runLoader(const LoaderRequest& request) {
  using Mode = loader::CLoaderController::Mode;
  platform::MemoryProfile profile;
  profile.writeString(loader::CLoaderController::kProfileSection, loader::CLoaderController::kComPortKey,
                      "COM" + std::to_string(request.port));
  loader::CallQueue queue;
  ConsoleLoaderWindow window(request.path);
  loader::CLoaderController controller(window, profile, [&queue](std::function<void()> call) { queue.post(std::move(call)); });

  controller.Open(request.upload ? Mode::Upload : Mode::Download, "");
  if (!window.messages.empty()) {
    // The loader shows only that it failed; the platform layer tells why.
    const common::Result why = platform::portOpenFailure("COM" + std::to_string(request.port));
    fail("cannot open " + (why ? portText(request.port) + ": " + window.messages.front() : why.error));
    return false;
  }
  controller.SetSpeedIndex(speedIndexOf(request.speed));
  if (request.upload) {
    controller.UploadCommand();
  } else {
    controller.DownloadCommand();
  }

  // A SatCoDx list has already gone out; everything else waits for the
  // receiver to be switched on and lead the exchange.
  if (window.messages.empty() && (controller.downloadFileOpen() || controller.uploadFileOpen())) {
    const auto quiet = std::chrono::seconds(request.timeoutSeconds);
    queue.runUntil([&] { return !window.messages.empty(); }, quiet);
  }
  window.finishBar();

  if (window.messages.empty()) {
    if (controller.downloadFileOpen() || controller.uploadFileOpen() || controller.finished()) {
      fail("no answer from the receiver on " + portText(request.port) + " for " +
           std::to_string(request.timeoutSeconds) + " s (is it switched on, with the cable in place?)");
    } else {
      fail(controller.path() + ": the file could not be opened");
    }
    return false;
  }
  const std::string& message = window.messages.front();
  if (message != "Done") {
    const uint8_t code = controller.lastReply();
    const bool fromReceiver = code != 0 && message != "File Open Error" && message != "Invalid File";
    fail(controller.path() + ": " + message + (fromReceiver ? " (receiver reply " + std::to_string(code) + ")" : ""));
    return false;
  }
  if (request.upload) {
    std::cout << controller.path() << ": database image of " << loader::kDatabaseImageSize
              << " bytes received from the receiver\n";
  } else {
    std::cout << controller.path() << ": sent to the receiver\n";
  }
  return true;
}

}  // namespace dabracli
