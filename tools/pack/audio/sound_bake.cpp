/*
 * Turns one source file into OGG bytes, and separately computes a key that identifies the inputs
 * of that bake. Both paths choose the kind by extension and read the text through the same
 * size-limited reader. Baking then opens a scratch directory and hands over to the music renderer,
 * or runs an effect through parsing, synthesis, a WAV file and SoX. The table of tools per kind
 * serves both the check for missing programs and the key, so the two agree on what a kind depends
 * on.
 */
#include "pack/audio/sound_bake.h"

#include <fmt/format.h>
#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "pack/audio/child_process.h"
#include "pack/audio/effect_source.h"
#include "pack/audio/effect_synth.h"
#include "pack/audio/music_bake.h"
#include "pack/audio/ogg_encode.h"
#include "pack/audio/wav_writer.h"

namespace pelverine::pack::audio {
namespace {

// Changing how sources are turned into sound (not only the synthesiser) bumps this.
constexpr const char* kBakeFormat = "sound-bake/1";
// 1,048,576 bytes; the comparison is strict, so a file of exactly this size still passes.
constexpr std::uint64_t kMaxSourceBytes = 1 << 20;  // sources are small text files
constexpr std::chrono::seconds kVersionProbeLimit{10};

BakeResult bakeEffect(const std::filesystem::path& source, const std::string& text,
                      const std::filesystem::path& scratch, const BakeOptions& options) {
  const auto parsed = parseEffect(text);
  if (const auto* problem = std::get_if<SourceProblem>(&parsed)) {
    return BakeError{source, problem->line, problem->reason};
  }
  const auto& spec = std::get<EffectSpec>(parsed);
  // The same rate must go to the renderer and to the WAV header, or the effect would play at
  // another pitch and length.
  const auto samples = renderEffect(spec, options.sampleRate);
  const auto wav = scratch / "effect.wav";
  if (!writeWav16(wav, samples, options.sampleRate)) {
    return BakeError{source, 0, "could not write " + wav.string()};
  }
  // The synthesiser already set the level; SoX re-normalises to the same peak
  // only to absorb 16-bit rounding.
  auto encoded = encodeOgg(wav, {}, spec.peak, scratch, options);
  // The string alternative is the failure, so it is tested first; std::get on the wrong
  // alternative would throw.
  if (auto* failure = std::get_if<std::string>(&encoded)) return BakeError{source, 0, *failure};
  return std::get<std::vector<std::uint8_t>>(std::move(encoded));
}

// The order matters twice: missingTool names the first absent entry, and contentKey hashes the
// tools in this sequence, so reordering them changes every music key.
std::vector<std::string> toolsFor(SourceKind kind) {
  if (kind == SourceKind::Music) return {"abc2midi", "fluidsynth", "sox"};
  if (kind == SourceKind::Effect) return {"sox"};
  return {};
}

// The flag each tool prints its version with.
const char* versionFlag(const std::string& tool) {
  return tool == "abc2midi" ? "-ver" : "--version";
}

bool readSource(const std::filesystem::path& source, std::string& text, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(source, ec)) {
    why = "file not found";
    return false;
  }
  if (std::filesystem::file_size(source, ec) > kMaxSourceBytes) {
    why = "source is larger than 1 MiB";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (!readFileBytes(source, bytes)) {
    why = "cannot read file";
    return false;
  }
  text.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

std::string BakeError::message() const {
  if (line > 0) return fmt::format("{}:{}: {}", file.string(), line, reason);
  return fmt::format("{}: {}", file.string(), reason);
}

SourceKind sourceKind(const std::filesystem::path& source) {
  std::string ext = source.extension().string();
  // Lowercasing makes "TUNE.ABC" count as music. The lambda takes unsigned char because
  // std::tolower is undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".abc") return SourceKind::Music;
  if (ext == ".yaml" || ext == ".yml") return SourceKind::Effect;
  return SourceKind::Unknown;
}

std::optional<std::string> missingTool(SourceKind kind, const BakeOptions& options) {
  for (const auto& tool : toolsFor(kind)) {
    if (!onPath(tool)) return tool;
  }
  if (kind == SourceKind::Music) {
    const auto font =
        options.soundFont.empty() ? std::filesystem::path(kDefaultSoundFont) : options.soundFont;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(font, ec)) return "sound font " + font.string();
  }
  return std::nullopt;
}

BakeResult bakeSound(const std::filesystem::path& source, const BakeOptions& options) {
  const SourceKind kind = sourceKind(source);
  if (kind == SourceKind::Unknown) {
    return BakeError{source, 0, "unknown kind of sound source (expected .abc, .yaml or .yml)"};
  }
  std::string text;
  std::string why;
  if (!readSource(source, text, why)) return BakeError{source, 0, why};
  ScratchDir scratch(options.tempRoot);
  // An empty path means the directory could not be made. It is checked before either baker runs,
  // since both are handed this path.
  if (scratch.path().empty()) return BakeError{source, 0, "cannot create a temporary directory"};
  if (kind == SourceKind::Music) return bakeMusic(source, text, scratch.path(), options);
  return bakeEffect(source, text, scratch.path(), options);
}

std::string contentKey(const std::filesystem::path& source, const BakeOptions& options) {
  const SourceKind kind = sourceKind(source);
  std::string text;
  std::string why;
  // An unknown kind or an unreadable source gives an empty key, which a caller must treat as a
  // failure and not as a key to look up.
  if (kind == SourceKind::Unknown || !readSource(source, text, why)) return {};
  // A return of 1 means libsodium was already initialised, so only a negative value is an error.
  if (sodium_init() < 0) return {};

  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
  // For example "ab" then "c" is hashed as "2:ab1:c", while "a" then "bc" becomes "1:a2:bc".
  const auto feed = [&state](const std::string& part) {
    // Length-prefixed, so that no two different sequences of parts hash alike.
    const std::string framed = std::to_string(part.size()) + ":" + part;
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(framed.data()),
                              framed.size());
  };
  feed(kBakeFormat);
  feed(std::to_string(kSynthVersion));
  // The enum's numeric value is hashed, so reordering SourceKind changes the existing keys.
  feed(std::to_string(static_cast<int>(kind)));
  feed(std::to_string(options.sampleRate));
  feed(std::to_string(options.vorbisQuality));
  feed(text);

  ScratchDir scratch(options.tempRoot);
  for (const auto& tool : toolsFor(kind)) {
    const ToolRun run = scratch.path().empty() ? ToolRun{}
                                               : runTool({tool, versionFlag(tool)}, scratch.path(),
                                                         kVersionProbeLimit);
    // Both output streams are hashed, so the version counts whichever one it is printed to. A tool
    // that did not start is hashed as absent, so installing it later changes the key.
    feed(tool + (run.started ? run.out + run.err : std::string("absent")));
  }
  if (kind == SourceKind::Music) {
    // The font is far too large to hash on every call; its size and date identify it.
    const auto font =
        options.soundFont.empty() ? std::filesystem::path(kDefaultSoundFont) : options.soundFont;
    std::error_code ec;
    const auto size = std::filesystem::file_size(font, ec);
    const auto stamp = std::filesystem::last_write_time(font, ec).time_since_epoch().count();
    feed(font.string() + "|" + std::to_string(ec ? 0 : size) + "|" + std::to_string(stamp));
  }

  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash_final(&state, digest, sizeof digest);
  std::string hex;
  // Two digits per byte keep leading zeros, so 7 becomes "07" and the 32-byte digest gives 64
  // characters.
  for (const unsigned char b : digest) hex += fmt::format("{:02x}", b);
  return hex;
}

}  // namespace pelverine::pack::audio
