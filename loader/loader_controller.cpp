#include "loader/loader_controller.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace loader {
using namespace std::chrono_literals;

namespace {

constexpr const char* kDownloadFilter = "Download File (*.bin;*.sdx)|*.bin;*.sdx|SatCoDx Files (*.sdx)|*.sdx|All File (*.*)|*.*||";
constexpr const char* kUploadFilter = "Upload File (*.bin)|*.bin|All File (*.*)|*.*||";
constexpr size_t kSatCoDxChunk = 128;

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

uint32_t blocksOf(uint32_t bytes) { return (bytes + kDataBlockSize - 1) / kDataBlockSize; }

// The receiver's percentage while it writes its flash; its argument counts
// steps of 64 KiB, so a step too many would pass 100.
int flashProgress(uint8_t argument, uint32_t total) {
  return std::clamp(int(argument * 10 / (total / 65536 + 1) + 90), 0, 100);
}

}  // namespace

// A raw list on its way out: the whole file and how far it has gone.
struct CLoaderController::ListSend {
  uint64_t id = 0;
  std::vector<uint8_t> data;
  size_t offset = 0;
};

namespace {

// The sizes the receiver takes: software from 64 KiB up to below 4 MiB,
// and between 192 KiB and 384 KiB only whole KiB, which are database images.
constexpr uint64_t kSmallestFile = 0x10000;
constexpr uint64_t kImageSizesAbove = 0x30000;
constexpr uint64_t kImageSizesBelow = 0x60000;
constexpr uint64_t kSoftwareSizesBelow = 0x400000;

FileKind kindOfSize(uint64_t size) {
  if (size < kSmallestFile) return FileKind::Invalid;
  if (size > kImageSizesAbove && size < kImageSizesBelow) return size % 1024 == 0 ? FileKind::Database : FileKind::Invalid;
  return size < kSoftwareSizesBelow ? FileKind::Software : FileKind::Invalid;
}

}  // namespace

DownloadFileCheck checkDownloadFile(const std::string& path) {
  DownloadFileCheck check;
  if (path.find(".sdx") != std::string::npos) {
    check.kind = FileKind::SatCoDx;
    return check;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    check.openFailure = common::Result::fromErrno(path, errno);
    return check;
  }
  struct stat info {};
  const bool known = ::fstat(::fileno(file), &info) == 0;
  std::fclose(file);
  if (!known) return check;
  check.size = uint64_t(info.st_size);
  check.kind = kindOfSize(check.size);
  return check;
}

FileKind fileKindOf(const std::string& path, bool* openFailed) {
  const DownloadFileCheck check = checkDownloadFile(path);
  if (openFailed) *openFailed = !check.openFailure.ok;
  return check.kind;
}

std::string invalidSizeReason(uint64_t size) {
  if (kindOfSize(size) != FileKind::Invalid) return "";
  const std::string has = std::to_string(size) + " bytes";
  if (size < kSmallestFile) return has + "; receiver software has at least " + std::to_string(kSmallestFile) + " bytes";
  if (size < kImageSizesBelow) {
    return has + "; a database image has " + std::to_string(kDatabaseImageSize) + " bytes (or a multiple of 1024 from " +
           std::to_string(kImageSizesAbove + 1024) + " to " + std::to_string(kImageSizesBelow - 1024) + ")";
  }
  return has + "; receiver software has at most " + std::to_string(kSoftwareSizesBelow - 1) + " bytes";
}

int portEntryFromProfile(const std::string& value) {
  const bool plain = value.size() == 4 && value.compare(0, 3, "COM") == 0;
  const bool spaced = value.size() == 5 && value.compare(0, 4, "COM ") == 0;
  if (!plain && !spaced) return 0;
  const char digit = value.back();
  return digit >= '1' && digit <= '8' ? digit - '1' : 0;
}

