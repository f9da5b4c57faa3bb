// rxsim link: the receiver's side of the settings link on a pseudo-terminal
// (or a given device), with faults injected on request.
//
// The first line on standard output is the path the PC side opens; after it
// comes one line per finished download or upload, and "hung up" when it
// closes the terminal on request.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/file_io.h"
#include "link/link_frame_receiver.h"
#include "link/mapping/record_mapping.h"
#include "platform/serial_port.h"
#include "settings_store/satellite_store.h"
#include "settings_store/settings_file.h"
#include "tools/common/cli_registry.h"
#include "tools/rxsim/rxsim_arguments.h"
#include "tools/rxsim/rxsim_link_receiver.h"

namespace {

using namespace std::chrono_literals;

// Written only by the signal handler and polled by Run and Linger between reads. volatile
// sig_atomic_t is the type the C standard lets a handler write.
volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// Both signals only set the flag. The loops notice it within one read wait: 100 ms in Run, 50 ms
// in Linger.
void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// Packet numbers in dropReply and corruptEnd count from 1, as Answer numbers them. stopAfter and
// hangupAfter keep -1 when the option is not given, which turns them off.
struct LinkOptions {
  std::string device;
  int baud = 115200;
  std::string load;
  std::string save;
  bool once = false;
  std::vector<unsigned> dropReply;
  std::vector<unsigned> corruptEnd;
  unsigned noise = 0;
  double delaySeconds = 0;
  long long stopAfter = -1;
  long long hangupAfter = -1;
  std::vector<std::string> announceExtra;
  bool verbose = false;
};

void PrintError(const std::string& text) { clitool::printError(text); }

// Bytes that look like line noise but never contain 0xE7, so they can
// never form a start flag with the bytes around them.
std::vector<uint8_t> Noise(unsigned count) {
  std::vector<uint8_t> bytes(count);
  for (unsigned i = 0; i < count; ++i) {
    // The bytes step by 73 modulo 256: i = 0 gives 5, i = 1 gives 78, i = 2 gives 151. Every reply
    // gets the same sequence.
    const auto b = uint8_t(i * 73 + 5);
    bytes[i] = b == 0xE7 ? 0x00 : b;
  }
  return bytes;
}

// Reads a settings file into a store, builds link records from it and copies them into the
// receiver. A load error or a failed copy is printed, and RunLink then exits with 1 before
// printing the path.
bool LoadRecords(const std::string& path, rxsim::LinkReceiver& receiver) {
  settings::TSatelliteStore store;
  store.SetMessageReporter([&](const std::string& text) { PrintError(path + ": " + text); });
  if (const auto loaded = settings::LoadSettingsFile(store, path); loaded.error) {
    PrintError(loaded.error->what());
    return false;
  }
  if (!linkra::CopyToCommDatas(linkra::BuildLinkRecords(store), receiver.Records())) {
    PrintError("no memory for the records of " + path);
    return false;
  }
  return true;
}

// Converts the receiver's records into a store and writes it as a settings file. Problems found
// during the conversion are printed through the reporter with the path in front.
bool SaveRecords(const std::string& path, const linkra::_CommDatas& records) {
  settings::TSatelliteStore store;
  store.SetMessageReporter([&](const std::string& text) { PrintError(path + ": " + text); });
  linkra::StoreUploadedRecords(store, linkra::ViewOf(records));
  if (const auto error = settings::SaveSettingsFile(store, path)) {
    PrintError(error->what());
    return false;
  }
  return true;
}

class LinkSession {
 public:
  // The frame receiver calls this lambda for each complete frame and only queues a copy of its
  // payload. Run answers the queue after the whole read has been fed, so packets from one read are
  // answered in the order they arrived.
  LinkSession(const LinkOptions& options, platform::SerialPort& port)
      : options_(options),
        port_(port),
        dropReply_(options.dropReply.begin(), options.dropReply.end()),
        corruptEnd_(options.corruptEnd.begin(), options.corruptEnd.end()),
        frames_([this](uint8_t type, std::unique_ptr<linkra::CLinkedList> node) {
          arrived_.push_back({type, std::vector<uint8_t>(node->Payload().begin(), node->Payload().end())});
        }) {}

