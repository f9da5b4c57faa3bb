// The child-process helpers the tests drive programs with.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>

#include "common/test_support/test_support.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;

// Runs a script through /bin/sh, so that one argument vector can use echo, printf, traps and exit
// codes.
std::vector<std::string> Shell(const std::string& script) { return {"/bin/sh", "-c", script}; }

TEST(RunCommand, SeparatesTheStreamsAndKeepsTheExitCode) {
  const auto run = testsupport::runCommand("printf 'out\\n'; printf 'err\\n' >&2; exit 4");
  EXPECT_EQ(run.out, "out\n");
  EXPECT_EQ(run.err, "err\n");
  EXPECT_EQ(run.exitCode, 4);
  // The shell kills itself with SIGKILL. There is no exit status, so runCommand reports -1.
  EXPECT_EQ(testsupport::runCommand("kill -9 $$").exitCode, -1) << "killed is no exit code";
}

TEST(ChildProcess, ReadsLinesFromAPipeOrAFileAndReportsTheExitCode) {
  testsupport::TempDir dir;
  // An empty output file name makes the child write to a pipe. Otherwise the child writes to that
  // file, and the lines are read from it.
  for (const std::string& outputFile : {std::string(), dir.file("out.txt")}) {
    SCOPED_TRACE(outputFile.empty() ? "pipe" : "file");
    ChildProcess child(Shell("echo first; printf 'second\\nno end'; exit 3"), {}, outputFile);
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.readLine(5s), "first");
    EXPECT_EQ(child.readLine(5s), "second");
    // The last text has no newline, so readLine returns an empty string for it. The file still
    // holds all of it.
    EXPECT_EQ(child.readLine(5s), "") << "an unfinished line is no line";
    EXPECT_EQ(child.wait(5s), 3);
    if (!outputFile.empty()) {
      const auto bytes = testsupport::readBytes(outputFile);
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first\nsecond\nno end");
    }
  }
}

TEST(ChildProcess, GetsThisEnvironmentWithTheExtraVariablesInPlaceOfSameNamedOnes) {
  ::setenv("SUITE_CHILD_KEPT", "kept", 1);
  ::setenv("SUITE_CHILD_VALUE", "inherited", 1);
  ChildProcess child({"/usr/bin/env"}, {"SUITE_CHILD_VALUE=replaced", "SUITE_CHILD_EXTRA=added"});
  std::vector<std::string> seen;
  // An empty line ends the loop, either at the end of the output or after a 5 s timeout. Only
  // variables with the test's prefix are kept, and they are sorted because env's order is not
  // fixed.
  for (std::string line; !(line = child.readLine(5s)).empty();)
    if (line.rfind("SUITE_CHILD_", 0) == 0) seen.push_back(line);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"SUITE_CHILD_EXTRA=added", "SUITE_CHILD_KEPT=kept",
                                            "SUITE_CHILD_VALUE=replaced"}));
  EXPECT_EQ(child.wait(5s), 0);
  ::unsetenv("SUITE_CHILD_KEPT");
  ::unsetenv("SUITE_CHILD_VALUE");
}

TEST(ChildProcess, TimesOutOnAQuietChildAndSignalsIt) {
  ChildProcess child(Shell("trap 'exit 7' USR1; echo ready; while :; do sleep 0.05; done"));
  ASSERT_EQ(child.readLine(5s), "ready");
  // The loop prints nothing after "ready". A 50 ms read therefore times out with an empty line,
  // and a 50 ms wait times out with -1 while the child keeps running. The trap then turns SIGUSR1
  // into exit code 7.
  EXPECT_EQ(child.readLine(50ms), "");
  EXPECT_EQ(child.wait(50ms), -1);
  child.signal(SIGUSR1);
  EXPECT_EQ(child.wait(5s), 7);
}

TEST(ChildProcess, AMissingProgramDoesNotStart) {
  // A program that cannot start shows in started(). Reading and waiting on it give the same empty
  // line and -1 as a timeout.
  ChildProcess child({"/nonexistent/program"});
  EXPECT_FALSE(child.started());
  EXPECT_EQ(child.readLine(50ms), "");
  EXPECT_EQ(child.wait(50ms), -1);
}

}  // namespace