CLoaderController::CLoaderController(LoaderWindow& window, platform::Prompter& prompter, platform::Profile& profile,
                                     Poster post, Scheduler schedule)
    : window_(window),
      prompter_(prompter),
      profile_(profile),
      post_(std::move(post)),
      schedule_(std::move(schedule)),
      self_(std::make_shared<CLoaderController*>(this)) {
  std::weak_ptr<CLoaderController*> weak = self_;
  link_.SetOwner([weak, post = post_](size_t count) {
    post([weak, count] {
      if (auto self = weak.lock()) (*self)->OnBatchPosted(count);
    });
  });
  link_.SetHangUpHandler([weak, post = post_] {
    post([weak] {
      if (auto self = weak.lock()) (*self)->OnHangUp();
    });
  });
}

CLoaderController::~CLoaderController() {
  self_.reset();
  CloseFiles();
  link_.Close();
}

// --- the window's commands ---------------------------------------------------

void CLoaderController::Open(Mode mode, const std::string& editorPath) {
  mode_ = mode;
  const int entry = portEntryFromProfile(profile_.getString(kProfileSection, kComPortKey, "COM1"));
  // COM6 to COM8 have no entry in the list: nothing is selected then.
  portNumber_ = entry < kPortEntries ? entry + 1 : 0;
  speedIndex_ = kDefaultSpeedIndex;
  verify_ = profile_.getInt(kProfileSection, kVerifyKey, 0) != 0;

  if (link_.OpenAtSpeed(uint8_t(portNumber_), 0)) {
    window_.setStatus(" Ready");
  } else {
    End(TransferEnd::PortOpenError, 0, link_.openFailure());
  }
  window_.setCaption(kCaption);

  if (editorPath.empty()) {
    window_.setFileName("No File Selected");
    return;
  }
  fileGiven_ = true;
  path_ = editorPath;
  if (mode_ == Mode::Download) {
    if (TakeDownloadFileKind() && fileKind_ != FileKind::SatCoDx && LoadDownloadFile()) {
      window_.setStatus("Turn on the STB");
    }
  } else {
    fileKind_ = FileKind::Database;
    if (OpenUploadFile()) window_.setStatus("Turn on the STB");
  }
  window_.setFileName(path_);
}

void CLoaderController::ChangePort(int portNumber) {
  portNumber_ = portNumber;
  // The boot loader always starts at 9600; the chosen speed is only agreed
  // on during the exchange.
  if (ReopenPort(0)) {
    window_.setStatus(" Ready");
  } else {
    End(TransferEnd::PortOpenError, 0, link_.openFailure());
  }
  profile_.writeString(kProfileSection, kComPortKey, "COM " + std::to_string(portNumber));
}

void CLoaderController::SetSpeedIndex(int index) { speedIndex_ = std::clamp(index, 0, kSpeedEntries - 1); }

void CLoaderController::SetVerify(bool on) {
  verify_ = on;
  profile_.writeInt(kProfileSection, kVerifyKey, on ? 1 : 0);
}

void CLoaderController::StartCommand() {
  finished_ = false;
  CloseFiles();
  outcome_.reset();
  unknownReply_.reset();
  link_.ClearWriteFailure();
  ResetWatch();
  ShowTimeLeftText("");
}

void CLoaderController::DownloadCommand() {
  StartCommand();
  mode_ = Mode::Download;
  const auto chosen = prompter_.chooseOpenFile(kDownloadFilter, profile_.getString(kProfileSection, kFolderKey, ""));
  if (chosen) DownloadFile(*chosen);
}

void CLoaderController::DownloadFile(const std::string& path) {
  StartCommand();
  mode_ = Mode::Download;
  path_ = path;
  // The field names the file chosen, also one that is refused: the status
  // and the message say what is wrong with it.
  window_.setFileName(path_);
  window_.setStatus(fileNameOf(path_));
  window_.setProgress(0);
  if (!TakeDownloadFileKind()) return;
  if (fileKind_ == FileKind::SatCoDx) {
    SendSatCoDx();
  } else if (LoadDownloadFile()) {
    window_.setStatus("Turn on the STB");
  }
}

void CLoaderController::UploadCommand() {
  StartCommand();
  mode_ = Mode::Upload;
  fileKind_ = FileKind::Database;
  const auto chosen = prompter_.chooseSaveFile(kUploadFilter, "");
  if (chosen) UploadFile(*chosen);
}

