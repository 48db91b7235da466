// Record file layout (integers little-endian):
//   0  8   magic "PVRECORD"
//   8  4   format version, 1
//   12 4   body length in bytes; the file is exactly header + body
//   16 16  BLAKE2b digest (16-byte output) of the body, so that a flipped bit
//          anywhere reads as damage instead of a different value
//   32 ... body: one CBOR data item
//
// The body uses plain CBOR types where they are unambiguous and byte strings
// (a type the game's values never use) to mark the rest:
//   null, Boolean, text      CBOR null, true/false, text string
//   int (32-bit signed)      CBOR integer
//   uint (32-bit unsigned)   byte string of 4 bytes, big-endian
//   real                     CBOR float (half, single or double: whichever
//                            holds the value exactly; NaN as the half NaN)
//   list                     CBOR array; a hole is an empty byte string, so a
//                            sparse list keeps its holes and its length
//   map                      CBOR map with text keys, sorted
// A reader of this version refuses any other item (other byte string lengths,
// tags, non-text keys, integers outside 32 bits) as damage.

#include "platform/storage/record_codec.h"

#include <array>
#include <cstring>
#include <limits>
#include <string_view>

#include <sodium.h>
#include <nlohmann/json.hpp>

namespace pelverine::storage {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kMagic = "PVRECORD";
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kLengthAt = 12;
constexpr std::size_t kDigestAt = 16;
constexpr std::size_t kDigestBytes = 16;
static_assert(kDigestAt + kDigestBytes == kRecordHeaderBytes);
static_assert(kDigestBytes >= crypto_generichash_BYTES_MIN);
constexpr std::size_t kUintBytes = 4;

// --- encoding ---------------------------------------------------------------

std::optional<Json> toJson(const Value& value, std::size_t depth);

std::optional<Json> uintJson(std::uint32_t v) {
  return Json::binary({static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                       static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

// Not the cloud copy's JSON (services/game_services/record_json.cpp): a
// record file must give back every type as it was written, so an unsigned
// number and a list's hole are marked with byte strings, which JSON text
// cannot hold and which that copy's readers would not know.
std::optional<Json> toJson(const Value& value, std::size_t depth) {
  switch (value.type()) {
    case Value::Type::Null:
      return Json(nullptr);
    case Value::Type::Bool:
      return Json(*value.asBool());
    case Value::Type::Int:
      return Json(*value.asInt());
    case Value::Type::Uint:
      return uintJson(*value.asUint());
    case Value::Type::Real:
      return Json(*value.asReal());
    case Value::Type::Text:
      return Json(std::string(*value.asText()));
    case Value::Type::List: {
      if (depth >= kMaxDepth) return std::nullopt;
      const List list = *value.asList();
      Json out = Json::array();
      for (std::size_t i = 0; i < list.size(); ++i) {
        const auto entry = list.find(i);
        if (!entry) {
          out.push_back(Json::binary({}));
          continue;
        }
        auto item = toJson(*entry, depth + 1);
        if (!item) return std::nullopt;
        out.push_back(std::move(*item));
      }
      return out;
    }
    case Value::Type::Map: {
      if (depth >= kMaxDepth) return std::nullopt;
      Json out = Json::object();
      for (const auto& [key, entry] : value.asMap()->entries()) {
        auto item = toJson(entry, depth + 1);
        if (!item) return std::nullopt;
        out[key] = std::move(*item);
      }
      return out;
    }
  }
  return std::nullopt;
}

// --- decoding ---------------------------------------------------------------

// Builds a Value from the CBOR reader's events, refusing anything outside the
// layout above. Stopping at kMaxDepth here is what keeps the (recursive) CBOR
// reader from running out of stack on hostile input.
class ValueBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() { return emit(Value()); }
  bool boolean(bool v) { return emit(Value::boolean(v)); }
  bool number_integer(number_integer_t v) { return integer(v); }
  bool number_unsigned(number_unsigned_t v) {
    if (v > static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max())) {
      return fail("integer out of range");
    }
    return integer(static_cast<number_integer_t>(v));
  }
  bool number_float(number_float_t v, const string_t& /*text*/) { return emit(Value::real(v)); }
  bool string(string_t& v) { return emit(Value::text(std::move(v))); }
  bool binary(binary_t& v) {
    if (v.empty()) {
      if (stack_.empty() || !stack_.back().list) return fail("hole outside a list");
      if (!count()) return false;
      stack_.back().list->resize(stack_.back().list->size() + 1);
      return true;
    }
    if (v.size() != kUintBytes) return fail("unknown byte string");
    const auto u = (std::uint32_t{v[0]} << 24) | (std::uint32_t{v[1]} << 16) |
                   (std::uint32_t{v[2]} << 8) | std::uint32_t{v[3]};
    return emit(Value::uinteger(u));
  }
  bool start_object(std::size_t /*size*/) { return open(Frame{std::nullopt, Map(), {}}); }
  bool key(string_t& k) {
    stack_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t /*size*/) { return open(Frame{List(), std::nullopt, {}}); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& e) {
    return fail(e.what());
  }

  std::optional<Value> result() && { return std::move(root_); }
  const std::string& reason() const { return reason_; }

 private:
  struct Frame {
    std::optional<List> list;
    std::optional<Map> map;
    std::string key;
  };

  bool fail(std::string reason) {
    if (reason_.empty()) reason_ = std::move(reason);
    return false;
  }
  bool count() { return ++values_ <= kMaxRecordValues || fail("too many values"); }
  bool integer(number_integer_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      return fail("integer out of range");
    }
    return emit(Value::integer(static_cast<std::int32_t>(v)));
  }
  bool emit(Value value) {
    if (!count()) return false;
    if (stack_.empty()) {
      if (root_) return fail("more than one top-level value");
      root_ = std::move(value);
      return true;
    }
    Frame& top = stack_.back();
    if (top.list) {
      return top.list->set(top.list->size(), std::move(value)) || fail("list too long");
    }
    top.map->set(top.key, std::move(value));
    return true;
  }
  bool open(Frame frame) {
    if (stack_.size() >= kMaxDepth) return fail("nested too deeply");
    Value container = frame.list ? Value(*frame.list) : Value(*frame.map);
    if (!emit(std::move(container))) return false;
    stack_.push_back(std::move(frame));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  std::vector<Frame> stack_;
  std::optional<Value> root_;
  std::size_t values_ = 0;
  std::string reason_;
};

void putLittle32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t getLittle32(std::span<const std::uint8_t> in, std::size_t at) {
  return std::uint32_t{in[at]} | (std::uint32_t{in[at + 1]} << 8) |
         (std::uint32_t{in[at + 2]} << 16) | (std::uint32_t{in[at + 3]} << 24);
}

std::array<std::uint8_t, kDigestBytes> digest(std::span<const std::uint8_t> body) {
  std::array<std::uint8_t, kDigestBytes> out{};
  crypto_generichash(out.data(), out.size(), body.data(), body.size(), nullptr, 0);
  return out;
}

bool setReason(std::string* reason, std::string_view text) {
  if (reason != nullptr) *reason = text;
  return false;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodeRecordBody(const Value& value) {
  try {
    const auto json = toJson(value, 0);
    if (!json) return std::nullopt;
    return Json::to_cbor(*json);
  } catch (const std::exception&) {  // allocation failure: report, never throw
    return std::nullopt;
  }
}

std::optional<Value> decodeRecordBody(std::span<const std::uint8_t> body, std::string* reason) {
  ValueBuilder builder;
  bool ok = false;
  try {
    ok = Json::sax_parse(body.begin(), body.end(), &builder, Json::input_format_t::cbor, true);
  } catch (const std::exception& e) {
    setReason(reason, e.what());
    return std::nullopt;
  }
  if (!ok) {
    setReason(reason, builder.reason().empty() ? "unreadable body" : builder.reason());
    return std::nullopt;
  }
  return std::move(builder).result();
}

std::vector<std::uint8_t> frameRecordBody(std::span<const std::uint8_t> body) {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(kRecordHeaderBytes + body.size());
  putLittle32(out, kFormatVersion);
  putLittle32(out, static_cast<std::uint32_t>(body.size()));
  const auto sum = digest(body);
  out.insert(out.end(), sum.begin(), sum.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::optional<std::vector<std::uint8_t>> encodeRecord(const Value& value) {
  if (sodium_init() < 0) return std::nullopt;
  auto body = encodeRecordBody(value);
  if (!body || body->size() > kMaxRecordBytes - kRecordHeaderBytes) return std::nullopt;
  return frameRecordBody(*body);
}

std::optional<Value> decodeRecord(std::span<const std::uint8_t> bytes, std::string* reason) {
  if (sodium_init() < 0) {
    setReason(reason, "libsodium cannot start");
    return std::nullopt;
  }
  if (bytes.size() > kMaxRecordBytes) {
    setReason(reason, "larger than the size limit");
    return std::nullopt;
  }
  if (bytes.size() < kRecordHeaderBytes ||
      !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    setReason(reason, "not a record file");
    return std::nullopt;
  }
  if (getLittle32(bytes, kVersionAt) != kFormatVersion) {
    setReason(reason, "unknown format version");
    return std::nullopt;
  }
  const auto body = bytes.subspan(kRecordHeaderBytes);
  if (getLittle32(bytes, kLengthAt) != body.size()) {
    setReason(reason, "truncated or extended");
    return std::nullopt;
  }
  const auto sum = digest(body);
  if (!std::equal(sum.begin(), sum.end(), bytes.begin() + kDigestAt)) {
    setReason(reason, "checksum mismatch");
    return std::nullopt;
  }
  return decodeRecordBody(body, reason);
}

}  // namespace pelverine::storage
