// The firmware loader window without its widgets: the window's state, its
// commands, and its reaction to every batch the receiver's boot loader
// sends. The receiver drives the exchange; each reply header it sends is
// answered with the next command (see loader_protocol.h).
//
// All calls belong to the window's thread. Batches from the port's reader
// thread arrive through the poster given at construction, which must run
// the call it is given on that thread (a queued call in the Qt window, a
// CallQueue in the command-line tool).
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "loader/loader_link.h"
#include "loader/loader_protocol.h"
#include "loader/loader_window.h"
#include "platform/profile.h"

namespace loader {

// The file kind of a path: ".sdx" anywhere in it (lower case only) makes a
// SatCoDx file, otherwise the size decides. `openFailed` is set when the
// file could not be opened (the kind is then Invalid).
loader::FileKind fileKindOf(const std::string& path, bool* openFailed = nullptr);

// The port list entry (0 to 7) that a stored "Com Port" value selects:
// "COM1".."COM8" and "COM 1".."COM 8", anything else entry 0.
int portEntryFromProfile(const std::string& value);

class CLoaderController {
 public:
  enum class Mode { Upload = 0, Download = 1 };

  using Poster = std::function<void(std::function<void()>)>;
  using Sleeper = std::function<void(std::chrono::milliseconds)>;

  static constexpr const char* kProfileSection = "Dabra";
  static constexpr const char* kComPortKey = "Com Port";
  static constexpr const char* kFolderKey = "Folder";
  // Entries of the window's port list: COM1 to COM5.
  static constexpr int kPortEntries = 5;
  // The speed list offers the first six speeds; 115200 is chosen at opening.
  static constexpr int kSpeedEntries = 6;
  static constexpr int kDefaultSpeedIndex = 5;

  CLoaderController(LoaderWindow& window, platform::Profile& profile, Poster post);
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
  // "&Download", "&Upload" and "E&xit".
  void DownloadCommand();
  void UploadCommand();
  void ExitCommand();

  // Used for the pauses of a raw SatCoDx send; tests make them instant.
  void SetSleeper(Sleeper sleeper) { sleep_ = std::move(sleeper); }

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
  uint32_t remaining() const { return remaining_; }
  uint32_t total() const { return total_; }
  // The code of the last reply header taken (0 before the first).
  uint8_t lastReply() const { return lastReply_; }
  const CLoaderLink& link() const { return link_; }

 private:
  enum class Block { First, Next, Again };

  bool ReopenPort(int speedIndex);
  void ResetSpeed();
  // Sets the kind of the file at path_ and reports a file that cannot be
  // opened or is of no known kind; false for no known kind.
  bool TakeDownloadFileKind();
  bool LoadDownloadFile();
  bool OpenUploadFile();
  void SendSatCoDx();
  void CloseFiles();

  void OnBatchPosted(size_t count);
  void HandleBatch(std::span<const uint8_t> batch);
  void HandleReplyBytes(std::span<const uint8_t> bytes);
  void HandleReply(uint8_t code, uint8_t argument);
  void SendDataBlock(Block which);
  void StoreUploadData(std::span<const uint8_t> bytes);
  void ShowError(const char* text, bool closeAndReset);

  LoaderWindow& window_;
  platform::Profile& profile_;
  Poster post_;
  Sleeper sleep_;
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
  std::string uploadError_;
  uint32_t uploadCount_ = 0;

  std::vector<uint8_t> reply_;
  uint8_t lastReply_ = 0;
  std::array<uint8_t, loader::kDataBlockSize> block_{};
  size_t blockLength_ = 0;
  uint8_t blockCounter_ = 0;
};

}  // namespace loader