void CLoaderController::UploadFile(std::string path) {
  StartCommand();
  mode_ = Mode::Upload;
  fileKind_ = FileKind::Database;
  if (!std::filesystem::path(path).has_extension()) path += ".bin";
  path_ = path;
  window_.setFileName(path_);
  window_.setStatus(fileNameOf(path_));
  window_.setProgress(0);
  if (OpenUploadFile()) window_.setStatus("Turn on the STB");
}

void CLoaderController::ExitCommand() {
  const bool busy = downloadFile_ || uploadFile_ || listSend_ || finished_ || verifying_;
  CloseFiles();
  if (busy && !outcome_) outcome_ = TransferOutcome{TransferEnd::Closed, 0, {}, {}};
}

void CLoaderController::End(TransferEnd end, uint8_t reply, common::Result failure) {
  End(TransferOutcome{end, reply, std::move(failure), {}});
}

void CLoaderController::End(TransferOutcome outcome) {
  outcome_ = std::move(outcome);
  if (outcome_->end != TransferEnd::CommunicationWarning) ShowTimeLeftText("");
  // The window says what happened before the message box covers it, and
  // still says it once the box is gone.
  ShowEnd(*outcome_);
  const auto kind = outcome_->end == TransferEnd::Done ? platform::MessageKind::Information : platform::MessageKind::Error;
  prompter_.tell(kCaption, endText(*outcome_), kind);
}

void CLoaderController::ShowEnd(const TransferOutcome& outcome) {
  switch (outcome.end) {
    case TransferEnd::CommunicationWarning:  // the transfer goes on
    case TransferEnd::Closed:                // the window goes
      return;
    case TransferEnd::Done:
      window_.setStatus(endHeadline(outcome));
      window_.setProgress(100);
      return;
    case TransferEnd::PortOpenError:
      // Nothing is sent on a port that is not open; a transfer under way
      // keeps its bar until the user chooses a port that works.
      window_.setStatus(" Not Connected");
      return;
    case TransferEnd::HungUp:
      window_.setStatus(" Not Connected");
      break;
    case TransferEnd::StoppedAnswering:
      // The port stays open: the next transfer can start at once.
      window_.setStatus(link_.IsConnected() ? " Ready" : " Not Connected");
      break;
    default:
      window_.setStatus(endHeadline(outcome));
      break;
  }
  // Whatever went out or came in before a failure is of no use.
  window_.setProgress(0);
}

// --- files and port ----------------------------------------------------------

bool CLoaderController::ReopenPort(int speedIndex) { return link_.OpenAtSpeed(uint8_t(portNumber_), speedIndex); }

void CLoaderController::ResetSpeed() {
  if (speedIndex_ != 0) ReopenPort(0);
}

bool CLoaderController::TakeDownloadFileKind() {
  const DownloadFileCheck check = checkDownloadFile(path_);
  fileKind_ = check.kind;
  const bool openFailed = !check.openFailure.ok;
  if (openFailed) End(TransferEnd::FileOpenError, 0, check.openFailure);
  if (fileKind_ != FileKind::Invalid) return true;
  // A file that could not be opened is also of no known kind; its outcome
  // stays the cause.
  if (openFailed) {
    window_.setStatus("Invalid File");
    prompter_.tell(kCaption, endText({TransferEnd::InvalidFile, 0, {}, {}}), platform::MessageKind::Error);
  } else {
    const auto kind = check.size < kSmallestFile ? common::ErrorKind::TooShort : common::ErrorKind::Other;
    End(TransferEnd::InvalidFile, 0, common::Result::failure(kind, path_, invalidSizeReason(check.size)));
  }
  return false;
}

