/*
 * Keeps one Value in a file with a fallback copy beside it. Reading loads the bytes through
 * bytesOf and hands them to decode, first for the main file and then, if that one is damaged, for
 * the previous copy. Writing encodes the whole value before it touches the disk, and replaceWith
 * then checks whether the current file may become the fallback. Nothing read is cached, so each
 * call sees the disk as it is; the FileSystem serves only replacements, while reads and removals
 * go straight to the system.
 */
#include "platform/storage/record_file.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "platform/files/replace_file.h"
#include "platform/storage/record_codec.h"

namespace pelverine::storage {
namespace {

// A read-only POSIX descriptor closed on every path out.
class ReadDescriptor {
 public:
  explicit ReadDescriptor(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  // A copy would close the same descriptor a second time, by when the number may belong to another
  // file.
  ReadDescriptor(const ReadDescriptor&) = delete;
  ReadDescriptor& operator=(const ReadDescriptor&) = delete;
  ~ReadDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

// Only the address of `fs` is kept, so it must outlive this object.
RecordFile::RecordFile(const std::filesystem::path& directory, const std::string& name,
                       files::FileSystem& fs)
    : path_(directory / name), previous_(directory / (name + kPreviousSuffix)), fs_(&fs) {}

std::optional<std::vector<std::uint8_t>> RecordFile::bytesOf(const std::filesystem::path& path) {
  ReadDescriptor fd(path);
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<std::uint64_t>(info.st_size) > kMaxRecordBytes) {
    return std::nullopt;
  }
  // Read until the end, whatever stat said (the file may have grown), but
  // never more than one byte past the limit.
  constexpr std::size_t kChunk = std::size_t{64} * 1024;
  std::vector<std::uint8_t> bytes;
  std::size_t done = 0;
  for (;;) {
    if (bytes.size() == done) {
      // The extra byte lets the end be seen without growing the buffer: for a 100000-byte file the
      // buffer is 100001, the first read can fill 100000 and the next returns 0.
      const std::size_t wanted =
          std::max(done + kChunk, static_cast<std::size_t>(info.st_size) + 1);
      bytes.resize(std::min(wanted, kMaxRecordBytes + 1));
    }
    // Still full after the step above means the buffer has reached one byte past the limit, which
    // the check after the loop refuses.
    if (done == bytes.size()) break;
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

std::optional<std::vector<std::uint8_t>> RecordFile::rawBytes() const { return bytesOf(path_); }

std::optional<Value> RecordFile::decode(const std::filesystem::path& path,
                                        const std::vector<std::uint8_t>& bytes) {
  std::string reason;
  auto value = decodeRecord(bytes, &reason);
  if (!value) spdlog::warn("record {}: damaged ({})", path.string(), reason);
  return value;
}

std::optional<Value> RecordFile::read() const {
  std::error_code ec;
  // An absent or empty main file is a final answer. Trying the previous copy for it would bring
  // back a record that remove or createEmpty has taken away.
  if (!std::filesystem::exists(path_, ec)) {
    spdlog::debug("record {}: absent", path_.string());
    return std::nullopt;
  }
  const auto bytes = rawBytes();
  if (bytes && bytes->empty()) {
    spdlog::debug("record {}: empty", path_.string());
    return std::nullopt;
  }
  if (!bytes) {
    spdlog::warn("record {}: unreadable or larger than {} bytes", path_.string(), kMaxRecordBytes);
  } else if (auto value = decode(path_, *bytes)) {
    return value;
  }
  // Damaged: the record this file replaced is the last good one.
  const auto previous = bytesOf(previous_);
  if (!previous || previous->empty()) return std::nullopt;
  auto value = decode(previous_, *previous);
  if (value) spdlog::warn("record {}: read from its previous copy", path_.string());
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
  // Only a good record becomes the fallback: a damaged file must not push
  // out the good copy kept before it.
  const auto current = rawBytes();
  const bool keep = current && !current->empty() && decodeRecord(*current).has_value();
  return files::replaceFile(path_, bytes, *fs_, keep ? &previous_ : nullptr);
}

bool RecordFile::exists() const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path_, ec);
}

bool RecordFile::remove() const {
  std::error_code ec;
  // The main file goes first: if the process stops between the two steps, read finds it absent and
  // ignores the copy left behind.
  std::filesystem::remove(path_, ec);
  std::filesystem::remove(previous_, ec);
  return !std::filesystem::exists(path_, ec);
}

}  // namespace pelverine::storage
