/*
 * Exercises the atomic file write and read helpers against real files in temporary folders. A
 * whole-file write must replace its target only when every step succeeds, must leave no temporary
 * behind, and must land on whatever the path leads to: a link's target, a FIFO or a device. Faults
 * are injected through the writer's class-wide hook, either by the failing-writes helper or by a
 * local hook that only shortens writes. A forked child checks that the signal cleanup removes a
 * half-written temporary. The same-file check must see through "..", symbolic links and hard
 * links.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "common/file_io.h"
#include "common/temporary_files.h"
#include "common/test_support/failing_writes.h"
#include "common/test_support/test_support.h"

namespace {

using testsupport::TempDir;

TEST(FileIo, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  TempDir dir;
  const auto path = dir.file("out.bin");
  testsupport::writeText(path, "old contents");
  const std::vector<uint8_t> data{1, 2, 3, 0, 255};
  ASSERT_TRUE(common::fileio::writeFileAtomically(path, data));
  EXPECT_EQ(testsupport::readBytes(path), data);
  int files = 0;
  // Counting every folder entry, not just the target, catches a temporary left beside it. Exactly
  // one entry means the temporary was renamed over out.bin.
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(FileIo, FailedWriteNamesThePathAndKeepsNothing) {
  TempDir dir;
  // The parent folder does not exist, so the write fails before any byte lands. The error must
  // carry both the path and the system's reason text.
  const auto path = dir.file("missing-folder/out.bin");
  const auto r = common::fileio::writeFileAtomically(path, std::string("x"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(path), std::string::npos);
  EXPECT_NE(r.error.find("No such file"), std::string::npos);
}

// A write cut short by the system is carried on where it stopped, and a
// failure at any step keeps the previous file and removes the temporary.
TEST(FileIo, AWriteFailingAtAnyStepKeepsThePreviousFile) {
  std::vector<uint8_t> content(1000);
  // Varied bytes, so that a fault after some byte count falls mid-content, and a short write that
  // dropped or repeated bytes would change what is read back.
  for (size_t i = 0; i < content.size(); ++i) content[i] = uint8_t(i * 7);
  // Each fault fails one step of the save, after some number of bytes. Every case starts from a
  // fresh folder that holds only the three-byte old file.
  for (const auto& fault : testsupport::saveFaults()) {
    SCOPED_TRACE(std::string("failing ") + fault.what);
    TempDir dir;
    const auto path = dir.file("out.bin");
    testsupport::writeText(path, "old");
    // The failing hook stays installed for this loop iteration. The reason it reports must reach
    // the result unchanged.
    testsupport::FailingWrites failing(fault.step, fault.afterBytes);
    const auto r = common::fileio::writeFileAtomically(path, content);
    EXPECT_GT(failing.failures(), 0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, failing.reason());
    EXPECT_EQ(testsupport::readBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"out.bin"});
  }

  // Short writes alone are no failure: each 10-byte cut is followed by
  // another write until the whole content is in.
  class ShortWrites : public common::fileio::AtomicFileWriter::FaultHook {
   public:
    // Trims every write request to at most 10 bytes and reports no error, so the 1000-byte content
    // takes at least 100 writes. Returning 0 from each hook lets that step go ahead.
    int beforeWrite(uint64_t, size_t& size) override {
      size = std::min<size_t>(size, 10);
      return 0;
    }
    int beforeFlush() override { return 0; }
    int beforeRename() override { return 0; }
  } shortWrites;
  TempDir dir;
  // The hook is set through a static member, so it is cleared right after this call; left set, it
  // would shorten the writes of every later test.
  common::fileio::AtomicFileWriter::setFaultHook(&shortWrites);
  const auto r = common::fileio::writeFileAtomically(dir.file("out.bin"), content);
  common::fileio::AtomicFileWriter::setFaultHook(nullptr);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(testsupport::readBytes(dir.file("out.bin")), content);
}

TEST(FileIo, DiscardedWriterKeepsThePreviousFile) {
  TempDir dir;
  const auto path = dir.file("keep.bin");
  testsupport::writeText(path, "previous");
  {
    // The writer is destroyed after writing but is never finished, so the previous contents must
    // still be there.
    common::fileio::AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write(std::vector<uint8_t>{9, 9, 9}));
  }
  EXPECT_EQ(testsupport::readBytes(path), (std::vector<uint8_t>{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
}

TEST(FileIo, ReadHonoursTheLimitAndReportsMissingFiles) {
  TempDir dir;
  const auto path = dir.file("in.bin");
  testsupport::writeText(path, "abcdef");
  std::vector<uint8_t> got;
  // A limit of 4 reads only four of the six bytes and still counts as success.
  ASSERT_TRUE(common::fileio::readFile(path, got, 4));
  EXPECT_EQ(got.size(), 4u);
  const auto r = common::fileio::readFile(dir.file("none"), got);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("none"), std::string::npos);
  // A folder is no readable file, so reading one must fail as well.
  EXPECT_FALSE(common::fileio::readFile(dir.path(), got).ok);
}

// How a write lands on each kind of target. Device nodes are made in the
// test's folder when running as root; otherwise the system's own /dev/null
// and /dev/full stand in (an ordinary user cannot replace those anyway).
struct TargetCase {
  const char* kind;
  // Makes the target in `dir` and returns the path to write to.
  std::function<std::string(const TempDir& dir)> make;
  // Checks the outcome of writing "new contents" there.
  std::function<void(const TempDir& dir, const std::string& path, const common::Result& written)> check;
};

// lstat rather than stat, so that a symbolic link reports its own type. The link cases rely on
// this to see that the link itself survives.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

std::string deviceNode(const TempDir& dir, const char* name, dev_t device, const char* fallback) {
  // Only root may make device nodes. Each call pairs its device numbers with the system node that
  // stands in when not running as root, so the check sees a character device either way.
  if (::geteuid() != 0) return fallback;
  const std::string path = dir.file(name);
  EXPECT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, device), 0) << std::strerror(errno);
  return path;
}

std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Files in the folder other than the ones named.
std::vector<std::string> strayFiles(const TempDir& dir, const std::vector<std::string>& expected) {
  std::vector<std::string> stray;
  // Compares names only, so a leftover temporary shows up whatever its type. An empty result means
  // the folder holds just the expected entries.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) stray.push_back(name);
  }
  return stray;
}

TEST(FileIo, WritesLandOnWhatThePathLeadsTo) {
  const std::vector<TargetCase> cases = {
      {"regular file keeps its permission bits",
       [](const TempDir& dir) {
         testsupport::writeText(dir.file("f.bin"), "old");
         ::chmod(dir.file("f.bin").c_str(), 0600);
         return dir.file("f.bin");
       },
       [](const TempDir& dir, const std::string& path, const common::Result& written) {
         ASSERT_TRUE(written) << written.error;
         EXPECT_EQ(text(testsupport::readBytes(path)), "new contents");
         // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid
         // and sticky bits. The new file must carry the 0600 set above.
         EXPECT_EQ(modeOf(path) & 07777, 0600u);
         EXPECT_EQ(strayFiles(dir, {"f.bin"}), std::vector<std::string>{});
       }},
      {"symbolic link replaces the file it points to",
       [](const TempDir& dir) {
         std::filesystem::create_directory(dir.file("real"));
         testsupport::writeText(dir.file("real/f.h"), "old");
         ::chmod(dir.file("real/f.h").c_str(), 0640);
         // The link target is relative and resolves against the link's folder. The write must
         // reach real/f.h, keep its 0640 mode, and leave link.h a link.
         std::filesystem::create_symlink("real/f.h", dir.file("link.h"));
         return dir.file("link.h");
       },
       [](const TempDir& dir, const std::string& path, const common::Result& written) {
         ASSERT_TRUE(written) << written.error;
         EXPECT_TRUE(S_ISLNK(modeOf(path)));
         EXPECT_EQ(text(testsupport::readBytes(dir.file("real/f.h"))), "new contents");
         EXPECT_EQ(modeOf(dir.file("real/f.h")) & 07777, 0640u);
         EXPECT_EQ(strayFiles(dir, {"real", "link.h"}), std::vector<std::string>{});
       }},
      {"link to a file that does not exist yet creates that file",
       [](const TempDir& dir) {
         // A dangling link with an absolute target. Writing through it creates later.bin and does
         // not replace the link with a file.
         std::filesystem::create_symlink(dir.file("later.bin"), dir.file("link.bin"));
         return dir.file("link.bin");
       },
       [](const TempDir& dir, const std::string& path, const common::Result& written) {
         ASSERT_TRUE(written) << written.error;
         EXPECT_TRUE(S_ISLNK(modeOf(path)));
         EXPECT_EQ(text(testsupport::readBytes(dir.file("later.bin"))), "new contents");
       }},
      {"FIFO is written into and stays a FIFO",
       [](const TempDir& dir) {
         // The write must go into the pipe itself, which the loop below reads, and must not
         // replace the node with a regular file.
         EXPECT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
         return dir.file("fifo");
       },
       [](const TempDir&, const std::string& path, const common::Result& written) {
         ASSERT_TRUE(written) << written.error;
         EXPECT_TRUE(S_ISFIFO(modeOf(path)));
       }},
      {"device is written into and stays a device",
       [](const TempDir& dir) { return deviceNode(dir, "null", makedev(1, 3), "/dev/null"); },
       [](const TempDir&, const std::string& path, const common::Result& written) {
         ASSERT_TRUE(written) << written.error;
         EXPECT_TRUE(S_ISCHR(modeOf(path)));
       }},
      {"a full device reports the system's reason",
       [](const TempDir& dir) { return deviceNode(dir, "full", makedev(1, 7), "/dev/full"); },
       [](const TempDir&, const std::string& path, const common::Result& written) {
         // Every write to /dev/full fails with ENOSPC. The result must classify this as NoSpace
         // and word the error as the path, a colon and the system's message.
         EXPECT_FALSE(written);
         EXPECT_EQ(written.kind, common::ErrorKind::NoSpace);
         EXPECT_EQ(written.error, path + ": No space left on device");
         EXPECT_TRUE(S_ISCHR(modeOf(path)));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TempDir dir;
    const std::string path = c.make(dir);
    // A FIFO needs a reader before a writer can open it.
    const int reader = S_ISFIFO(modeOf(path)) ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    const auto written = common::fileio::writeFileAtomically(path, std::string("new contents"));
    // The non-blocking open is attempted only for a FIFO. The read must return the 12 bytes of
    // "new contents", and the zeroed buffer makes them a terminated string for the comparison.
    if (reader >= 0) {
      char got[64] = {};
      EXPECT_EQ(::read(reader, got, sizeof got), 12);
      EXPECT_STREQ(got, "new contents");
      ::close(reader);
    }
    c.check(dir, path, written);
  }
}

TEST(FileIo, SameFileIsFoundWhateverItsSpelling) {
  TempDir dir;
  testsupport::writeText(dir.file("db.bin"), "x");
  testsupport::writeText(dir.file("other.bin"), "x");
  std::filesystem::create_directory(dir.file("sub"));
  std::filesystem::create_symlink("db.bin", dir.file("link.bin"));
  std::filesystem::create_hard_link(dir.file("db.bin"), dir.file("hard.bin"));
  struct Case {
    std::string output;
    bool same;
  };
  const Case cases[] = {
      {dir.file("db.bin"), true},   {dir.file("sub/../db.bin"), true}, {dir.file("link.bin"), true},
      {dir.file("hard.bin"), true}, {dir.file("other.bin"), false},    {dir.file("new.bin"), false},
  };
  for (const auto& c : cases) {
    // Each spelling is checked against db.bin. The "..", symbolic-link and hard-link spellings
    // name the same file, so each must be refused as SameFile with the output path exactly as
    // given. Another file, or one that does not exist yet, counts as distinct.
    const auto r = common::fileio::distinctFiles(dir.file("db.bin"), c.output);
    EXPECT_EQ(!r.ok, c.same) << c.output;
    if (c.same) {
      EXPECT_EQ(r.kind, common::ErrorKind::SameFile);
      EXPECT_EQ(r.path, c.output);
    }
  }
  // An input that does not exist is the same file as nothing, so this pair counts as distinct.
  EXPECT_TRUE(common::fileio::distinctFiles(dir.file("absent.bin"), dir.file("db.bin")));
}

// A child process writes, tells the test it is in the middle of writing,
// and waits; the test ends it with a signal.
TEST(FileIo, InterruptedWriterLeavesNoTemporary) {
  // Each signal gets its own folder and its own child.
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    const std::string target = dir.file("out.bin");
    testsupport::writeText(target, "previous");
    // The pipe lets the child report that it is mid-write, so the signal is sent only once a
    // temporary exists. The byte 'w' means that both open and write succeeded.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The cleanup handlers are installed before the writer opens its temporary. The child then
      // pauses for good without finishing, so only the signal can end it.
      common::fileio::removeTemporariesOnSignal();
      common::fileio::AtomicFileWriter writer(target);
      const bool writing = writer.open() && writer.write(std::vector<uint8_t>(1000, 7));
      const char state = writing ? 'w' : 'x';
      // If the report cannot be sent, the child leaves with its own code. _exit skips the atexit
      // handlers and the test state copied from the parent.
      if (::write(ready[1], &state, 1) != 1) ::_exit(3);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(state, 'w');
    // The single stray entry beside out.bin is the writer's temporary.
    EXPECT_EQ(strayFiles(dir, {"out.bin"}).size(), 1u) << "the temporary exists while writing";
    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The handler must remove the temporary and still let the process end by that same signal, so
    // that the parent sees the true cause.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "ends by the signal it got";
    EXPECT_EQ(strayFiles(dir, {"out.bin"}), std::vector<std::string>{});
    EXPECT_EQ(text(testsupport::readBytes(target)), "previous");
  }
}

}  // namespace
