// rxsim bootloader: the receiver's boot loader on a pseudo-terminal (or a
// given device). Checks its files first, then prints the terminal's path on
// its first line, then one line per event of each exchange; a finished
// transfer ends with "download finished" or "upload finished".
#include <cstdio>
#include <memory>
#include <string>

#include "loader/loader_protocol.h"
#include "platform/serial_port.h"
#include "tools/common/cli_registry.h"
#include "tools/rxsim/rxsim_arguments.h"
#include "tools/rxsim/rxsim_bootloader_session.h"

namespace {

// The two seconds fields are converted into session.settleMs and session.timeoutMs by run before
// anything else happens.
struct Options {
  std::string device;
  bool once = false;
  double settleSeconds = 0.2;
  double timeoutSeconds = 10;
  rxsim::BootLoaderOptions session;
};

// The files named exist (or can be made) before anyone connects.
bool checkFiles(const rxsim::BootLoaderOptions& session) {
  // A default Result counts as success, so with no --image the store check still runs. A failure
  // is reported through clitool::fail before any path is printed.
  common::Result r;
  // No more than a database image's size is read to prove that the file is readable.
  if (!session.imagePath.empty()) r = rxsim::checkReadable(session.imagePath, loader::kDatabaseImageSize);
  if (r && !session.storePath.empty()) r = rxsim::checkWritable(session.storePath);
  if (!r) clitool::fail(r);
  return bool(r);
}

void run(Options options) {
  options.session.settleMs = rxsim::milliseconds(options.settleSeconds);
  options.session.timeoutMs = rxsim::milliseconds(options.timeoutSeconds);
  if (!checkFiles(options.session)) return;
  platform::PseudoTerminal pty;
  platform::SerialPort device;
  platform::SerialPort* port = &pty.master;
  // Either a new pseudo-terminal, whose slave path is printed, or the given device set to 9600
  // 8N1, whose own path is printed. Each way, the path is the first line of output.
  if (options.device.empty()) {
    if (auto opened = platform::openPseudoTerminal(pty); !opened) {
      clitool::fail(opened);
      return;
    }
    std::printf("%s\n", pty.slavePath.c_str());
  } else {
    auto opened = device.open(options.device);
    if (opened) opened = device.configure(platform::LineSettings{9600, 'N', 8, 1});
    if (!opened) {
      clitool::fail(opened);
      return;
    }
    port = &device;
    std::printf("%s\n", device.path().c_str());
  }
  // Flushing lets a parent reading through a pipe see the path before the simulator blocks waiting
  // for the reboot line.
  std::fflush(stdout);

  rxsim::BootLoaderSim sim(*port, options.session, stdout);
  do {
    // Each session starts at the boot loader's own speed.
    port->configure(platform::LineSettings{9600, 'N', 8, 1});
    // No reboot line within the session's wait ends rxsim with exit code 1.
    if (!sim.waitForReboot()) {
      clitool::setExitCode(1);
      return;
    }
    sim.runSession();
    // After a hang-up, rxsim returns at once, skipping linger and the store check.
    if (sim.hungUp()) return;
  } while (!options.once);
  sim.linger(1000);
  // The exit code reports a failed write to --store only after all sessions are over.
  if (sim.storeFailed()) clitool::setExitCode(1);
}

const clitool::Registration registration(20, [](CLI::App& app) {
  // The options live in a shared_ptr because CLI11 writes into these fields when parsing, after
  // this lambda has returned; the callback's copy keeps them alive.
  auto options = std::make_shared<Options>();
  auto& s = options->session;
  auto* cmd = app.add_subcommand("bootloader", "Simulated boot loader: takes software and database images, serves an image");
  cmd->add_option("--device", options->device, "Use this serial device instead of a new pseudo-terminal");
  cmd->add_option("--store", s.storePath, "Write each downloaded file here (its folder must exist)");
  cmd->add_option("--image", s.imagePath,
                  "Database image served for upload until one is downloaded, which is served from then on "
                  "(default: an erased image); it must be readable");
  // A reply code must fit in one byte, from 1 to 255.
  cmd->add_option("--fail", s.failCode,
                  "Reply with this code instead of going on (see --fail-after). The loader knows: "
                  "26 check sum error 1, 42 check sum error 2, 54 data communication error, "
                  "51 and 96 communication error, 65 communication error (the transfer goes on), "
                  "81 invalid software, 112 different model, 20 done (ends early as if finished); "
                  "any other code is one the loader does not know")
      ->check(CLI::Range(1, 255));
  cmd->add_option("--fail-after", s.failAfter,
                  "Blocks (or 512-byte upload chunks) taken before --fail; 0 answers the start command")
      ->check(rxsim::notNegative());
  cmd->add_option("--repeat-after", s.repeatAfter, "Ask once for the block with this index (from 0) again")
      ->check(rxsim::notNegative());
  cmd->add_option("--corrupt-block", s.corruptBlock,
                  "Take the block with this index (from 0) as damaged on the line once")
      ->check(rxsim::notNegative());
  cmd->add_option("--corrupt-stored-block", s.corruptStoredBlock,
                  "Store the block with this index (from 0) with one byte changed, though it arrived intact; a "
                  "database image read back after it then differs from the one sent (logs \"stored block N with "
                  "byte M changed\")")
      ->check(rxsim::notNegative());
  cmd->add_option("--silent-after", s.silentAfter, "Stop answering after this many blocks or chunks")
      ->check(rxsim::notNegative());
  cmd->add_option("--hangup-after", s.hangupAfter,
                  "Close the line and end after this many blocks or chunks, without answering the last one "
                  "(logs \"hung up\")")
      ->check(rxsim::notNegative());
  cmd->add_option("--restart-after", s.restartAfter,
                  "Start the exchange over once, from its first reply, after this many blocks or chunks "
                  "(a receiver switched off and on mid-transfer)")
      ->check(rxsim::notNegative());
  cmd->add_option("--done-early", s.doneEarly,
                  "Answer Done (reply 20) after this many blocks or 512-byte upload chunks, before the transfer "
                  "is complete; 0 answers the reboot line with it at once (logs \"done early after N\")")
      ->check(rxsim::notNegative());
  // capture_default_str shows the 0.2-second default in the help.
  rxsim::addSecondsOption(*cmd, "--settle", options->settleSeconds, 0, 10, "Wait after the speed switch");
  rxsim::addSecondsOption(*cmd, "--timeout", options->timeoutSeconds, 0.001, 600,
                          "End a session after this long quiet");
  // Without --once, the loop in run serves one exchange after another.
  cmd->add_flag("--once", options->once, "End after one exchange");
  cmd->callback([options] { run(*options); });
});

}  // namespace
