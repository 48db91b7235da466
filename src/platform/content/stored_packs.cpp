#include "platform/content/stored_packs.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

namespace pelverine::content {
namespace {

constexpr const char* kTemporarySuffix = ".part";
constexpr mode_t kFileMode = 0644;

// Writes every byte, going on after short writes and interruptions.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

std::string StoredPacks::fileName(int level) { return "Game" + std::to_string(level) + ".pvpack"; }

std::filesystem::path StoredPacks::pathOf(int level) const { return directory_ / fileName(level); }

bool StoredPacks::exists(int level) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(pathOf(level), ec);
}

std::optional<std::vector<std::uint8_t>> StoredPacks::read(int level,
                                                           std::uint64_t maxBytes) const {
  const std::filesystem::path path = pathOf(level);
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return bytes;
}

bool StoredPacks::store(int level, std::span<const std::uint8_t> bytes) const {
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  const std::filesystem::path path = pathOf(level);
  std::filesystem::path temporary = path;
  temporary += kTemporarySuffix;
  const auto fail = [&](const char* step) {
    spdlog::warn("level pack {}: cannot {}: {}", path.string(), step, std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  };
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
  if (fd < 0) return fail("create the temporary file");
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) return fail("write the temporary file");
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("replace the file");
  // Sync the directory so that the rename itself survives a power cut.
  const int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool StoredPacks::remove(int level) const {
  std::error_code ec;
  std::filesystem::remove(pathOf(level), ec);
  return !ec && !exists(level);
}

}  // namespace pelverine::content
