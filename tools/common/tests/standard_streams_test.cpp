// "-" as standard input and output, and the refusal to replace a file.
#include "tools/common/standard_streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/test_support/test_support.h"
#include "tools/common/cli_registry.h"

namespace {

// Standard input replaced by a pipe holding `text` while the object lives.
class StandardInputFrom {
 public:
  // The original standard input is duplicated into saved_ before it is replaced, so the destructor
  // can restore it. The whole text is written and the write end closed before dup2, so a reader
  // gets the text and then end of file instead of waiting for more.
  explicit StandardInputFrom(const std::string& text) : saved_(::dup(STDIN_FILENO)) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    EXPECT_EQ(::write(fds[1], text.data(), text.size()), ssize_t(text.size()));
    ::close(fds[1]);
    ::dup2(fds[0], STDIN_FILENO);
    ::close(fds[0]);
  }
  // Puts the saved descriptor back on STDIN_FILENO and closes the copy, so each loop round in a
  // test starts again from the process's own standard input.
  ~StandardInputFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

// Turns read bytes into a string so EXPECT_EQ can compare them with literal text and print both on
// failure.
std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(StandardStreams, DashMeansStandardInputAndOutput) {
  testsupport::TempDir dir;
  testsupport::writeText(dir.file("in.txt"), "from a file");
  struct ReadCase {
    std::string path;
    std::string expected;
  };
  // Both cases run with standard input holding other text, so the file case shows that a real path
  // is read from the file and standard input is left alone.
  for (const auto& c : {ReadCase{"-", "from standard input"}, ReadCase{dir.file("in.txt"), "from a file"}}) {
    StandardInputFrom input("from standard input");
    std::vector<uint8_t> got;
    ASSERT_TRUE(clitool::readInput(c.path, got)) << c.path;
    EXPECT_EQ(text(got), c.expected) << c.path;
  }

  // Only the "-" write may reach the captured output; the file write must add nothing, so the
  // capture equals "to standard output" exactly.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(clitool::writeOutput("-", "to standard output"));
  EXPECT_TRUE(clitool::writeOutput(dir.file("out.txt"), "to a file"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "to standard output");
  EXPECT_EQ(text(testsupport::readBytes(dir.file("out.txt"))), "to a file");
}

TEST(StandardStreams, AnExistingFileIsReplacedOnlyWhenForced) {
  testsupport::TempDir dir;
  testsupport::writeText(dir.file("there"), "x");
  struct Case {
    std::string path;
    bool force;
    bool allowed;
  };
  // An existing file is refused without force and allowed with it; a name that is not there is
  // allowed; "/dev/null" exists, so it is refused like any other existing path.
  const Case cases[] = {
      {dir.file("there"), false, false},
      {dir.file("there"), true, true},
      {dir.file("new"), false, true},
      {"/dev/null", false, false},
  };
  for (const auto& c : cases) {
    // The exit code is reset each round so that a refusal in one case cannot show up as the exit
    // code of the next; after the call it must be 1 exactly when refused.
    clitool::setExitCode(0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(clitool::mayReplace(c.path, c.force), c.allowed) << c.path;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(clitool::exitCode(), c.allowed ? 0 : 1) << c.path;
    // The message naming the path must be on standard error for a refusal and absent when the file
    // may be replaced.
    EXPECT_EQ(err.find(c.path + ": File exists (--force replaces it)") != std::string::npos, !c.allowed) << err;
  }
}

}  // namespace
