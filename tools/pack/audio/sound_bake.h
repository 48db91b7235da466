#pragma once
// Turns a sound source into the OGG Vorbis bytes the game plays. Music is
// written as ABC tunes (rendered through a General MIDI sound font); short
// effects are YAML descriptions rendered by the built-in synthesiser. The pack
// tool calls bakeSound for each source and contentKey to skip unchanged ones.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pelverine::pack::audio {

// Where the default General MIDI sound font lives on a Debian system.
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

struct BakeOptions {
  std::filesystem::path soundFont;  // empty: kDefaultSoundFont
  std::filesystem::path tempRoot;   // empty: the system's temporary directory
  int sampleRate = 44100;
  int vorbisQuality = 5;         // 0 (small) .. 10 (best); 5 is transparent for game sounds
  int toolTimeoutSeconds = 120;  // a child tool running longer is stopped
};

// What went wrong, pinned to the source: line is 1-based, 0 when the problem
// is not tied to one line (a missing file, a failing tool).
struct BakeError {
  std::filesystem::path file;
  int line = 0;
  std::string reason;

  // "file:line: reason" (or "file: reason" when line is 0).
  std::string message() const;
};

// The encoded sound or the error that stopped it.
class BakeResult {
 public:
  BakeResult(std::vector<std::uint8_t> ogg) : value_(std::move(ogg)) {}
  BakeResult(BakeError error) : value_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<std::vector<std::uint8_t>>(value_); }
  explicit operator bool() const { return ok(); }
  const std::vector<std::uint8_t>& ogg() const {
    return std::get<std::vector<std::uint8_t>>(value_);
  }
  const BakeError& error() const { return std::get<BakeError>(value_); }

 private:
  std::variant<std::vector<std::uint8_t>, BakeError> value_;
};

// Which kind of source a path is, by extension: ".abc" music, ".yaml"/".yml" effect.
enum class SourceKind { Music, Effect, Unknown };
SourceKind sourceKind(const std::filesystem::path& source);

// The external program (or the sound font) that baking this kind of source
// needs and cannot find, or nullopt when everything is there.
std::optional<std::string> missingTool(SourceKind kind, const BakeOptions& options = {});

// Bakes one source file. Never throws for bad input; the error names file and line.
BakeResult bakeSound(const std::filesystem::path& source, const BakeOptions& options = {});

// A hex digest of everything that decides the baked bytes: the source's bytes,
// the options, this library's synthesiser version and the versions of the
// external tools (and the sound font's identity) that the source's kind uses.
// Equal keys mean the previous bake can be reused. Empty if the source cannot
// be read.
std::string contentKey(const std::filesystem::path& source, const BakeOptions& options = {});

// Facts read back from OGG Vorbis bytes, for checking a bake.
struct OggInfo {
  int channels = 0;
  int sampleRate = 0;
  double seconds = 0;
  double peak = 0;  // largest absolute sample, 1.0 is full scale
};
// Decodes the whole stream; nullopt if the bytes are not a valid OGG Vorbis stream.
std::optional<OggInfo> inspectOgg(const std::vector<std::uint8_t>& ogg);

}  // namespace pelverine::pack::audio
