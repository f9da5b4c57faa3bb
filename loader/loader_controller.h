// The firmware loader window without its widgets: the window's state, its
// commands, and its reaction to every batch the receiver's boot loader
// sends. The receiver drives the exchange; each reply header it sends is
// answered with the next command (see loader_protocol.h).
//
// All calls belong to the window's thread. Batches from the port's reader
// thread arrive through the poster given at construction, which must run
// the call it is given on that thread (a queued call in the Qt window, a
// CallQueue in the command-line tool). The scheduler runs a call on that
// thread after a delay (a single-shot timer, CallQueue::postAfter); the
// paced send of a raw list is a chain of such steps, so the window's
// thread never sleeps.
//
// Message boxes and file dialogs go through the Prompter. How the last
// transfer ended is kept as a value (outcome()); the message box shows its
// text, and the status line, file name field and bar are left saying it.
//
// A database image may be verified: once the receiver has said Done, the
// loader sends the reboot line again and reads the image back through a
// second exchange, as an upload does (into memory, never into a file), and
// compares it with the image sent. Only then does the transfer end.
//
// Once the receiver has answered a transfer, it is watched: a pause of
// kSilenceLimit without a byte from it ends the transfer (the scheduler
// runs the check). Before its first answer the user is still switching it
// on, and the window waits as long as it takes.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/time_left.h"
#include "loader/loader_link.h"
#include "loader/loader_protocol.h"
#include "loader/loader_window.h"
#include "loader/profile_keys.h"
#include "loader/transfer_outcome.h"
#include "platform/profile.h"
#include "platform/prompter.h"

namespace loader {

// The file kind of a path: ".sdx" anywhere in it (lower case only) makes a
// SatCoDx file, otherwise the size decides. `openFailed` is set when the
// file could not be opened (the kind is then Invalid).
loader::FileKind fileKindOf(const std::string& path, bool* openFailed = nullptr);

// The kind of a path with what decided it: the size, or why the file could
// not be opened.
struct DownloadFileCheck {
  loader::FileKind kind = loader::FileKind::Invalid;
  uint64_t size = 0;
  common::Result openFailure;  // success when the file could be opened
};
DownloadFileCheck checkDownloadFile(const std::string& path);

// Why a file of `size` bytes (not named ".sdx") is of no known kind: its
// size and the sizes the receiver takes; "" when it is of a known kind.
std::string invalidSizeReason(uint64_t size);

// The port list entry (0 to 7) that a stored "Com Port" value selects:
// "COM1".."COM8" and "COM 1".."COM 8", anything else entry 0.
int portEntryFromProfile(const std::string& value);

class CLoaderController {
 public:
  enum class Mode { Upload = 0, Download = 1 };

  using Poster = std::function<void(std::function<void()>)>;
  using Scheduler = std::function<void(std::chrono::milliseconds, std::function<void()>)>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // How long a receiver that has answered may stay quiet in the middle of a
  // transfer before the transfer ends: long enough for a block to be
  // written to its flash, short enough that nobody is left waiting.
  static constexpr std::chrono::milliseconds kSilenceLimit{5000};

  // Entries of the window's port list: COM1 to COM5.
  static constexpr int kPortEntries = 5;
  // The speed list offers the first six speeds; 115200 is chosen at opening.
  static constexpr int kSpeedEntries = 6;
  static constexpr int kDefaultSpeedIndex = 5;

  // The status line while a database image is read back to be verified.
  static constexpr const char* kVerifyingStatus = "Verifying";

  // The caption of the loader's message boxes.
  static constexpr const char* kCaption = "SoftWare Downloader V0.95";

  CLoaderController(LoaderWindow& window, platform::Prompter& prompter, platform::Profile& profile, Poster post,
                    Scheduler schedule);
  // Closes the port, as destroying the window does.
  ~CLoaderController();
  CLoaderController(const CLoaderController&) = delete;
  CLoaderController& operator=(const CLoaderController&) = delete;