bool CLoaderController::LoadDownloadFile() {
  std::FILE* file = std::fopen(path_.c_str(), "rb");
  if (!file) {
    End(TransferEnd::FileOpenError, 0, common::Result::fromErrno(path_, errno));
    return false;
  }
  if (fileKind_ == FileKind::Database) {
    // An image is always sent whole, whatever the file's length.
    total_ = kDatabaseImageSize;
  } else {
    std::array<uint8_t, 16> head{};
    struct stat info {};
    if (std::fread(head.data(), 1, head.size(), file) != head.size() || ::fstat(::fileno(file), &info) != 0) {
      const int error = std::ferror(file) ? errno : 0;
      std::fclose(file);
      End(TransferEnd::FileOpenError, 0,
          error ? common::Result::fromErrno(path_, error)
                : common::Result::failure(common::ErrorKind::TooShort, path_, "shorter than its model block"));
      return false;
    }
    link_.DescrambleModel(head);
    std::rewind(file);
    total_ = uint32_t(info.st_size);
    profile_.writeString(kProfileSection, kFolderKey, std::filesystem::path(path_).parent_path().string());
  }
  link_.SetTotal(total_);
  blocksSent_ = 0;
  ResetWatch();
  link_.SendReboot();
  downloadFile_ = file;
  return true;
}

bool CLoaderController::OpenUploadFile() {
  // The upload goes into a temporary file that replaces the target only when
  // the whole image has arrived; a broken upload leaves the old file as it was.
  auto writer = std::make_unique<common::fileio::AtomicFileWriter>(path_);
  if (auto opened = writer->open(); !opened) {
    End(TransferEnd::FileOpenError, 0, opened);
    return false;
  }
  total_ = kDatabaseImageSize;
  link_.SetTotal(total_);
  uploadCount_ = 0;
  uploadError_ = common::Result::success();
  dataPhase_ = false;
  ResetWatch();
  link_.SendReboot();
  uploadFile_ = std::move(writer);
  return true;
}

void CLoaderController::SendSatCoDx() {
  auto send = std::make_unique<ListSend>();
  if (auto read = common::fileio::readFile(path_, send->data); !read) {
    End(TransferEnd::FileOpenError, 0, read);
    return;
  }
  send->id = ++listSendId_;
  const uint64_t id = send->id;
  listSend_ = std::move(send);
  // No handshake: the receiver takes the list as a plain stream at the chosen
  // speed, paced so that it keeps up.
  ReopenPort(speedIndex_);
  const bool empty = listSend_->data.empty();
  ScheduleListStep(100ms, id, empty ? &CLoaderController::EndListSend : &CLoaderController::SendListStep);
}

void CLoaderController::ScheduleListStep(std::chrono::milliseconds delay, uint64_t id,
                                         void (CLoaderController::*step)(uint64_t)) {
  std::weak_ptr<CLoaderController*> weak = self_;
  schedule_(delay, [weak, id, step] {
    auto self = weak.lock();
    if (!self) return;
    CLoaderController& controller = **self;
    if (controller.listSend_ && controller.listSend_->id == id) (controller.*step)(id);
  });
}

// One block of 128 bytes, then a pause of 10 ms before the next.
void CLoaderController::SendListStep(uint64_t id) {
  ListSend& send = *listSend_;
  const size_t size = send.data.size();
  window_.setProgress(int(uint64_t(send.offset) * 100 / size));
  const size_t length = std::min(kSatCoDxChunk, size - send.offset);
  if (!link_.Write(send.data.data() + send.offset, length)) {
    // The receiver never answers a list, so a port that takes no bytes is
    // the only failure there is to report; the rest is not sent.
    listSend_.reset();
    ReopenPort(0);
    End(TransferEnd::PortWriteError, 0, link_.writeFailure());
    return;
  }
  send.offset += length;
  ScheduleListStep(10ms, id, send.offset < size ? &CLoaderController::SendListStep : &CLoaderController::EndListSend);
}

void CLoaderController::EndListSend(uint64_t id) {
  ReopenPort(0);
  ScheduleListStep(1000ms, id, &CLoaderController::FinishListSend);
}

void CLoaderController::FinishListSend(uint64_t) {
  listSend_.reset();
  window_.setProgress(100);
  End(TransferOutcome{TransferEnd::Done, 0, {}, DoneNote()});
}

