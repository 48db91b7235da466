#include "platform/storage/record_file.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "platform/storage/record_codec.h"

namespace pelverine::storage {
namespace {

constexpr std::string_view kTemporarySuffix = ".new";
constexpr mode_t kFileMode = 0644;

// A POSIX file descriptor closed on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now so that a failing close (a delayed write error) is seen.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

RecordFile::RecordFile(std::filesystem::path directory, std::string name)
    : directory_(std::move(directory)), path_(directory_ / name) {}

std::optional<std::vector<std::uint8_t>> RecordFile::rawBytes() const {
  Descriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<std::uint64_t>(info.st_size) > kMaxRecordBytes) {
    return std::nullopt;
  }
  // Read up to one byte past the limit, whatever stat said: the file may grow.
  std::vector<std::uint8_t> bytes(kMaxRecordBytes + 1);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > kMaxRecordBytes) return std::nullopt;
  bytes.resize(done);
  bytes.shrink_to_fit();
  return bytes;
}

std::optional<Value> RecordFile::read() const {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) {
    spdlog::debug("record {}: absent", path_.string());
    return std::nullopt;
  }
  const auto bytes = rawBytes();
  if (!bytes) {
    spdlog::warn("record {}: unreadable or larger than {} bytes", path_.string(), kMaxRecordBytes);
    return std::nullopt;
  }
  if (bytes->empty()) {
    spdlog::debug("record {}: empty", path_.string());
    return std::nullopt;
  }
  std::string reason;
  auto value = decodeRecord(*bytes, &reason);
  if (!value) spdlog::warn("record {}: damaged ({}), ignored", path_.string(), reason);
  return value;
}

bool RecordFile::write(const Value& value) const {
  const auto bytes = encodeRecord(value);
  if (!bytes) {
    spdlog::warn("record {}: value nests too deeply or is too large to store", path_.string());
    return false;
  }
  return replaceWith(*bytes);
}

bool RecordFile::createEmpty() const { return replaceWith({}); }

bool RecordFile::replaceWith(const std::vector<std::uint8_t>& bytes) const {
  std::filesystem::path temporary = path_;
  temporary += kTemporarySuffix;
  const auto fail = [&](std::string_view step) {
    spdlog::warn("record {}: cannot {}: {}", path_.string(), step, std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  };
  {
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode));
    if (!fd.valid()) return fail("create the temporary file");
    if (!writeAll(fd.get(), bytes)) return fail("write the temporary file");
    if (::fsync(fd.get()) != 0) return fail("sync the temporary file");
    if (!fd.close()) return fail("close the temporary file");
  }
  if (::rename(temporary.c_str(), path_.c_str()) != 0) return fail("replace the file");
  // Sync the directory so that the rename itself survives a power cut.
  Descriptor dir(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid() || ::fsync(dir.get()) != 0) {
    // The new file is in place; only its durability is uncertain.
    spdlog::warn("record {}: cannot sync the directory: {}", path_.string(), std::strerror(errno));
  }
  return true;
}

bool RecordFile::exists() const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path_, ec);
}

bool RecordFile::remove() const {
  std::error_code ec;
  std::filesystem::remove(path_, ec);
  return !ec && !std::filesystem::exists(path_, ec);
}

}  // namespace pelverine::storage