  // Opening the window, with the path the editor hands over ("" for none).
  void Open(Mode mode, const std::string& editorPath);
  // The port list changed to COM<portNumber> (0: no selection).
  void ChangePort(int portNumber);
  // The speed list changed; used from the next transfer on.
  void SetSpeedIndex(int index);
  // Whether a database image is read back and compared after it has been
  // sent; kept in the profile, read at opening, off until chosen.
  void SetVerify(bool on);
  bool verify() const { return verify_; }
  // "&Download", "&Upload" and "E&xit".
  void DownloadCommand();
  void UploadCommand();
  void ExitCommand();
  // What the two commands do once the dialog has given a path; the
  // command-line tool, which asks nothing, starts here.
  void DownloadFile(const std::string& path);
  void UploadFile(std::string path);

  // Opens this device (a "COMn" name or a path) whatever the port number.
  void UseDevice(const std::string& name) { link_.SetDevice(name); }
  // Traces the port's bytes from now on (see CSerialComm::SetTrace); null
  // stops. Kept by the link over the port's reopenings.
  void SetTrace(std::shared_ptr<platform::SerialTrace> trace) { link_.SetTrace(std::move(trace)); }
  // Bounds every write to the port (see CSerialComm::SetWriteTimeout).
  void SetWriteTimeout(std::chrono::milliseconds timeout) { link_.SetWriteTimeout(timeout); }
  // The quiet time that ends a transfer the receiver has answered
  // (kSilenceLimit unless set; the command-line tool uses its --timeout).
  // Zero turns the watch off, for a harness that plays the receiver at its
  // own pace. Takes effect from the next check.
  void SetSilenceLimit(std::chrono::milliseconds limit) { silenceLimit_ = limit; }
  std::chrono::milliseconds silenceLimit() const { return silenceLimit_; }
  // The clock the watch reads (the steady clock unless set).
  void SetClock(Clock clock) { now_ = std::move(clock); }

  // How the last transfer ended; nothing while none has ended since the
  // last command.
  const std::optional<TransferOutcome>& outcome() const { return outcome_; }
  // The first reply code since the last command that the loader has no
  // action for (the window ignores it).
  std::optional<uint8_t> unknownReply() const { return unknownReply_; }
  // True while the paced steps of a raw list are still to run.
  bool sendingList() const { return listSend_ != nullptr; }

  Mode mode() const { return mode_; }
  loader::FileKind fileKind() const { return fileKind_; }
  const std::string& path() const { return path_; }
  // Set when the editor handed over a path at opening.
  bool fileGiven() const { return fileGiven_; }
  int portNumber() const { return portNumber_; }
  int speedIndex() const { return speedIndex_; }
  bool finished() const { return finished_; }
  bool downloadFileOpen() const { return downloadFile_ != nullptr; }
  bool uploadFileOpen() const { return uploadFile_ != nullptr; }
  bool uploadDataPhase() const { return dataPhase_; }
  // True from the receiver's Done after a database image until the image
  // read back has been compared.
  bool verifying() const { return verifying_; }
  uint32_t remaining() const { return remaining_; }
  uint32_t total() const { return total_; }
  // The code of the last reply header taken (0 before the first).
  uint8_t lastReply() const { return lastReply_; }
  const CLoaderLink& link() const { return link_; }

 private:
  enum class Block { First, Next, Again };
  struct ListSend;

