// The exported C functions of liblinkra.so. Each one forwards to the one
// library object and lets no exception out: a C host cannot catch it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "link/link_transfers.h"
#include "link/include/linkra.h"

namespace {

using linkra::LinkLibrary;
using linkra::RecordKind;

// Created at load, torn down at unload.
class LibraryHolder {
 public:
  // The object is made with new so that the destructor can decide to leave it allocated.
  LibraryHolder() : library_(new LinkLibrary) {}
  ~LibraryHolder() {
    // A host still inside one of our reports while unloading keeps a
    // transfer thread alive; that thread must find the object intact, so it
    // is left in place rather than destroyed under it.
    if (library_->Shutdown(std::chrono::milliseconds(2 * LINKRA_REPLY_WAIT_MS + 1000))) delete library_;
  }
  LinkLibrary& get() { return *library_; }

 private:
  // A raw pointer, so the holder's destruction does not by itself delete the object.
  LinkLibrary* library_;
};

// A function-local static: made on the first call, made only once even with concurrent first
// calls, and destroyed at program exit or library unload.
LinkLibrary& library() {
  static LibraryHolder holder;
  return holder.get();
}

// Runs `body`, turning any exception into `failure`.
template <class Body, class Result>
Result guarded(Body body, Result failure) noexcept {
  // The failure value fixes the return type, so the body's result must convert to it.
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

template <class Body>
void guarded(Body body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

int down(RecordKind kind, const void* records, uint16_t count) noexcept {
  // Down's own result is returned; 0 means the records were not taken or Down threw.
  return guarded([&] { return library().Down(kind, records, count); }, 0);
}

const void* up(RecordKind kind, uint16_t* count) noexcept {
  // A non-null count is zeroed before the call, so a caller reads 0 when the body throws. A null
  // count is passed on as it is.
  if (count) *count = 0;
  // nullptr is cast so the deduced result type is const void*. A bare nullptr would deduce
  // std::nullptr_t, and the body's pointer could not be returned as that.
  return guarded([&] { return library().Up(kind, count); }, static_cast<const void*>(nullptr));
}

// Loading the library creates the object, as the host expects.
[[maybe_unused]] const bool loaded = (library(), true);

}  // namespace

extern "C" {

LINKRA_API int fnStopenport(int port, int baud) {
  return guarded([&] { return library().openport(port, baud); }, 0);
}

LINKRA_API int fnStopenportdevice(const char* device, int baud) {
  // A null device is passed as "", which the open reports as "(no device)".
  return guarded([&] { return library().openportdevice(device ? device : "", baud); }, 0);
}

LINKRA_API int fnStSetTrace(const char* path) {
  // SetTrace's result becomes 1 or 0 for the C caller.
  return guarded([&] { return library().SetTrace(path ? path : "") ? 1 : 0; }, 0);
}

LINKRA_API void fnStcloseport(void) {
  guarded([] { library().closeport(); });
}

LINKRA_API void fnStpatchmessage(const LinkHostWindow* window, uint32_t message) {
  guarded([&] { library().patchmessage(window, message); });
}

LINKRA_API void fnStStartDownload(void) {
  guarded([] { library().startdownload(); });
}

LINKRA_API void fnStStartUpload(void) {
  guarded([] { library().startupload(); });
}

LINKRA_API void fnStEchoTest(void) {
  guarded([] { library().EchoTest(); });
}

// The five Down and five Up entry points differ only in the record kind they pass.
LINKRA_API int fnDownSatellite(const void* records, uint16_t count) { return down(RecordKind::Satellite, records, count); }
LINKRA_API int fnDownTransponder(const void* records, uint16_t count) { return down(RecordKind::Transponder, records, count); }
LINKRA_API int fnDownChannel(const void* records, uint16_t count) { return down(RecordKind::Channel, records, count); }
LINKRA_API int fnDownFav(const void* records, uint16_t count) { return down(RecordKind::Fav, records, count); }
LINKRA_API int fnDownFavRec(const void* records, uint16_t count) { return down(RecordKind::FavRec, records, count); }

LINKRA_API const void* fnUpSatellite(uint16_t* count) { return up(RecordKind::Satellite, count); }
LINKRA_API const void* fnUpTransponder(uint16_t* count) { return up(RecordKind::Transponder, count); }
LINKRA_API const void* fnUpChannel(uint16_t* count) { return up(RecordKind::Channel, count); }
LINKRA_API const void* fnUpFav(uint16_t* count) { return up(RecordKind::Fav, count); }
LINKRA_API const void* fnUpFavRec(uint16_t* count) { return up(RecordKind::FavRec, count); }

// These three return fixed values, whatever their arguments: 1, 0 and 100.
LINKRA_API int fnSetst(int, int, int) { return 1; }
LINKRA_API int fnGetst(int) { return 0; }
LINKRA_API int fnstGetMessage(void) { return 100; }

LINKRA_API int fnStGetOpenFailure(char* text, int size) {
  // Returns the full length of the failure text, not the number of characters copied. A caller can
  // ask with a null buffer and size 0 for the length, then call again with room. Example: an
  // 8-character text with size 6 copies 5 characters plus the terminator and returns 8.
  return guarded(
      [&] {
        const std::string failure = library().OpenFailure();
        if (text && size > 0) {
          const size_t n = std::min(failure.size(), size_t(size) - 1);
          failure.copy(text, n);
          text[n] = '\0';
        }
        return int(failure.size());
      },
      0);
}

LINKRA_API int fnStGetNavStat(void) {
  return guarded([] { return int(library().GetNavStat()); }, 0);
}

LINKRA_API int fnStGetReceived(int kind) {
  // The kind is checked before the cast, so an out-of-range value gives 0 without reaching the
  // library.
  if (!linkra::IsRecordKind(unsigned(kind))) return 0;
  return guarded([&] { return int(library().Received(RecordKind(kind))); }, 0);
}

LINKRA_API int fnStGetTransferKind(void) {
  return guarded([] { return library().TransferKind(); }, 0);
}

LINKRA_API void fnStSetReplyWait(int milliseconds) {
  constexpr int kLongest = 60000;
  // Zero or less selects LINKRA_REPLY_WAIT_MS. Values above 60000 are capped, so 90000 becomes
  // 60000.
  const int wait = milliseconds <= 0 ? LINKRA_REPLY_WAIT_MS : std::min(milliseconds, kLongest);
  guarded([&] { library().SetReplyTimeout(std::chrono::milliseconds(wait)); });
}

LINKRA_API void fnStSetErrorReporter(void* context, void (*report)(void* context, const char* text, const char* caption)) {
  guarded([&] {
    // A null report removes the reporter, and context is not kept.
    if (!report) {
      library().SetErrorReporter(nullptr);
      return;
    }
    // The context and function pointer are captured by value. The texts are passed as c_str
    // pointers, valid only for the duration of the call.
    library().SetErrorReporter([context, report](const std::string& text, const std::string& caption) {
      report(context, text.c_str(), caption.c_str());
    });
  });
}

}  // extern "C"
