/*
 * Runs a read, change and replace cycle under an exclusive flock. The lock is taken before the
 * first read and held until the function returns, after the replacement, so each caller starts
 * from the text the one before it left. Processes that do not take the same lock are not held
 * back.
 */
#include "platform/files/locked_update.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <system_error>
#include <variant>

#include "platform/files/read_file.h"
#include "platform/files/replace_file.h"

namespace pelverine::files {
namespace {

// The lock's descriptor, released and closed on every way out.
class FileLock {
 public:
  // Waits in flock until any other holder lets go. A failed open or a failed lock both end with
  // fd_ at -1, which held() reports.
  explicit FileLock(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

bool lockedUpdate(const std::filesystem::path& path, std::uintmax_t maxBytes,
                  const std::function<std::optional<std::string>(const std::string&)>& change) {
  std::filesystem::path lockPath = path;
  // For "scores.txt" this locks "scores.txt.lock". The file itself would not do: replacing it
  // renames a new file over the path, and a lock would stay with the old one.
  lockPath += kLockSuffix;
  const FileLock lock(lockPath);
  if (!lock.held()) {
    spdlog::warn("{}: cannot take the lock: {}", lockPath.string(), std::strerror(errno));
    return false;
  }
  std::string current;
  std::error_code missing;
  if (std::filesystem::exists(path, missing)) {
    auto read = readWholeFile(path, maxBytes);
    if (auto* error = std::get_if<ReadError>(&read)) {
      spdlog::warn("{}: {}", path.string(), error->reason);
      return false;
    }
    current = std::get<std::string>(std::move(read));
  }
  const std::optional<std::string> next = change(current);
  // No value means no write at all, whereas an empty string is new text and leaves an empty file.
  if (!next) return true;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(next->data());
  return replaceFile(path, std::span(bytes, next->size()));
}

}  // namespace pelverine::files
