/*
 * Reads a random hex id from a small file in a folder, or makes a fresh one and stores it there.
 * Both public functions go through one helper and differ only in the file name, so the two ids are
 * drawn separately and neither can be derived from the other. A failed read or write is logged and
 * still yields an id.
 */
#include "platform/identity/device_id.h"

#include <fmt/format.h>
#include <sodium.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <system_error>
#include <variant>

#include "platform/files/read_file.h"
#include "platform/files/replace_file.h"

namespace pelverine::identity {
namespace {

// The id and a line feed; anything larger is not an id.
constexpr std::uintmax_t kMaxFileBytes = 2 * kDeviceIdBytes + 1;

std::string freshId() {
  // sodium_init may run again after a first success; only a negative result is a failure, reported
  // to the caller as an empty string.
  if (sodium_init() < 0) return {};
  std::array<std::uint8_t, kDeviceIdBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::string id;
  // Two digits per byte keep leading zeros: 0x0a becomes "0a", so 16 bytes give 32 digits.
  for (std::uint8_t byte : bytes) id += fmt::format("{:02x}", byte);
  return id;
}

// The id kept in `file` of `folder`, made and kept now when it holds none.
std::string readOrCreateId(const std::filesystem::path& folder, const char* file);

}  // namespace

bool isDeviceId(const std::string& text) {
  return text.size() == 2 * kDeviceIdBytes && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string readOrCreateDeviceId(const std::filesystem::path& folder) {
  return readOrCreateId(folder, kDeviceIdFile);
}

std::string readOrCreateInstallationId(const std::filesystem::path& folder) {
  return readOrCreateId(folder, kInstallationIdFile);
}

namespace {

std::string readOrCreateId(const std::filesystem::path& folder, const char* file) {
  const std::filesystem::path path = folder / file;
  // With an error code exists does not throw; a failed check counts as no file.
  std::error_code missing;
  if (std::filesystem::exists(path, missing)) {
    auto read = files::readWholeFile(path, kMaxFileBytes);
    if (auto* text = std::get_if<std::string>(&read)) {
      std::string id = *text;
      // Just one line feed is dropped, so 33 bytes become 32 digits.
      if (!id.empty() && id.back() == '\n') id.pop_back();
      if (isDeviceId(id)) return id;
      spdlog::warn("{}:1: not an id; a new one replaces it", path.string());
    } else {
      spdlog::warn("{}: {}; a new id replaces it", path.string(),
                   std::get<files::ReadError>(read).reason);
    }
  }
  std::string id = freshId();
  if (id.empty()) {
    spdlog::warn("no secure random source: {} holds no id", file);
    return id;
  }
  const std::string line = id + "\n";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  if (!files::replaceFile(
          path, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()))) {
    spdlog::warn("{}: the id is not kept; it serves this run only", path.string());
  }
  return id;
}

}  // namespace

}  // namespace pelverine::identity