void CLoaderController::CloseFiles() {
  if (downloadFile_) std::fclose(std::exchange(downloadFile_, nullptr));
  uploadFile_.reset();  // discards the unfinished temporary file
  listSend_.reset();     // its remaining steps do nothing
  // Without an upload file there is no data phase: a new transfer must not
  // take the receiver's replies for image data.
  dataPhase_ = false;
  verifying_ = false;
  readBack_.clear();
}

// --- receiving ---------------------------------------------------------------

void CLoaderController::OnBatchPosted(size_t count) {
  // Any byte says the receiver is still there: reply headers, the image's
  // data, or text it prints.
  lastHeard_ = now_();
  const auto batch = link_.batch();
  HandleBatch(batch.first(std::min(count, batch.size())));
  link_.batchHandled();
}

// The receiver's side closed the line: nothing more will come on it, so a
// transfer under way ends here instead of waiting for ever, and the port is
// closed until the user chooses one again.
void CLoaderController::OnHangUp() {
  if (!link_.HungUp()) return;  // the port has been opened again since
  // A raw list expects no answer: a write into the closed line says it
  // failed, and the send reopens the port at its end in any case.
  if (listSend_) return;
  const bool busy = Busy();
  auto why = common::Result::failure(common::ErrorKind::HungUp, link_.displayName(),
                                     "the line was closed at the receiver's end");
  CloseFiles();
  finished_ = false;
  link_.Close();
  window_.setStatus(" Not Connected");
  if (busy) End(TransferEnd::HungUp, 0, std::move(why));
}

void CLoaderController::HandleBatch(std::span<const uint8_t> batch) {
  if (!Busy()) {
    window_.setStatus("Select File");
    return;
  }
  HandleReplyBytes(batch);
}

// Reply headers are collected one at a time: bytes go into the header being
// collected only up to its end, so every complete header of a batch is
// answered, and the upload data that follows a 38 header in the same batch
// reaches the file.
void CLoaderController::HandleReplyBytes(std::span<const uint8_t> bytes) {
  while (true) {
    if (dataPhase_) {
      if (!reply_.empty()) {
        const std::vector<uint8_t> early = std::exchange(reply_, {});
        StoreUploadData(early);
        continue;
      }
      StoreUploadData(bytes);
      return;
    }
    if (reply_.empty()) {
      // Bytes before a header's mark (the receiver's start-up text, noise)
      // are skipped, so a header that comes in the same batch behind them,
      // whole or in part, is still taken.
      const auto mark = std::find(bytes.begin(), bytes.end(), kHeaderMark);
      bytes = bytes.subspan(size_t(mark - bytes.begin()));
    }
    if (bytes.empty()) return;
    const auto part = bytes.first(std::min(kHeaderSize - reply_.size(), bytes.size()));
    bytes = bytes.subspan(part.size());
    reply_.insert(reply_.end(), part.begin(), part.end());
    if (reply_.size() < kHeaderSize) return;
    const uint8_t argument = reply_[1];
    const uint8_t code = reply_[2];
    reply_.clear();
    // A header without a code is unusable. Left at the front it would hold
    // up every header behind it, so it is dropped.
    if (code == 0) continue;
    HandleReply(code, argument);
  }
}

