// Shared pieces of the loader tests: a window that records what it is
// shown, a scripted prompter for its messages and file dialogs, the simulated boot loader as a child process, and a fixture that
// wires a loader controller to both over a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_support/rxsim_process.h"
#include "common/test_support/test_support.h"
#include "loader/call_queue.h"
#include "loader/loader_controller.h"
#include "loader/loader_window.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"

namespace loader::test {

using namespace std::chrono_literals;

class RecordingWindow : public LoaderWindow {
 public:
  void setCaption(const std::string& text) override { caption = text; }
  void setStatus(const std::string& text) override { statuses.push_back(text); }
  void setFileName(const std::string& text) override { fileName = text; }
  void setProgress(int percent) override { progress.push_back(percent); }
  void setTimeLeft(const std::string& text) override { timeLeft.push_back(text); }

  std::string status() const { return statuses.empty() ? "" : statuses.back(); }

  std::string caption, fileName;
  std::vector<std::string> statuses;
  std::vector<int> progress;
  std::vector<std::string> timeLeft;
};

// `rxsim bootloader --once ARGS`, its output in a file. The first line is
// the path of its pseudo-terminal. Without `once` it stays for the next
// exchange (a flash and its verify).
class SimProcess {
 public:
  SimProcess(const std::vector<std::string>& args, const std::string& logPath, bool once = true)
      : logPath_(logPath), process_("bootloader", Args(args, once), logPath) {}

  // The terminal path from the first line ("" when none came in time).
  std::string terminalPath() { return process_.path(); }

  std::string readAll() const {
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(readAll());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // Lines that start with `prefix`.
  std::vector<std::string> linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : lines())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

 private:
  static std::vector<std::string> Args(const std::vector<std::string>& args, bool once) {
    std::vector<std::string> all;
    if (once) all.push_back("--once");
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }

  std::string logPath_;
  testsupport::RxsimProcess process_;
};

// A file of `size` bytes whose content differs from block to block and is
// never 0xFF-only, so a misplaced or stale block shows.
inline std::vector<uint8_t> patternBytes(size_t size, uint32_t seed = 1) {
  std::vector<uint8_t> out(size);
  uint32_t x = seed * 2654435761u + 12345;
  for (auto& b : out) {
    x = x * 1103515245u + 12345u;
    b = uint8_t(x >> 16);
  }
  return out;
}

class LoaderFixture : public ::testing::Test {
 protected:
  static constexpr int kPort = 3;

  void TearDown() override {
    if (HasFailure() && sim) {
      const auto log = sim->lines();
      // The end of the simulator's account is what explains a failure.
      for (size_t i = log.size() > 30 ? log.size() - 30 : 0; i < log.size(); ++i) std::printf("rxsim: %s\n", log[i].c_str());
      std::printf("statuses:");
      for (const auto& s : window.statuses) std::printf(" [%s]", s.c_str());
      std::printf("\n");
    }
    loader.reset();
    sim.reset();
  }

  // Starts the simulator and points COM3 at it.
  void startSim(std::vector<std::string> args, bool once = true) {
    sim = std::make_unique<SimProcess>(args, dir.file("sim.log"), once);
    const std::string path = sim->terminalPath();
    ASSERT_FALSE(path.empty()) << "rxsim did not start";
    ::setenv("COM3", path.c_str(), 1);
  }

  // The loader window, opened on COM3 without a file. Scheduled steps run
  // when they fall due, as the window's timers run them; their delays are
  // recorded.
  void openLoader(CLoaderController::Mode mode = CLoaderController::Mode::Download) {
    openLoaderWith(mode, [this](std::chrono::milliseconds delay, std::function<void()> call) {
      delays.push_back(delay);
      queue.postAfter(delay, std::move(call));
    });
  }
  void openLoaderWith(CLoaderController::Mode mode, CLoaderController::Scheduler schedule) {
    profile.writeString("Dabra", "Com Port", "COM3");
    loader = std::make_unique<CLoaderController>(
        window, prompter, profile, [this](std::function<void()> call) { queue.post(std::move(call)); },
        std::move(schedule));
    loader->Open(mode, "");
  }

  // Runs the window's thread until a message box shows; its text, or "" on
  // a quiet line.
  std::string runUntilMessage(std::chrono::milliseconds quiet = 8s) {
    const size_t before = prompter.messages().size();
    queue.runUntil([&] { return prompter.messages().size() > before; }, quiet);
    const auto messages = prompter.messages();
    return messages.size() > before ? messages.back() : "";
  }
  // The first line of the message runUntilMessage() waits for: the window's
  // own words, without the reason below them.
  std::string runUntilHeadline(std::chrono::milliseconds quiet = 8s) { return firstLine(runUntilMessage(quiet)); }
  static std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

  std::string download(const std::vector<uint8_t>& content, const std::string& name = "file.bin") {
    const std::string path = dir.file(name);
    testsupport::writeBytes(path, content);
    prompter.queueFile(path);
    loader->DownloadCommand();
    return runUntilMessage();
  }

  // A fresh window and prompter for the next case of a table.
  void resetWindow() {
    window = RecordingWindow();
    prompter = platform::ScriptedPrompter();
    delays.clear();
  }

  testsupport::TempDir dir;
  loader::CallQueue queue;
  platform::MemoryProfile profile;
  RecordingWindow window;
  platform::ScriptedPrompter prompter;
  std::vector<std::chrono::milliseconds> delays;
  std::unique_ptr<SimProcess> sim;
  std::unique_ptr<CLoaderController> loader;
};

}  // namespace loader::test