  rxsim::LinkReceiver& receiver() { return receiver_; }

  // Answers until stopped, or until the first finished transfer with --once.
  int Run() {
    std::vector<uint8_t> buffer(4096);
    while (!stopRequested) {
      // The 100 ms wait bounds how long a stop request goes unnoticed.
      const auto read = port_.read(buffer, 100ms);
      if (read.status == platform::SerialPort::Wait::Error) {
        PrintError(read.failure.error);
        return 1;
      }
      // HungUp means no process holds the slave side. The session waits for the next one instead
      // of ending, so a PC can reconnect.
      if (read.status == platform::SerialPort::Wait::HungUp) {
        // Nobody holds the other side right now; wait for the next user.
        std::this_thread::sleep_for(50ms);
        continue;
      }
      for (size_t i = 0; i < read.count; ++i) frames_.Feed(buffer[i]);
      // std::exchange empties arrived_ before the packets are answered, so nothing is handled
      // twice.
      for (const Packet& packet : std::exchange(arrived_, {})) {
        // A hang-up ends the run with 0; a failed write ends it with 1.
        if (HangUpNow(packet)) return 0;
        if (!Answer(packet)) return 1;
      }
      if (finished_ && options_.once) break;
    }
    // Without --once the loop ends only on a signal, and nothing lingers. A failed save still
    // makes the exit code 1.
    if (finished_ && options_.once) Linger();
    return saveFailed_ ? 1 : 0;
  }

 private:
  // Closing the terminal right after the last reply could take that reply
  // away from a PC that has not read it yet; stay a moment, still answering.
  void Linger() {
    const auto until = std::chrono::steady_clock::now() + 300ms;
    std::vector<uint8_t> buffer(4096);
    // Read statuses are not checked here: errors and hang-ups just feed nothing until the 300 ms
    // are up. Packets that arrive are still numbered and answered, with every fault option
    // applied.
    while (!stopRequested && std::chrono::steady_clock::now() < until) {
      const auto read = port_.read(buffer, 50ms);
      for (size_t i = 0; i < read.count; ++i) frames_.Feed(buffer[i]);
      for (const Packet& packet : std::exchange(arrived_, {})) Answer(packet);
    }
  }

  struct Packet {
    uint8_t type;
    std::vector<uint8_t> payload;
  };

  // With --hangup-after N: the packet after the Nth is not answered, the
  // terminal is closed at once (the PC side sees the line go away) and the
  // simulator ends. Counted on arrival, so the PC has read every reply before.
  bool HangUpNow(const Packet& packet) {
    // Example with hangupAfter 2: packets 1 and 2 are answered and packetCount_ becomes 2. When
    // packet 3 arrives, 2 >= 2, so it is logged as #3 and the terminal is closed.
    if (options_.hangupAfter < 0 || packetCount_ < options_.hangupAfter) return false;
    Log(packetCount_ + 1, packet, "not answered (hung up)");
    port_.close();
    Report("hung up");
    return true;
  }

  bool Answer(const Packet& packet) {
    // Every packet gets a number, answered or not. Packets beyond stopAfter never reach receiver_,
    // so its state stops advancing; stopAfter 0 answers nothing at all.
    const unsigned number = ++packetCount_;
    if (options_.stopAfter >= 0 && number > options_.stopAfter) {
      Log(number, packet, "not answered (stopped answering)");
      return true;
    }
    rxsim::LinkReceiver::Reply reply = receiver_.OnPacket(packet.type, packet.payload);
    Log(number, packet, reply.note);
    // OnEvent runs only after the reply was written, so "download finished" or "upload finished"
    // is printed after its last frame has been sent.
    if (!Send(number, packet, reply.frames)) return false;
    OnEvent(reply.event);
    return true;
  }