  bool ReopenPort(int speedIndex);
  void ResetSpeed();
  // Sets the kind of the file at path_ and reports a file that cannot be
  // opened or is of no known kind; false for no known kind.
  bool TakeDownloadFileKind();
  bool LoadDownloadFile();
  bool OpenUploadFile();
  void SendSatCoDx();
  void SendListStep(uint64_t id);
  void EndListSend(uint64_t id);
  void FinishListSend(uint64_t id);
  // Runs `step` after `delay` on the window's thread, unless the send it
  // belongs to has been given up by then.
  void ScheduleListStep(std::chrono::milliseconds delay, uint64_t id, void (CLoaderController::*step)(uint64_t));
  void CloseFiles();
  void StartCommand();
  // A transfer that starts over: from the first block (download) or from
  // its start command (upload).
  bool RewindDownload();
  void RestartUpload();
  void End(TransferOutcome outcome);
  void End(TransferEnd end, uint8_t reply = 0, common::Result failure = {});
  // Leaves the status line and the bar saying how the transfer ended.
  void ShowEnd(const TransferOutcome& outcome);
  bool Busy() const { return downloadFile_ || uploadFile_ || finished_ || verifying_; }
  // Reply 20 before the transfer is complete.
  void EndEarly();
  // The download has ended well: Done, or the read-back of the image sent.
  void DownloadDone(uint8_t code);
  void StartReadBack();
  void FinishReadBack();
  // What a Done says about a verify asked for ("" when none was).
  std::string DoneNote() const;

  // The time left of the transfer, from `done` of `total` bytes.
  void ShowTimeLeft(uint64_t done, uint64_t total);
  void ShowTimeLeftText(const std::string& text);

  // The silence watch: forgotten when a transfer starts, armed by the
  // receiver's first reply header, fed by every batch.
  void ResetWatch();
  void ArmWatch(std::chrono::milliseconds delay);
  void CheckSilence(uint64_t id);
  void OnSilence();

  void OnBatchPosted(size_t count);
  void OnHangUp();
  void HandleBatch(std::span<const uint8_t> batch);
  void HandleReplyBytes(std::span<const uint8_t> bytes);
  void HandleReply(uint8_t code, uint8_t argument);
  void SendDataBlock(Block which);
  void StoreUploadData(std::span<const uint8_t> bytes);
  void ShowError(TransferEnd end, uint8_t code, bool closeAndReset);

  LoaderWindow& window_;
  platform::Prompter& prompter_;
  platform::Profile& profile_;
  Poster post_;
  Scheduler schedule_;
  // Calls posted by the reader hold a weak reference, so one that runs after
  // the controller is gone does nothing.
  std::shared_ptr<CLoaderController*> self_;
  CLoaderLink link_;

  Mode mode_ = Mode::Download;
  loader::FileKind fileKind_ = loader::FileKind::Software;
  std::string path_;
  bool fileGiven_ = false;
  bool finished_ = false;
  uint32_t remaining_ = 0;
  uint32_t total_ = 0;
  bool dataPhase_ = false;
  int portNumber_ = 1;
  int speedIndex_ = kDefaultSpeedIndex;

  std::FILE* downloadFile_ = nullptr;
  std::unique_ptr<common::fileio::AtomicFileWriter> uploadFile_;
  common::Result uploadError_;
  uint32_t uploadCount_ = 0;

  // The reply header being collected (fewer than 8 bytes between batches).
  std::vector<uint8_t> reply_;
  uint8_t lastReply_ = 0;
  std::array<uint8_t, loader::kDataBlockSize> block_{};
  size_t blockLength_ = 0;
  uint8_t blockCounter_ = 0;
  // Blocks sent since the first one (repeats not counted).
  uint32_t blocksSent_ = 0;

  bool verify_ = false;
  bool verifying_ = false;
  // The database image as it went out, block by block, padding included.
  std::vector<uint8_t> sentImage_;
  std::vector<uint8_t> readBack_;

  common::TimeLeftMeter timeLeft_;
  std::string timeLeftShown_;

  std::optional<TransferOutcome> outcome_;
  std::optional<uint8_t> unknownReply_;
  std::unique_ptr<ListSend> listSend_;
  // Numbers the raw list sends, so a step of one given up does nothing.
  uint64_t listSendId_ = 0;

  std::chrono::milliseconds silenceLimit_ = kSilenceLimit;
  Clock now_ = [] { return std::chrono::steady_clock::now(); };
  std::chrono::steady_clock::time_point lastHeard_{};
  // Set by the first reply header of a transfer.
  bool heard_ = false;
  // Numbers the watches, so a check armed for an earlier transfer does nothing.
  uint64_t watchId_ = 0;
};

}  // namespace loader
