// The simulated receiver (rxsim, from the same bin folder as the running
// test or benchmark) as a child process.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "common/test_support/test_support.h"

namespace testsupport {

// `rxsim MODE ARGS...`. Its first output line is the path of the terminal
// the PC side opens; the constructor waits for it. Output goes to a pipe, or
// to `outputFile` when one is given. Ended with SIGTERM when destroyed.
class RxsimProcess {
 public:
  RxsimProcess(const std::string& mode, const std::vector<std::string>& args, const std::string& outputFile = "");

  // The terminal path, "" when rxsim did not start or printed none in time.
  const std::string& path() const { return path_; }
  // The next line rxsim prints after the path, "" when none comes in time.
  std::string nextLine(std::chrono::milliseconds timeout) { return process_.readLine(timeout); }
  int wait(std::chrono::milliseconds timeout) { return process_.wait(timeout); }
  void signal(int sig) { process_.signal(sig); }

 private:
  ChildProcess process_;
  std::string path_;
};

// The folder of the running program, where the suite's programs are built.
std::string binDir();

}  // namespace testsupport