void CLoaderController::HandleReply(uint8_t code, uint8_t argument) {
  lastReply_ = code;
  if (!heard_) {
    // The receiver is on: from now on a quiet line means it stopped.
    heard_ = true;
    lastHeard_ = now_();
    ArmWatch(silenceLimit_);
  }
  // The read-back of a verify is an upload within a download.
  const bool download = mode_ == Mode::Download && !verifying_;
  switch (code) {
    case reply::kHello:
      window_.setStatus("Communicating with IRD");
      link_.SendSpeed(download ? uint8_t(speedIndex_) : 0);
      break;
    case reply::kSpeedSwitch:
      link_.SendSpeedAck();
      if (!download) {
        ReopenPort(0);
      } else if (speedIndex_ != 0) {
        ReopenPort(speedIndex_);
      }
      break;
    case reply::kReadyForStart:
      window_.setStatus(verifying_ ? kVerifyingStatus : "Transferring Data");
      if (!download) RestartUpload();
      link_.SendStart(download ? command::kStartDownload : command::kStartUpload,
                      download ? fileKind_ : FileKind::Database);
      break;
    case reply::kSendFirstBlock:
      if (download && RewindDownload()) SendDataBlock(Block::First);
      break;
    case reply::kSendNextBlock:
      if (downloadFile_) SendDataBlock(Block::Next);
      break;
    case reply::kRepeatBlock:
      if (download) SendDataBlock(Block::Again);
      break;
    case reply::kFlashProgress:
      if (finished_) window_.setProgress(flashProgress(argument, total_));
      break;
    case reply::kDone:
      // Done counts only once the last block has gone out; an upload ends
      // when its whole image has come, never on the receiver's word.
      if (download && finished_) {
        DownloadDone(code);
      } else {
        EndEarly();
      }
      break;
    case reply::kUploadData:
      if (!download) dataPhase_ = true;
      break;
    case reply::kChecksumError1: ShowError(TransferEnd::ChecksumError1, code, true); break;
    case reply::kChecksumError2: ShowError(TransferEnd::ChecksumError2, code, true); break;
    case reply::kDataCommunicationError: ShowError(TransferEnd::DataCommunicationError, code, true); break;
    case reply::kCommunicationError:
    case reply::kCommunicationError2: ShowError(TransferEnd::CommunicationError, code, true); break;
    case reply::kCommunicationWarning: ShowError(TransferEnd::CommunicationWarning, code, false); break;
    case reply::kInvalidSoftware: ShowError(TransferEnd::InvalidSoftware, code, true); break;
    case reply::kDifferentModel: ShowError(TransferEnd::DifferentModel, code, true); break;
    default:
      // The window does nothing; a caller that cannot wait for ever learns of it.
      if (!unknownReply_) unknownReply_ = code;
      break;
  }
}

void CLoaderController::EndEarly() {
  common::Result why;
  if (verifying_) {
    why = common::Result::failure(common::ErrorKind::TooShort, path_,
                                  "only " + std::to_string(uploadCount_) + " of " + std::to_string(kDatabaseImageSize) +
                                      " bytes came back; the image was not verified");
  } else if (mode_ == Mode::Download) {
    why = common::Result::failure(common::ErrorKind::TooShort, path_,
                                  std::to_string(blocksSent_) + " of " + std::to_string(blocksOf(total_)) + " blocks sent");
  } else {
    why = common::Result::failure(common::ErrorKind::TooShort, path_,
                                  "only " + std::to_string(uploadCount_) + " of " + std::to_string(kDatabaseImageSize) +
                                      " bytes arrived; the file was left as it was");
  }
  CloseFiles();
  finished_ = false;
  ResetSpeed();
  End(TransferEnd::EndedEarly, reply::kDone, std::move(why));
}

void CLoaderController::ShowError(TransferEnd end, uint8_t code, bool closeAndReset) {
  if (closeAndReset) {
    CloseFiles();
    ResetSpeed();
  }
  End(end, code);
}

bool CLoaderController::RewindDownload() {
  // The receiver may ask for the first block again within one session (it
  // was switched off and on): the image then goes out again from its
  // first byte, also when the last block had already been sent.
  if (!downloadFile_ && finished_) {
    downloadFile_ = std::fopen(path_.c_str(), "rb");
    if (!downloadFile_) {
      finished_ = false;
      End(TransferEnd::FileOpenError);
      return false;
    }
  }
  if (!downloadFile_ || std::fseek(downloadFile_, 0, SEEK_SET) != 0) return false;
  finished_ = false;
  remaining_ = total_;
  blockLength_ = 0;
  sentImage_.clear();
  return true;
}

void CLoaderController::RestartUpload() {
  // A start command opens a new upload: whatever an earlier start of this
  // session brought is dropped, and the temporary file begins empty.
  if (verifying_) {
    readBack_.clear();
    uploadCount_ = 0;
    dataPhase_ = false;
    return;
  }
  if (!uploadFile_ || (uploadCount_ == 0 && !dataPhase_)) return;
  uploadFile_.reset();
  uploadCount_ = 0;
  uploadError_ = common::Result::success();
  dataPhase_ = false;
  auto writer = std::make_unique<common::fileio::AtomicFileWriter>(path_);
  if (auto opened = writer->open(); !opened) {
    End(TransferEnd::FileOpenError, 0, opened);
    return;
  }
  uploadFile_ = std::move(writer);
  window_.setProgress(0);
}

