// Failing saves in a child process: loaded with LD_PRELOAD into a program a
// test runs, it makes the saves that program does under one folder fail at
// one chosen step, as FailingWrites does inside the test's own process. The
// test builds the environment with failingWritesEnvironment(); the programs
// themselves know nothing of it.
//
//   FAILING_WRITES_FOLDER  only files under this folder fail
//   FAILING_WRITES_STEP    "write", "flush" or "rename"
//   FAILING_WRITES_AFTER   write: bytes of each file written before writes
//                          fail (the write crossing that mark is cut short)
//   FAILING_WRITES_ERRNO   the error the failing step reports
//
// It wraps the calls the atomic writer makes for those steps: write(2),
// fsync(2) and fdatasync(2), rename(2), renameat(2) and renameat2(2). Reads
// and files elsewhere (standard output, pipes, other folders) pass through.
// Kept free of sanitizer instrumentation and of the C++ runtime so it can be
// preloaded into any build of the suite's programs.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum Step { kNone, kWrite, kFlush, kRename };

static enum Step step = kNone;
static unsigned long long afterBytes = 0;
static int failWith = EIO;
static char folder[PATH_MAX];
static size_t folderLength = 0;

__attribute__((constructor)) static void readSettings(void) {
  const char* name = getenv("FAILING_WRITES_STEP");
  const char* where = getenv("FAILING_WRITES_FOLDER");
  if (!name || !where || !realpath(where, folder)) return;
  folderLength = strlen(folder);
  if (strcmp(name, "write") == 0) step = kWrite;
  if (strcmp(name, "flush") == 0) step = kFlush;
  if (strcmp(name, "rename") == 0) step = kRename;
  const char* after = getenv("FAILING_WRITES_AFTER");
  if (after) afterBytes = strtoull(after, NULL, 10);
  const char* error = getenv("FAILING_WRITES_ERRNO");
  if (error && atoi(error) > 0) failWith = atoi(error);
}

// The next definition of `name` after this library: the system's own call.
static void* nextSymbol(const char* name) { return dlsym(RTLD_NEXT, name); }

// Whether a canonical path lies under the chosen folder.
static int underFolder(const char* path) {
  return folderLength > 0 && strncmp(path, folder, folderLength) == 0 && path[folderLength] == '/';
}

// The path a descriptor was opened with, from /proc; 0 when it has none.
static int descriptorPath(int fd, char* path, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, size - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  return 1;
}

static int descriptorUnderFolder(int fd) {
  char path[PATH_MAX];
  return descriptorPath(fd, path, sizeof path) && underFolder(path);
}

// The file being renamed exists, so its canonical path can be asked for;
// a relative name is taken from `dirfd` as renameat does.
static int renamedUnderFolder(int dirfd, const char* oldPath) {
  char joined[PATH_MAX];
  char canonical[PATH_MAX];
  if (oldPath[0] != '/' && dirfd != AT_FDCWD) {
    char base[PATH_MAX];
    if (!descriptorPath(dirfd, base, sizeof base)) return 0;
    if (snprintf(joined, sizeof joined, "%s/%s", base, oldPath) >= (int)sizeof joined) return 0;
    oldPath = joined;
  }
  return realpath(oldPath, canonical) != NULL && underFolder(canonical);
}

static int fail(void) {
  errno = failWith;
  return -1;
}

ssize_t write(int fd, const void* data, size_t size) {
  ssize_t (*next)(int, const void*, size_t) = (ssize_t(*)(int, const void*, size_t))nextSymbol("write");
  if (step == kWrite && descriptorUnderFolder(fd)) {
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    if (offset >= 0) {
      if ((unsigned long long)offset >= afterBytes) return fail();
      if (size > afterBytes - (unsigned long long)offset) size = (size_t)(afterBytes - (unsigned long long)offset);
    }
  }
  return next(fd, data, size);
}

int fsync(int fd) {
  int (*next)(int) = (int (*)(int))nextSymbol("fsync");
  if (step == kFlush && descriptorUnderFolder(fd)) return fail();
  return next(fd);
}

int fdatasync(int fd) {
  int (*next)(int) = (int (*)(int))nextSymbol("fdatasync");
  if (step == kFlush && descriptorUnderFolder(fd)) return fail();
  return next(fd);
}

int rename(const char* oldPath, const char* newPath) {
  int (*next)(const char*, const char*) = (int (*)(const char*, const char*))nextSymbol("rename");
  if (step == kRename && renamedUnderFolder(AT_FDCWD, oldPath)) return fail();
  return next(oldPath, newPath);
}

int renameat(int oldDir, const char* oldPath, int newDir, const char* newPath) {
  int (*next)(int, const char*, int, const char*) = (int (*)(int, const char*, int, const char*))nextSymbol("renameat");
  if (step == kRename && renamedUnderFolder(oldDir, oldPath)) return fail();
  return next(oldDir, oldPath, newDir, newPath);
}

int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath, unsigned int flags) {
  int (*next)(int, const char*, int, const char*, unsigned int) =
      (int (*)(int, const char*, int, const char*, unsigned int))nextSymbol("renameat2");
  if (step == kRename && renamedUnderFolder(oldDir, oldPath)) return fail();
  return next(oldDir, oldPath, newDir, newPath, flags);
}
