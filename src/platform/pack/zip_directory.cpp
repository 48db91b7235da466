/*
 * Finds a zip archive's entries by walking its central directory, and can overwrite their
 * timestamps in place. readZipDirectory locates the end record from the back, takes the entry
 * count and directory offset from it, then steps from record to record. stampZipTimes runs that
 * same walk first and writes through the offsets it returns, so the bounds checks made in the walk
 * also cover its writes. Nothing is kept between calls, and no file data is unpacked.
 */
#include "platform/pack/zip_directory.h"

#include <algorithm>

namespace pelverine::pack::detail {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndRecordBytes = 22;
// The end record stores its comment length in 16 bits, which sets this limit.
constexpr std::size_t kMaxCommentBytes = 0xffff;
constexpr std::size_t kCentralRecordBytes = 46;
constexpr std::size_t kLocalHeaderBytes = 30;
// Field offsets inside the records.
constexpr std::size_t kEndEntryCount = 10;
constexpr std::size_t kEndDirectorySize = 12;
constexpr std::size_t kEndDirectoryOffset = 16;
constexpr std::size_t kCentralTime = 12;
constexpr std::size_t kCentralNameLength = 28;
constexpr std::size_t kCentralExtraLength = 30;
constexpr std::size_t kCentralCommentLength = 32;
constexpr std::size_t kCentralLocalOffset = 42;
constexpr std::size_t kLocalTime = 10;
// Values that mean "look in the 64-bit record", which packs never need.
constexpr std::uint16_t kZip64Count = 0xffff;
constexpr std::uint32_t kZip64Offset = 0xffffffff;

// Does no bounds check: the caller must already know that at + 1 lies inside the span. Bytes are
// joined low first, whatever the host's byte order.
std::uint16_t read16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t read32(std::span<const std::uint8_t> b, std::size_t at) {
  // Each byte is widened before its shift; as a plain int, a high byte shifted by 24 could run
  // into the sign bit.
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void write16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xff);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

std::optional<std::vector<RawZipEntry>> readZipDirectory(std::span<const std::uint8_t> archive) {
  if (archive.size() < kEndRecordBytes) return std::nullopt;
  // The end record sits before a comment of up to 64 KiB; search backwards.
  const std::size_t last = archive.size() - kEndRecordBytes;
  // For an archive of 70000 bytes, last is 69978 and first is 4443, so nothing before 4443 is
  // tried.
  const std::size_t first = last > kMaxCommentBytes ? last - kMaxCommentBytes : 0;
  std::optional<std::size_t> end;
  // The decrement sits in the condition, so the body sees last down to first inclusive and the
  // unsigned index never has to pass below zero, even when first is 0.
  for (std::size_t at = last + 1; at-- > first;) {
    if (read32(archive, at) == kEndSignature) {
      end = at;
      break;
    }
  }
  if (!end) return std::nullopt;
  const std::uint16_t count = read16(archive, *end + kEndEntryCount);
  const std::uint32_t dirSize = read32(archive, *end + kEndDirectorySize);
  const std::uint32_t dirOffset = read32(archive, *end + kEndDirectoryOffset);
  if (count == kZip64Count || dirOffset == kZip64Offset) return std::nullopt;
  // The directory has to end at or before the end record. Widening dirOffset first keeps the sum
  // from wrapping at 32 bits where size_t is larger.
  if (std::size_t{dirOffset} + dirSize > *end) return std::nullopt;

  std::vector<RawZipEntry> entries;
  entries.reserve(count);
  std::size_t at = dirOffset;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (at + kCentralRecordBytes > *end || read32(archive, at) != kCentralSignature) {
      return std::nullopt;
    }
    const std::size_t nameLength = read16(archive, at + kCentralNameLength);
    // Records vary in length: a name of 9 bytes with no extra field or comment gives 46 + 9 = 55
    // bytes to the next record.
    const std::size_t recordLength = kCentralRecordBytes + nameLength +
                                     read16(archive, at + kCentralExtraLength) +
                                     read16(archive, at + kCentralCommentLength);
    if (at + recordLength > *end) return std::nullopt;
    const std::uint32_t localOffset = read32(archive, at + kCentralLocalOffset);
    // The fixed part of a local header must fit before the directory. stampZipTimes relies on this
    // when it reads the signature and writes the time fields there.
    if (localOffset == kZip64Offset || std::size_t{localOffset} + kLocalHeaderBytes > dirOffset) {
      return std::nullopt;
    }
    const auto nameBytes = archive.subspan(at + kCentralRecordBytes, nameLength);
    entries.push_back({std::string(nameBytes.begin(), nameBytes.end()), at, localOffset});
    at += recordLength;
  }
  return entries;
}

bool stampZipTimes(std::span<std::uint8_t> archive, std::uint16_t dosTime, std::uint16_t dosDate) {
  const auto entries = readZipDirectory(archive);
  if (!entries) return false;
  for (const RawZipEntry& entry : *entries) {
    // Checked entry by entry, so when this returns false the entries before it have already been
    // stamped.
    if (read32(archive, entry.localHeaderOffset) != kLocalSignature) return false;
    // The date follows the time directly, hence the + 2 in both headers.
    write16(archive, entry.centralHeaderOffset + kCentralTime, dosTime);
    write16(archive, entry.centralHeaderOffset + kCentralTime + 2, dosDate);
    write16(archive, entry.localHeaderOffset + kLocalTime, dosTime);
    write16(archive, entry.localHeaderOffset + kLocalTime + 2, dosDate);
  }
  return true;
}

}  // namespace pelverine::pack::detail