void CLoaderController::SendDataBlock(Block which) {
  const bool again = which == Block::Again;
  // The block of a repeat is still in the buffer, also after the last block
  // has closed the file: the receiver may ask for that one again too.
  if (!downloadFile_ && !(again && finished_ && blockLength_ > 0)) return;
  if (!again) {
    blockLength_ = std::min<size_t>(remaining_, kDataBlockSize);
    const size_t got = std::fread(block_.data(), 1, blockLength_, downloadFile_);
    // Past the end of a short image the receiver gets erased flash (0xFF),
    // never what an earlier block left in the buffer.
    std::fill(block_.begin() + got, block_.begin() + blockLength_, 0xFF);
  }
  if (total_ > 0) window_.setProgress(int(uint64_t(90) * (total_ - remaining_) / total_));
  if (which == Block::First) timeLeft_.reset();
  if (!again) ShowTimeLeft(total_ - remaining_, total_);

  // Block numbers count modulo 255 from an 8-bit counter, so 254 is followed
  // by 0 twice (counter 255, then the wrapped counter 0). A repeat carries
  // the counter as it is, one more than the number of the block it repeats.
  if (which == Block::First) {
    blockCounter_ = 0;
    blocksSent_ = 0;
  }
  const uint8_t number = again ? blockCounter_ : uint8_t(blockCounter_ % 255);
  if (!again) ++blockCounter_;
  link_.SendDataBlock(number, std::span(block_.data(), blockLength_));

  if (!again) {
    ++blocksSent_;
    remaining_ -= uint32_t(blockLength_);
    if (fileKind_ == FileKind::Database)
      sentImage_.insert(sentImage_.end(), block_.begin(), block_.begin() + blockLength_);
    if (remaining_ == 0) {
      std::fclose(std::exchange(downloadFile_, nullptr));
      finished_ = true;
      // How long the receiver takes to write its flash is not measured.
      ShowTimeLeftText("");
    }
  }
}

void CLoaderController::StoreUploadData(std::span<const uint8_t> bytes) {
  if (!uploadFile_ && !verifying_) return;
  // Never more than one image, whatever the receiver sends.
  const auto data = bytes.first(std::min<size_t>(bytes.size(), kDatabaseImageSize - uploadCount_));
  if (data.empty()) return;
  if (uploadCount_ == 0) {
    timeLeft_.reset();
    ShowTimeLeft(0, kDatabaseImageSize);
  }
  if (verifying_) {
    readBack_.insert(readBack_.end(), data.begin(), data.end());
  } else if (auto written = uploadFile_->write(data); !written && uploadError_) {
    uploadError_ = written;
  }
  uploadCount_ += uint32_t(data.size());

  if (uploadCount_ % kDataBlockSize == 0 || uploadCount_ >= kDatabaseImageSize) {
    window_.setProgress(int(uint64_t(uploadCount_) * 100 / kDatabaseImageSize));
    ShowTimeLeft(uploadCount_, kDatabaseImageSize);
    dataPhase_ = false;
    link_.SendUploadAck();
  }
  if (uploadCount_ >= kDatabaseImageSize && verifying_) return FinishReadBack();
  if (uploadCount_ >= kDatabaseImageSize) {
    auto writer = std::move(uploadFile_);
    if (uploadError_) {
      if (auto committed = writer->commit(); !committed) uploadError_ = committed;
    }
    writer.reset();
    ResetSpeed();
    uploadCount_ = 0;
    // A file that could not be written is not reported as done.
    if (uploadError_) {
      window_.uploadWritten(path_);
      End(TransferEnd::Done);
    } else {
      End(TransferEnd::FileWriteError, 0, uploadError_);
    }
  }
}

