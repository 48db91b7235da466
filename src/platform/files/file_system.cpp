/*
 * Passes each file operation straight to its POSIX call through one shared object. Results and
 * errno reach the caller untouched, so short writes and interrupted calls are the caller's to
 * handle.
 */
#include "platform/files/file_system.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelverine::files {
namespace {

constexpr mode_t kFileMode = 0644;

class SystemFileSystem final : public FileSystem {
 public:
  int openForWriting(const char* path) override {
    // O_TRUNC empties an existing file at once; O_CLOEXEC keeps the descriptor from programs
    // started by exec.
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
  }
  ssize_t write(int fd, const std::uint8_t* bytes, std::size_t count) override {
    return ::write(fd, bytes, count);
  }
  int sync(int fd) override { return ::fsync(fd); }
  int close(int fd) override { return ::close(fd); }
  int rename(const char* from, const char* to) override { return ::rename(from, to); }
  int link(const char* existing, const char* added) override { return ::link(existing, added); }
  int unlink(const char* path) override { return ::unlink(path); }
  int openDirectory(const char* path) override {
    // Read access is enough for fsync, and directories cannot be opened for writing. O_DIRECTORY
    // refuses any other kind of file.
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
};

}  // namespace

FileSystem& systemFileSystem() {
  static SystemFileSystem instance;
  return instance;
}

}  // namespace pelverine::files
