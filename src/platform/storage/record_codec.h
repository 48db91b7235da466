#pragma once
// Turns a Value into the bytes of a record file and back. The layout is
// described at the top of record_codec.cpp and in docs/save-format.md.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/storage/value.h"

namespace pelverine::storage {

// Record files larger than this are refused as damaged.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{16} << 20;
// Most values (containers, entries and holes together) one record may hold,
// so that a small hostile file cannot expand into a huge tree.
inline constexpr std::size_t kMaxRecordValues = std::size_t{1} << 20;
inline constexpr std::size_t kRecordHeaderBytes = 32;

// The whole file: header, then the CBOR body. Nothing when the value nests
// deeper than kMaxDepth (a list or map that contains itself does) or the
// result would exceed kMaxRecordBytes.
std::optional<std::vector<std::uint8_t>> encodeRecord(const Value& value);

// The value of a whole file, or nothing for anything damaged. `reason`, when
// given, receives a short explanation for the log.
std::optional<Value> decodeRecord(std::span<const std::uint8_t> bytes,
                                  std::string* reason = nullptr);

// The two layers on their own, for tools and tests: the CBOR body, and the
// header that wraps a body.
std::optional<std::vector<std::uint8_t>> encodeRecordBody(const Value& value);
std::optional<Value> decodeRecordBody(std::span<const std::uint8_t> body,
                                      std::string* reason = nullptr);
std::vector<std::uint8_t> frameRecordBody(std::span<const std::uint8_t> body);

}  // namespace pelverine::storage
