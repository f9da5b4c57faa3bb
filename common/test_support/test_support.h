// Helpers shared by the suite's tests: temporary folders, file helpers and
// child processes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void writeText(const std::string& path, const std::string& text);

// Path of a file in the shared real-world data folder, or "" when that
// folder is not beside the checkout (tests then skip with a message).
std::string sharedDataFile(const std::string& relativePath);

// What a command line printed and how it ended.
struct CommandRun {
  int exitCode = -1;  // -1 when it could not run or did not exit normally
  std::string out;
  std::string err;
};

// Runs `commandLine` through the shell and waits for it, collecting the
// standard output and standard error of the whole line.
CommandRun runCommand(const std::string& commandLine);

// A program run as a child process; on destruction it is asked to end
// (SIGTERM), killed when it does not end soon after, and reaped.
class ChildProcess {
 public:
  // Starts argv[0] (a path) with `argv`, this process's environment plus
  // `extraEnvironment` ("NAME=value", replacing a variable of that name),
  // and its standard output on a pipe, or in `outputFile` when one is given.
  explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {},
                        const std::string& outputFile = "");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether the program was started.
  bool started() const { return started_; }
  // The next whole line of its output, "" when none comes in time or the output ends first.
  std::string readLine(std::chrono::milliseconds timeout);
  // Its exit code once it ends, -1 when it does not end in time or ends by a signal.
  int wait(std::chrono::milliseconds timeout);
  // Sends `sig` to it while it has not been reaped.
  void signal(int sig);

 private:
  bool reap(bool block);
  size_t readMore();

  pid_t pid_ = -1;
  bool started_ = false;
  int status_ = -1;  // waitpid status once reaped
  int out_ = -1;     // read end of the pipe, or the output file
  bool outputIsFile_ = false;
  std::string pending_;
};

}  // namespace testsupport