// --- the verify --------------------------------------------------------------

void CLoaderController::DownloadDone(uint8_t code) {
  ResetSpeed();
  finished_ = false;
  if (verify_ && fileKind_ == FileKind::Database) {
    StartReadBack();
    return;
  }
  End(TransferOutcome{TransferEnd::Done, code, {}, DoneNote()});
}

std::string CLoaderController::DoneNote() const { return verify_ ? notVerifiedText(fileKind_) : ""; }

// The second exchange: the reboot line and the handshake as for an upload,
// at the boot loader's own speed, the image going into memory.
void CLoaderController::StartReadBack() {
  verifying_ = true;
  readBack_.clear();
  readBack_.reserve(kDatabaseImageSize);
  uploadCount_ = 0;
  dataPhase_ = false;
  total_ = kDatabaseImageSize;
  link_.SetTotal(total_);
  window_.setStatus(kVerifyingStatus);
  window_.setProgress(0);
  // The receiver restarts after writing its flash; it answers the reboot
  // line when it is up again, however long that takes.
  ResetWatch();
  link_.SendReboot();
}

void CLoaderController::FinishReadBack() {
  verifying_ = false;
  dataPhase_ = false;
  uploadCount_ = 0;
  ResetSpeed();
  const auto [sent, back] = std::mismatch(sentImage_.begin(), sentImage_.end(), readBack_.begin(), readBack_.end());
  if (sent == sentImage_.end() && back == readBack_.end()) {
    End(TransferOutcome{TransferEnd::Done, 0, {}, kVerifiedText});
  } else {
    const auto offset = uint32_t(sent - sentImage_.begin());
    End(TransferEnd::VerifyFailed, 0,
        common::Result::failure(common::ErrorKind::Damaged, path_, verifyFailedText(offset)));
  }
  readBack_.clear();
}

// --- the time left -------------------------------------------------------------

void CLoaderController::ShowTimeLeft(uint64_t done, uint64_t total) {
  const auto left = timeLeft_.update(done, total, now_());
  ShowTimeLeftText(left && done < total ? common::timeLeftText(*left) : "");
}

void CLoaderController::ShowTimeLeftText(const std::string& text) {
  if (text == timeLeftShown_) return;
  timeLeftShown_ = text;
  window_.setTimeLeft(text);
}

// --- the silence watch -----------------------------------------------------

void CLoaderController::ResetWatch() {
  ++watchId_;
  heard_ = false;
}

void CLoaderController::ArmWatch(std::chrono::milliseconds delay) {
  if (silenceLimit_ <= std::chrono::milliseconds::zero()) return;
  std::weak_ptr<CLoaderController*> weak = self_;
  const uint64_t id = watchId_;
  schedule_(delay, [weak, id] {
    if (auto self = weak.lock()) (*self)->CheckSilence(id);
  });
}

// One check is pending at a time: it ends the transfer, or looks again when
// the limit after the last byte has passed.
void CLoaderController::CheckSilence(uint64_t id) {
  if (id != watchId_ || !heard_ || !Busy() || listSend_) return;
  const auto quiet = now_() - lastHeard_;
  // A batch still waiting for this thread has been heard, whatever the clock.
  if (link_.pending() != 0) return ArmWatch(silenceLimit_);
  if (quiet < silenceLimit_) return ArmWatch(std::chrono::ceil<std::chrono::milliseconds>(silenceLimit_ - quiet));
  OnSilence();
}

void CLoaderController::OnSilence() {
  const auto seconds = std::chrono::duration<double>(silenceLimit_).count();
  char limit[32];
  std::snprintf(limit, sizeof limit, "%g", seconds);
  auto why = common::Result::failure(common::ErrorKind::TimedOut, link_.displayName(),
                                     std::string("nothing came from the receiver for ") + limit + " s");
  CloseFiles();  // an upload's target keeps its old content
  finished_ = false;
  ResetWatch();
  // The receiver starts over at 9600 when it is switched on again.
  ResetSpeed();
  End(TransferEnd::StoppedAnswering, 0, std::move(why));
}

}  // namespace loader