  // Sends a reply with the faults asked for.
  bool Send(unsigned number, const Packet& packet, std::vector<linkra::Frame>& frames) {
    if (frames.empty()) return true;
    // The drop happens after OnPacket has run, so the receiver has acted on the packet although
    // the PC hears nothing.
    if (dropReply_.count(number)) {
      Log(number, packet, "reply dropped");
      return true;
    }
    // Only the last byte of the last frame is changed, which turns the end mark into 7E E6.
    if (corruptEnd_.count(number)) frames.back().back() = 0xE6;
    // The delay comes once per reply, before its first frame; noise comes before every frame.
    if (options_.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(options_.delaySeconds));
    for (const linkra::Frame& frame : frames) {
      if (options_.noise && !Write(Noise(options_.noise))) return false;
      if (!Write(frame)) return false;
    }
    return true;
  }

  void OnEvent(rxsim::LinkReceiver::Event event) {
    using Event = rxsim::LinkReceiver::Event;
    if (event == Event::None) return;
    // Any event other than None and DownloadFinished counts as a finished upload. A failed save is
    // remembered for the exit code, but the transfer is still reported and counted as finished.
    if (event == Event::DownloadFinished) {
      if (!options_.save.empty() && !SaveRecords(options_.save, receiver_.Records())) saveFailed_ = true;
      Report("download finished");
    } else {
      Report("upload finished");
    }
    finished_ = true;
  }

  bool Write(const std::vector<uint8_t>& bytes) {
    if (const common::Result r = port_.write(bytes); !r) {
      PrintError(r.error);
      return false;
    }
    return true;
  }

  void Report(const std::string& line) {
    // std::endl flushes, so a process reading standard output through a pipe sees each line at
    // once.
    std::cout << line << std::endl;
  }

  void Log(unsigned number, const Packet& packet, const std::string& what) {
    // Writes to standard error, leaving standard output for the path and the report lines.
    if (!options_.verbose) return;
    std::cerr << "rxsim link: #" << number << " " << rxsim::PacketName(packet.type) << " (" << packet.payload.size()
              << " payload bytes): " << what << "\n";
  }

