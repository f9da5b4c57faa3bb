// The shared library as a host sees it: the exported C functions, and
// nothing of the C++ inside.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>

#include "link/include/linkra.h"
#include "platform/serial_port.h"

namespace {

TEST(LinkraApiTest, ExportsTheCFunctionsAndHidesTheClasses) {
  // RTLD_NOW resolves every symbol when the library loads, so a missing dependency fails here
  // rather than later.
  void* library = ::dlopen((std::string(SUITE_BIN_DIR) + "/liblinkra.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
  for (const char* name :
       {"fnStopenport", "fnStcloseport", "fnStpatchmessage", "fnStStartDownload", "fnStStartUpload", "fnStEchoTest",
        "fnDownSatellite", "fnDownTransponder", "fnDownChannel", "fnDownFav", "fnDownFavRec", "fnUpSatellite",
        "fnUpTransponder", "fnUpChannel", "fnUpFav", "fnUpFavRec", "fnSetst", "fnGetst", "fnstGetMessage",
        "fnStGetNavStat", "fnStSetErrorReporter", "fnStGetReceived", "fnStSetReplyWait", "fnStGetTransferKind",
        "fnStGetOpenFailure", "fnStopenportdevice", "fnStSetTrace"})
    EXPECT_NE(::dlsym(library, name), nullptr) << name;
  // The C++ inside (here linkra::defaultErrorReporter) stays private.
  EXPECT_EQ(::dlsym(library,
                    "_ZN6linkra20defaultErrorReporterERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES7_"),
            nullptr);
  ::dlclose(library);
}

TEST(LinkraApiTest, CallsWithoutAnOpenPortAreHarmless) {
  // These return the same fixed values whatever the arguments.
  EXPECT_EQ(fnSetst(1, 2, 3), 1);
  EXPECT_EQ(fnGetst(4), 0);
  EXPECT_EQ(fnstGetMessage(), 100);

  fnStcloseport();  // nothing open
  fnStpatchmessage(nullptr, 0x401);
  ::setenv("COM4", "/dev/no-such-serial-device", 1);
  EXPECT_EQ(fnStopenport(4, 115200), 0);
  ::unsetenv("COM4");
  EXPECT_EQ(fnStopenport(-1, 115200), 0);

  // The count starts at 9 so the test can see fnUpChannel reset it to 0.
  uint16_t count = 9;
  EXPECT_EQ(fnUpChannel(&count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fnUpFavRec(nullptr), nullptr);
  // A null array is refused for three records but accepted for zero.
  EXPECT_EQ(fnDownSatellite(nullptr, 3), 0);  // no array for three records
  EXPECT_EQ(fnDownSatellite(nullptr, 0), 1);
  EXPECT_EQ(fnStGetNavStat(), 0);
  // With nothing transferred, every kind reads 0, including values that are not record kinds.
  for (int kind : {-1, 0, 1, 5, 6}) EXPECT_EQ(fnStGetReceived(kind), 0) << kind;
  EXPECT_EQ(fnStGetTransferKind(), 0);
}

// A port that cannot be opened: the library keeps which device it tried and
// the system's reason until the next open, which forgets it once it succeeds.
TEST(LinkraApiTest, AFailedOpenSaysWhichDeviceAndWhy) {
  // A plain file, which exists but cannot be opened as a serial device.
  const std::string notSerial = testing::TempDir() + "/linkra-not-a-serial-device";
  FILE* file = std::fopen(notSerial.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  const struct {
    int port;
    const char* device;  // COM<port> names it; none: the variable is not set
    // Only this prefix is compared. The system's wording after it may vary.
    std::string failure;
  } cases[] = {
      {2, "/dev/no-such-serial-device", "COM2 (/dev/no-such-serial-device): No such file or directory"},
      {2, notSerial.c_str(), "COM2 (" + notSerial + "): "},
      {-1, nullptr, "COM-1: there is no such port"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    if (c.device) ::setenv(("COM" + std::to_string(c.port)).c_str(), c.device, 1);
    EXPECT_EQ(fnStopenport(c.port, 115200), 0);
    ::unsetenv("COM2");
    const int length = fnStGetOpenFailure(nullptr, 0);
    // The buffer is one longer than the length and filled with 'x', so the copy and its terminator
    // are both visible.
    std::string text(size_t(length) + 1, 'x');
    EXPECT_EQ(fnStGetOpenFailure(text.data(), int(text.size())), length);
    text.resize(size_t(length));
    EXPECT_EQ(text.substr(0, c.failure.size()), c.failure);
    EXPECT_GT(text.size(), c.failure.size() - 1) << "a reason follows";
    // A short buffer takes what fits, terminated.
    char small[6] = "?????";
    EXPECT_EQ(fnStGetOpenFailure(small, sizeof small), length);
    EXPECT_EQ(std::string(small), text.substr(0, 5));
  }

  platform::PseudoTerminal pty;
  // A pseudo-terminal's slave side opens as a real terminal. The success clears the stored
  // failure, so its length becomes 0.
  ASSERT_TRUE(platform::openPseudoTerminal(pty));
  ::setenv("COM2", pty.slavePath.c_str(), 1);
  ASSERT_EQ(fnStopenport(2, 115200), 1);
  EXPECT_EQ(fnStGetOpenFailure(nullptr, 0), 0);
  fnStcloseport();
  ::unsetenv("COM2");
}

// Asks for the length first, then fetches into a buffer with room for the terminator and trims the
// string to the returned length.
std::string openFailure() {
  std::string text(size_t(fnStGetOpenFailure(nullptr, 0)) + 1, '\0');
  text.resize(size_t(fnStGetOpenFailure(text.data(), int(text.size()))));
  return text;
}

// A device named by its path opens without any COM number, and the serial
// error reports name that path where they would name the number.
TEST(LinkraApiTest, ADeviceOpensByItsPath) {
  const std::string notSerial = testing::TempDir() + "/linkra-device-not-serial";
  FILE* file = std::fopen(notSerial.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  const struct {
    const char* device;
    std::string failure;
  } cases[] = {
      {"/dev/no-such-serial-device", "/dev/no-such-serial-device: No such file or directory"},
      {notSerial.c_str(), notSerial + ": Not a serial device"},
      {"", "(no device): there is no such port"},
      {nullptr, "(no device): there is no such port"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    EXPECT_EQ(fnStopenportdevice(c.device, 115200), 0);
    EXPECT_EQ(openFailure(), c.failure);
  }

  platform::PseudoTerminal pty;
  ASSERT_TRUE(platform::openPseudoTerminal(pty));
  std::string errors;
  fnStSetErrorReporter(&errors, [](void* context, const char* text, const char*) {
    *static_cast<std::string*>(context) += text;
  });
  // Baud 0 still opens the port (result 1), but a warning goes to the reporter and no open failure
  // is stored.
  ASSERT_EQ(fnStopenportdevice(pty.slavePath.c_str(), 0), 1);
  EXPECT_EQ(openFailure(), "");
  EXPECT_EQ(errors, "WARNING:  BuildCommDCB() Failed with the following error: \n"
                    "bad mode text \"baud=0 parity=N data=8 stop=1\"\nPort: " + pty.slavePath + "\n");
  fnStcloseport();
  // The reporter holds the address of the local errors string, so it is removed before that string
  // goes out of scope.
  fnStSetErrorReporter(nullptr, nullptr);
}

TEST(LinkraApiTest, ReportsGoThroughTheHostWindowAndTheErrorReporter) {
  platform::PseudoTerminal pty;
  ASSERT_TRUE(platform::openPseudoTerminal(pty));
  ::setenv("COM1", pty.slavePath.c_str(), 1);

  struct Seen {
    std::string errors, echo;
  } seen;
  fnStSetErrorReporter(&seen, [](void* context, const char* text, const char* caption) {
    // Each report is recorded as caption, then "|", then text.
    static_cast<Seen*>(context)->errors += std::string(caption) + "|" + text;
  });
  // An impossible speed is reported, but the port opens.
  ASSERT_EQ(fnStopenport(1, 0), 1);
  EXPECT_EQ(seen.errors,
            "Application Error|WARNING:  BuildCommDCB() Failed with the following error: \n"
            "bad mode text \"baud=0 parity=N data=8 stop=1\"\nPort: 1\n");

  // The far end answers the echo by hand.
  const LinkHostWindow window{&seen, [](void* context, uint32_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
                                EXPECT_EQ(message, 0x401u);
                                EXPECT_EQ(wParam, uintptr_t(LINKRA_REPORT_ECHO_RESULT));
                                static_cast<Seen*>(context)->echo = reinterpret_cast<const char*>(lParam);
                                return 0;
                              }};
  fnStpatchmessage(&window, 0x401);
  // The far end reads the 10-byte echo request, waiting up to 5 seconds for each read, then writes
  // a fixed 10-byte answer.
  std::thread farEnd([&] {
    uint8_t echo[10];
    size_t got = 0;
    while (got < sizeof echo) {
      auto r = pty.master.read(std::span(echo + got, sizeof echo - got), std::chrono::seconds(5));
      // On a timeout or error the thread gives up without answering.
      if (r.status != platform::SerialPort::Wait::Readable) return;
      got += r.count;
    }
    const uint8_t ack[10] = {0x7E, 0xE7, 0x01, 0x00, 0x04, 0x01, 0x00, 0x00, 0x7E, 0xE7};
    pty.master.write(ack);
  });
  fnStEchoTest();
  farEnd.join();
  // The result reached the window callback by the time the far end had finished and the thread was
  // joined.
  EXPECT_EQ(seen.echo, "Success...");

  fnStcloseport();
  // Removed because the reporter points at the local seen, which is about to go away.
  fnStSetErrorReporter(nullptr, nullptr);
  ::unsetenv("COM1");
}

}  // namespace
