#include "platform/files/replace_file.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace pelverine::files {
namespace {

// A descriptor of `fs`, closed on every path out unless closed on purpose.
class Descriptor {
 public:
  Descriptor(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) fs_.close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, so that a delayed write error reported by close is seen.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return fs_.close(fd) == 0;
  }

 private:
  FileSystem& fs_;
  int fd_;
};

bool writeAll(FileSystem& fs, int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = fs.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Keeps the file now at `path` as `previous`. A first write has nothing to
// keep; any other failure only costs the older fallback copy.
void keepPrevious(FileSystem& fs, const std::filesystem::path& path,
                  const std::filesystem::path& previous) {
  if (fs.unlink(previous.c_str()) != 0 && errno != ENOENT) {
    spdlog::warn("{}: cannot drop the older copy: {}", previous.string(), std::strerror(errno));
    return;
  }
  if (fs.link(path.c_str(), previous.c_str()) != 0 && errno != ENOENT) {
    spdlog::warn("{}: cannot keep the previous copy: {}", previous.string(), std::strerror(errno));
  }
}

}  // namespace

bool replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 FileSystem& fs, const std::filesystem::path* keepPreviousAs) {
  std::filesystem::path temporary = path;
  temporary += kTemporarySuffix;
  const auto fail = [&](std::string_view step) {
    spdlog::warn("{}: cannot {}: {}", path.string(), step, std::strerror(errno));
    fs.unlink(temporary.c_str());
    return false;
  };
  {
    Descriptor file(fs, fs.openForWriting(temporary.c_str()));
    if (!file.valid()) return fail("create the temporary file");
    if (!writeAll(fs, file.get(), bytes)) return fail("write the temporary file");
    if (fs.sync(file.get()) != 0) return fail("sync the temporary file");
    if (!file.close()) return fail("close the temporary file");
  }
  if (keepPreviousAs) keepPrevious(fs, path, *keepPreviousAs);
  if (fs.rename(temporary.c_str(), path.c_str()) != 0) return fail("replace the file");
  // The new file is in place from here on; only whether it lasts a power
  // cut is still open.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  Descriptor directory(fs, fs.openDirectory(folder.c_str()));
  if (!directory.valid() || fs.sync(directory.get()) != 0) {
    spdlog::warn("{}: cannot sync its folder: {}", path.string(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace pelverine::files
