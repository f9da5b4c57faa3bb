/*
 * Runs one firmware-loader transfer from the command line by driving loader::CLoaderController
 * with a terminal window and prompter. runLoader checks the port, decides what a sent file is with
 * flashKindOf, opens an optional trace, then builds the controller on a CallQueue that carries its
 * posted and delayed calls. After configuring device, timeouts, speed and verification it starts
 * the transfer and pumps the queue until an outcome, an unknown reply or a port write failure
 * appears. The prompter holds every message the controller told until then, and the session prints
 * them next to its own one-line result, either on standard output or through fail.
 */
#include "tools/dabra_cli/loader_session.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "loader/call_queue.h"
#include "loader/loader_controller.h"
#include "loader/loader_trace.h"
#include "platform/profile.h"
#include "platform/prompter.h"
#include "platform/serial_port.h"
#include "tools/common/cli_registry.h"
#include "tools/common/progress_bar.h"
#include "tools/dabra_cli/database_command.h"

namespace dabracli {

namespace {

// The loader window on a terminal: status texts above a progress bar, or
// nothing at all for a quiet command.
class ConsoleLoaderWindow : public loader::LoaderWindow {
 public:
  // quiet_ is fixed at construction; when set, status texts and progress are dropped, though
  // finishBar still closes the bar.
  explicit ConsoleLoaderWindow(bool quiet) : quiet_(quiet) {}
  void setCaption(const std::string&) override {}
  // Leading spaces are stripped and a repeat is dropped, so "  Sending" after "Sending" prints
  // nothing; a text of spaces only becomes "".
  void setStatus(const std::string& text) override {
    if (quiet_) return;
    const auto first = text.find_first_not_of(' ');
    const std::string shown = first == std::string::npos ? "" : text.substr(first);
    if (shown == lastStatus_) return;
    lastStatus_ = shown;
    bar_.message(shown);
  }
  void setFileName(const std::string&) override {}
  // The percentage goes to the bar unchanged.
  void setProgress(int percent) override {
    if (!quiet_) bar_.update(percent);
  }

  // Called once after the queue stops, so the bar is finished before the result line is printed.
  void finishBar() { bar_.done(); }

