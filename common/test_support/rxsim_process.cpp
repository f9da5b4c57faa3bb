/*
 * Starts rxsim from the test's own bin folder with a mode and arguments, then reads the terminal
 * path it prints first.
 */
#include "common/test_support/rxsim_process.h"

#include <filesystem>

namespace testsupport {

namespace {

std::vector<std::string> Argv(const std::string& mode, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {binDir() + "/rxsim", mode};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

}  // namespace

// The folder of the running executable, read from the /proc/self/exe link.
std::string binDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

RxsimProcess::RxsimProcess(const std::string& mode, const std::vector<std::string>& args, const std::string& outputFile)
    : process_(Argv(mode, args), {}, outputFile) {
  using namespace std::chrono_literals;
  // Waits up to 10 seconds; path_ stays empty when the spawn failed.
  if (process_.started()) path_ = process_.readLine(10s);
}

}  // namespace testsupport
