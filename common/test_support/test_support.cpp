/*
 * Helpers shared by the tests: a temporary folder removed with its contents, whole-file reads and
 * writes, shell commands with output and errors kept apart, and ChildProcess for programs started
 * directly. A ChildProcess spawns its program with the parent's environment plus overrides. It
 * reads the program's standard output from a pipe or from the file the program writes, and keeps
 * partial lines in pending_ between readLine calls. wait and readLine collect the child's status
 * through reap, which sets pid_ to -1. Destroying a still-running child sends SIGTERM, then
 * SIGKILL after five seconds.
 */
#include "common/test_support/test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

#ifndef SUITE_SHARED_DATA_DIR
// With no data folder built in, sharedDataFile looks paths up relative to the working directory.
#define SUITE_SHARED_DATA_DIR ""
#endif

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp replaces the six X's in place, so pattern then names the folder it created.
  std::string pattern = (fs::temp_directory_path() / "suite-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // The stream state is checked after the write, so a failed open and a failed write both throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void writeText(const std::string& path, const std::string& text) {
  writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string sharedDataFile(const std::string& relativePath) {
  const fs::path p = fs::path(SUITE_SHARED_DATA_DIR) / relativePath;
  std::error_code ec;
  return fs::exists(p, ec) ? p.string() : std::string();
}

CommandRun runCommand(const std::string& commandLine) {
  std::string errFile = (fs::temp_directory_path() / "suite-stderr-XXXXXX").string();
  // The file is only reserved here and closed at once; the shell reopens it by name for standard
  // error.
  const int errFd = ::mkstemp(errFile.data());
  if (errFd < 0) throw std::runtime_error("cannot create a temporary file");
  ::close(errFd);
  CommandRun run;
  // The newline before "}" ends the command, so the group closes even when the command lacks a
  // trailing ";"; 2> catches the whole group's errors.
  if (FILE* pipe = ::popen(("{ " + commandLine + "\n} 2>'" + errFile + "'").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // -1 when pclose fails or the shell did not exit normally, for example when it was killed by a
    // signal.
    run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto err = readBytes(errFile);
    run.err.assign(err.begin(), err.end());
  }
  ::unlink(errFile.c_str());
  return run;
}

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds leftUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Time already past clamps to 0, because a negative timeout would make poll wait without limit.
  return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

// NAME of "NAME=value" (the whole entry when it has no '=').
std::string variableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                           const std::string& outputFile) {
  if (argv.empty()) throw std::invalid_argument("ChildProcess needs a program");
  // The strings are copied because posix_spawn takes non-const char*; the pointers stay valid
  // while args and env live, since neither grows afterwards.
  std::vector<std::string> args = argv;
  std::vector<char*> rawArgs;
  for (std::string& a : args) rawArgs.push_back(a.data());
  rawArgs.push_back(nullptr);

  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // An inherited entry is dropped when an extra has the same name, so an extra "LD_PRELOAD=x"
    // replaces the parent's LD_PRELOAD; the extras are appended after.
    for (const std::string& extra : extraEnvironment) replaced = replaced || variableName(extra) == variableName(entry);
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<char*> rawEnv;
  for (std::string& e : env) rawEnv.push_back(e.data());
  rawEnv.push_back(nullptr);

  // The child's end of its standard output; the parent keeps `out_`.
  int childOut = -1;
  outputIsFile_ = !outputFile.empty();
  if (outputIsFile_) {
    // The file is opened twice: once for the child to write, and once read-only with its own
    // offset, so the parent reads from the start as the child writes.
    childOut = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (childOut < 0) throw std::runtime_error("cannot create " + outputFile);
    out_ = ::open(outputFile.c_str(), O_RDONLY | O_CLOEXEC);
  } else {
    int fds[2];
    // Both ends are close-on-exec; the dup2 in the spawn actions gives the child a standard output
    // without that flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    out_ = fds[0];
    childOut = fds[1];
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, childOut, STDOUT_FILENO);
  // posix_spawn does no PATH search, so argv[0] must be a path. Afterwards the parent closes its
  // copy of the child's end, so the pipe reports end of file once the child exits.
  started_ = ::posix_spawn(&pid_, rawArgs[0], &actions, nullptr, rawArgs.data(), rawEnv.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(childOut);
  if (!started_) pid_ = -1;
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // A child ended by SIGTERM does not exit normally, so wait returns -1 even after reaping; pid_
    // > 0 singles out a child still running.
    if (wait(std::chrono::seconds(5)) == -1 && pid_ > 0) {
      ::kill(pid_, SIGKILL);
      reap(true);
    }
  }
  if (out_ >= 0) ::close(out_);
}

bool ChildProcess::reap(bool block) {
  if (pid_ <= 0) return true;
  int status = 0;
  pid_t r;
  do {
    // With WNOHANG, waitpid returns 0 while the child runs; EINTR retries.
    r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return false;
  // Any other failure, such as ECHILD, stores -1 as the status.
  status_ = r == pid_ ? status : -1;
  pid_ = -1;
  return true;
}

size_t ChildProcess::readMore() {
  char chunk[4096];
  ssize_t n;
  do {
    n = ::read(out_, chunk, sizeof chunk);
  } while (n < 0 && errno == EINTR);
  // 0 at end of file or on a read error; pending_ is unchanged.
  if (n <= 0) return 0;
  pending_.append(chunk, size_t(n));
  return size_t(n);
}

std::string ChildProcess::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (const size_t eol = pending_.find('\n'); eol != std::string::npos) {
      std::string line = pending_.substr(0, eol);
      pending_.erase(0, eol + 1);
      return line;
    }
    // out_ is -1 when the read-only open of the output file failed.
    if (out_ < 0) return "";
    if (outputIsFile_) {
      // A file has no end to wait for: look again until the child has
      // ended and everything it wrote has been read.
      if (readMore() > 0) continue;
      // After the child has ended, one more read catches whatever it wrote before ending.
      if (reap(false)) {
        if (readMore() > 0) continue;
        return "";
      }
      if (Clock::now() >= deadline) return "";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    pollfd p{out_, POLLIN, 0};
    // poll also reports a hang-up as ready; readMore then returns 0 and the line is "".
    const int ready = ::poll(&p, 1, int(leftUntil(deadline).count()));
    if (ready < 0 && errno == EINTR) continue;
    // A partial line without a newline stays in pending_ for the next call.
    if (ready <= 0 || readMore() == 0) return "";
  }
}

int ChildProcess::wait(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!reap(false)) {
    if (Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // -1 when the child did not exit normally.
  return status_ != -1 && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void ChildProcess::signal(int sig) {
  // Does nothing once the child is reaped, so no signal reaches a process id the system may have
  // given out again.
  if (pid_ > 0) ::kill(pid_, sig);
}

}  // namespace testsupport