  const LinkOptions& options_;
  platform::SerialPort& port_;
  std::set<unsigned> dropReply_;
  std::set<unsigned> corruptEnd_;
  rxsim::LinkReceiver receiver_;
  linkra::FrameReceiver frames_;
  std::vector<Packet> arrived_;
  unsigned packetCount_ = 0;
  bool finished_ = false;
  bool saveFailed_ = false;
};

bool ApplyAnnounceExtra(const std::vector<std::string>& items, rxsim::LinkReceiver& receiver) {
  for (const std::string& item : items) {
    const size_t eq = item.find('=');
    linkra::RecordKind kind;
    unsigned long extra = 0;
    // Every rejection throws, including the ones std::stoul raises itself, so one message covers
    // them all. For "channels=12x", used is 2 of 3 characters, so it is rejected; "channels=70000"
    // is over 65535 and rejected too.
    try {
      if (eq == std::string::npos || !rxsim::ParseKindName(item.substr(0, eq), kind)) throw std::invalid_argument(item);
      size_t used = 0;
      extra = std::stoul(item.substr(eq + 1), &used);
      if (used != item.size() - eq - 1 || extra > 65535) throw std::invalid_argument(item);
    } catch (const std::exception&) {
      PrintError("--announce-extra wants KIND=N with KIND one of satellites, transponders, channels, groups, "
                 "memberships and N from 0 to 65535, not \"" + item + "\"");
      return false;
    }
    receiver.AnnounceExtra(kind, uint16_t(extra));
  }
  return true;
}

// The files named exist (or can be made) before anyone connects.
bool CheckFiles(const LinkOptions& options) {
  // The save path is checked only after the load path passed, so only the first problem is
  // printed.
  common::Result r;
  if (!options.load.empty()) r = rxsim::checkReadable(options.load, SIZE_MAX);
  if (r && !options.save.empty()) r = rxsim::checkWritable(options.save);
  if (!r) clitool::printError(r);
  return bool(r);
}

int RunLink(const LinkOptions& options) {
  if (!CheckFiles(options)) return 1;
  InstallStopHandlers();
  platform::PseudoTerminal pty;
  platform::SerialPort device;
  platform::SerialPort* port = nullptr;
  std::string path;
  // Without --device, a pseudo-terminal's master side is used and its slave path is printed for
  // the PC to open. With --device, the device is opened and set to --baud.
  if (options.device.empty()) {
    if (const common::Result r = platform::openPseudoTerminal(pty); !r) {
      clitool::printError(r);
      return 1;
    }
    port = &pty.master;
    path = pty.slavePath;
  } else {
    if (common::Result r = device.open(options.device); !r) {
      clitool::printError(r);
      return 1;
    }
    platform::LineSettings line;
    line.baud = options.baud;
    if (common::Result r = device.configure(line); !r) {
      clitool::printError(r);
      return 1;
    }
    port = &device;
    path = device.path();
  }

  // Announcements and loaded records are set before the path is printed, so a PC that has read the
  // path finds the receiver ready.
  LinkSession session(options, *port);
  if (!ApplyAnnounceExtra(options.announceExtra, session.receiver())) return 1;
  if (!options.load.empty() && !LoadRecords(options.load, session.receiver())) return 1;

  std::cout << path << std::endl;
  return session.Run();
}

const clitool::Registration registration(10, [](CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "link",
      "Answer the settings link as the receiver does. Prints the path to open on its first line, then one line "
      "per finished transfer: \"download finished\" once the PC's End has been answered, \"upload finished\" "
      "once the PC has acknowledged the receiver's End; \"hung up\" when --hangup-after closes the terminal. "
      "Packets from the PC are numbered from 1 in the order they arrive; frames with a bad end mark are not "
      "counted. Ends on SIGINT or SIGTERM.");
  // The options live in a shared_ptr captured by the callback, so the storage bound to each option
  // outlives this registration lambda.
  auto options = std::make_shared<LinkOptions>();
  cmd->add_option("--device", options->device,
                  "answer on this serial device (a path or COMn) instead of a new pseudo-terminal");
  cmd->add_option("--baud", options->baud, "line speed for --device")
      ->default_val(115200)
      ->check(CLI::Range(1, 4000000));
  cmd->add_option("--load", options->load,
                  "start with the records of this settings file (.tcd); without it the receiver holds nothing");
  cmd->add_option("--save", options->save,
                  "after each download, write the received records to this settings file (.tcd); its folder must "
                  "exist, and the file is replaced only once the new one is complete");
  cmd->add_flag("--once", options->once, "exit after the first finished download or upload");
  cmd->add_option("--drop-reply", options->dropReply,
                  "lose the reply to packet N: it is acted on but not answered (repeatable)");
  cmd->add_option("--corrupt-end", options->corruptEnd,
                  "answer packet N with a reply whose end mark is 7E E6 instead of 7E E7 (repeatable)");
  cmd->add_option("--noise", options->noise,
                  "send N bytes of line noise before every reply frame (the noise never forms a start flag)");
  rxsim::addSecondsOption(*cmd, "--delay", options->delaySeconds, 0, 60, "wait this long before every reply");
  // notNegative keeps -1 as the only value meaning "off" for this option and --hangup-after.
  cmd->add_option("--stop-after", options->stopAfter,
                  "answer only the first N packets, then stay silent (0: never answer)")
      ->check(rxsim::notNegative());
  cmd->add_option("--hangup-after", options->hangupAfter,
                  "answer only the first N packets, then close the terminal when the next one arrives and exit "
                  "(prints \"hung up\"; 0: at the first packet)")
      ->check(rxsim::notNegative());
  cmd->add_option("--announce-extra", options->announceExtra,
                  "KIND=N: announce N more records of KIND in UploadInfo than are sent; KIND is satellites, "
                  "transponders, channels, groups or memberships (repeatable)");
  cmd->add_flag("-v,--verbose", options->verbose, "log every packet and what became of it on standard error");
  cmd->callback([options] { clitool::setExitCode(RunLink(*options)); });
});

}  // namespace