 private:
  bool quiet_;
  std::string lastStatus_;
  clitool::ProgressBar bar_;
};

// Message boxes on a terminal. How a transfer ended is reported by the
// session from the outcome, in the tool's own words; other messages go to
// standard error as they are. The command line names its file, so file
// dialogs are never answered.
class TerminalPrompter : public platform::Prompter {
 public:
  // Title and kind are ignored; texts are only collected here and printed later by printOthers.
  void tell(const std::string&, const std::string& text, platform::MessageKind) override { told_.push_back(text); }
  // Every question is answered Cancel, since no one at the terminal is asked.
  platform::Answer ask(const std::string&, const std::string&, platform::Buttons) override {
    return platform::Answer::Cancel;
  }
  std::optional<std::string> chooseOpenFile(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<std::string> chooseSaveFile(const std::string&, const std::string&) override { return std::nullopt; }

  // Prints the messages told, except the one the session reports itself.
  void printOthers(const std::string& reported) {
    // Whole texts are compared, so only exact copies of the reported line are skipped; clearing
    // the list means a second call prints nothing already shown.
    for (const auto& text : told_)
      if (text != reported) clitool::printError(text);
    told_.clear();
  }

 private:
  std::vector<std::string> told_;
};

// The trace of a run, checked once the port has closed (it is declared
// before the controller that closes it): a trace that lost lines is said so.
struct TraceFile {
  // Stays null when no trace file was asked for.
  std::shared_ptr<platform::SerialTrace> trace;
  // Runs after the controller's destructor because traceFile is declared before the controller;
  // any flush failure is printed, and nothing happens without a trace.
  ~TraceFile() {
    if (!trace) return;
    if (const common::Result written = trace->flush(); !written) clitool::printError(written);
  }
};

// A linear search of the loader's speed table; a speed not in it, such as 12345, quietly gets the
// default index instead of an error.
int speedIndexOf(int speed) {
  for (int i = 0; i < loader::CLoaderController::kSpeedEntries; ++i)
    if (loader::kSpeeds[size_t(i)] == uint32_t(speed)) return i;
  return loader::CLoaderController::kDefaultSpeedIndex;
}

std::string portText(const clitool::PortArgument& port) { return port.displayName(); }

// The size check comes first so the start position given to compare cannot wrap below zero.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Each byte is cast to unsigned char because std::tolower on a negative char, as Latin-1 bytes are
// on signed-char platforms, is undefined.
std::string lower(std::string text) {
  for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

const char* kindText(FlashKind kind) {
  switch (kind) {
    case FlashKind::DatabaseImage:
      return "database image";
    case FlashKind::Software:
      return "receiver software";
    case FlashKind::SatCoDxList:
      return "SatCoDx list (sent raw)";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

// For a 60 s timeout this gives "no answer from the receiver on <port> for 60 s (...)", with the
// port's display name.
std::string quietText(const LoaderRequest& request) {
  return "no answer from the receiver on " + portText(request.port) + " for " + std::to_string(request.timeoutSeconds) +
         " s (is it switched on, with the cable in place?)";
}

// The line that ends a transfer which did not end with Done.
std::string failureText(const LoaderRequest& request, const loader::TransferOutcome& outcome) {
  using loader::TransferEnd;
  // Port errors are prefixed with the port's name, a file write error is its error text alone, and
  // the remaining listed ends are prefixed with the file path.
  switch (outcome.end) {
    case TransferEnd::StoppedAnswering:
      return quietText(request);
    case TransferEnd::PortOpenError:
    case TransferEnd::PortWriteError:
      return portText(request.port) + ": " + outcome.failure.reason;
    case TransferEnd::FileWriteError:
      return outcome.failure.error;
    case TransferEnd::Closed:
      return request.path + ": the transfer was broken off";
    case TransferEnd::VerifyFailed:
      return request.path + ": " + outcome.failure.reason;
    default:
      break;
  }
  // Any other end gets the headline, then the reason when the failure is not ok and has one, then
  // the reply code when it is nonzero: a reply of 7 adds " (receiver reply 7)".
  std::string text = request.path + ": " + loader::endHeadline(outcome);
  if (!outcome.failure.ok && !outcome.failure.reason.empty()) text += ": " + outcome.failure.reason;
  return outcome.reply != 0 ? text + " (receiver reply " + std::to_string(outcome.reply) + ")" : text;
}

}  // namespace

// Matching is done on a lowercased copy, so ".BIN" counts as ".bin"; a SatCoDx list is recognised
// and a ".tcd" refused before stat touches the file.
std::optional<FlashKind> flashKindOf(const std::string& path, bool software, std::string& why) {
  const std::string name = lower(path);
  const auto kind = loader::fileKindOf(path);
  if (kind == loader::FileKind::SatCoDx) return FlashKind::SatCoDxList;
  if (endsWith(name, ".tcd")) {
    why = "a settings file (.tcd) goes to the receiver with sattune-cli, not to its boot loader";
    return std::nullopt;
  }
  struct stat info {};
  // A missing or unreadable file is refused with the system's error text.
  if (::stat(path.c_str(), &info) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  const auto size = uint64_t(info.st_size);
  // Without --software a ".bin" must match kDatabaseImageSize exactly; with --software it skips
  // this check and goes on to the software check.
  if (endsWith(name, ".bin") && !software) {
    if (size == loader::kDatabaseImageSize) return FlashKind::DatabaseImage;
    why = "a database image is " + std::to_string(loader::kDatabaseImageSize) + " bytes; " + path + " has " +
          std::to_string(size) + " (give --software to send it as receiver software)";
    return std::nullopt;
  }
  if (!software) {
    why = "not a database image (.bin) or a SatCoDx list (.sdx); give --software to send it as receiver software";
    return std::nullopt;
  }
  // Even with --software, only a file that loader::fileKindOf classes as Software is accepted.
  if (kind != loader::FileKind::Software) {
    why = "the loader does not take a file of " + std::to_string(size) +
          " bytes as receiver software (65536 bytes up to 4 MiB, without the sizes of a database image)";
    return std::nullopt;
  }
  return FlashKind::Software;
}

bool runLoader(const LoaderRequest& request) {
  using Mode = loader::CLoaderController::Mode;
  using loader::TransferEnd;

  // A device path that is no serial device is refused before a file is
  // read, created or sent.
  if (!clitool::checkPortDevice(request.port)) return false;
  std::optional<FlashKind> kind;
  // The flash kind is decided only when sending; for an upload kind stays empty, so the
  // DatabaseImage and SatCoDxList comparisons below are false.
  if (!request.upload) {
    std::string why;
    kind = flashKindOf(request.path, request.software, why);
    if (!kind) {
      fail(request.path + ": " + why);
      return false;
    }
    std::cerr << request.path << ": sending as " << kindText(*kind) << "\n";
    // Only a database image is read back; for the other kinds a note is printed and verification
    // is left off when the controller is set up.
    if (request.verify && *kind != FlashKind::DatabaseImage) {
      const auto fileKind = *kind == FlashKind::SatCoDxList ? loader::FileKind::SatCoDx : loader::FileKind::Software;
      std::cerr << request.path << ": " << loader::notVerifiedText(fileKind) << "\n";
    }
  }

  // Declared before the controller so it is destroyed after the controller has closed the port.
  TraceFile traceFile;
  if (!request.trace.empty()) {
    common::Result failure;
    // On a null result, failure carries the error that is reported.
    traceFile.trace = loader::createLoaderTrace(request.trace, failure);
    if (!traceFile.trace) {
      fail(failure.error);
      return false;
    }
  }

  platform::MemoryProfile profile;
  loader::CallQueue queue;
  ConsoleLoaderWindow window(clitool::quiet());
  TerminalPrompter prompter;
  // The controller's posting callbacks capture the queue by reference, so the queue is declared
  // first and outlives the controller.
  loader::CLoaderController controller(
      window, prompter, profile, [&queue](std::function<void()> call) { queue.post(std::move(call)); },
      [&queue](std::chrono::milliseconds delay, std::function<void()> call) {
        queue.postAfter(delay, std::move(call));
      });
  // The window's list ends at COM5; the command line names any COMn or a
  // device path.
  controller.UseDevice(request.port.name());
  const auto limit = std::chrono::seconds(request.timeoutSeconds);
  // One limit serves the write timeout, the silence limit and the queue run.
  controller.SetWriteTimeout(limit);
  // A receiver that goes quiet mid-transfer is given the same time as one
  // that never answers.
  controller.SetSilenceLimit(limit);
  controller.SetTrace(traceFile.trace);

  // Open can end the transfer at once, for example with a port open error; the outcome is then set
  // and reported before any speed or file is given.
  controller.Open(request.upload ? Mode::Upload : Mode::Download, "");
  if (controller.outcome()) {
    fail(failureText(request, *controller.outcome()));
    return false;
  }
  controller.SetSpeedIndex(speedIndexOf(request.speed));
  // kind is empty on an upload, so verification is only ever switched on when sending a database
  // image.
  controller.SetVerify(request.verify && kind == FlashKind::DatabaseImage);
  if (request.upload) {
    controller.UploadFile(request.path);
  } else {
    controller.DownloadFile(request.path);
  }

  // Any of three conditions stops the run: an outcome, a reply the controller does not know, or a
  // failed write to the port.
  const auto ended = [&] {
    return controller.outcome() || controller.unknownReply() || !controller.link().writeFailure().ok;
  };
  // The queue runs the controller's posted calls until ended returns true, with the timeout also
  // passed to runUntil.
  queue.runUntil(ended, limit);
  window.finishBar();

  if (const auto& outcome = controller.outcome()) {
    if (outcome->end == TransferEnd::Done) {
      // On success the controller's own end message is left out, since the session prints its own
      // line below.
      prompter.printOthers(loader::endText(*outcome));
      if (request.upload) {
        clitool::reportWritten(controller.path(), "database image of " + std::to_string(loader::kDatabaseImageSize) +
                                                      " bytes received from the receiver");
      } else if (kind == FlashKind::SatCoDxList) {
        std::cout << controller.path() << ": written to the port (the receiver does not acknowledge SatCoDx lists)\n";
      } else if (request.verify && kind == FlashKind::DatabaseImage) {
        std::cout << controller.path() << ": sent to the receiver; " << loader::kVerifiedText << "\n";
      } else {
        std::cout << controller.path() << ": sent to the receiver\n";
      }
      return true;
    }
    prompter.printOthers(loader::endText(*outcome));
    fail(failureText(request, *outcome));
    return false;
  }
  // Without an outcome every collected message is printed, then the cause is chosen in order:
  // write failure, unknown reply, otherwise the receiver went quiet.
  prompter.printOthers("");
  if (const auto& written = controller.link().writeFailure(); !written) {
    fail(portText(request.port) + ": " + written.reason);
  } else if (const auto code = controller.unknownReply()) {
    fail(controller.path() + ": unexpected reply " + std::to_string(*code) + " from the receiver");
  } else {
    fail(quietText(request));
  }
  return false;
}

}  // namespace dabracli
