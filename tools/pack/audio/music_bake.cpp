/*
 * Turns one ABC tune into Ogg bytes, or a BakeError naming the source and, where known, the line.
 * bakeMusic reads the bake comments first, so a bad setting is reported before any tool runs. It
 * then goes from ABC to MIDI to WAV through files in the scratch directory, each step needing the
 * previous one's output. The length measured from the MIDI decides where the WAV is cut, and the
 * loop setting decides whether the ringing is folded onto the start or faded out.
 */
#include "pack/audio/music_bake.h"

#include <fmt/format.h>

#include <charconv>
#include <regex>
#include <sstream>

#include "pack/audio/child_process.h"
#include "pack/audio/midi_length.h"
#include "pack/audio/ogg_encode.h"

namespace pelverine::pack::audio {
namespace {

constexpr double kDefaultTail = 1.5;     // seconds of ringing after a one-shot's last note
constexpr double kDefaultPeakDb = -1.5;  // leaves room for the encoder's overshoot
constexpr double kMaxTail = 10.0;
constexpr double kSynthGain = 0.5;        // fluidsynth's master gain; SoX normalises later
constexpr double kFadeInSeconds = 0.005;  // keeps a one-shot's first sample from clicking

// tail matters only when loop is false; a looping tune keeps whatever ringing fits within its own
// length.
struct MusicSettings {
  bool loop = false;
  double tail = kDefaultTail;
  double peakDb = kDefaultPeakDb;
};

struct LineProblem {
  int line = 0;
  std::string reason;
};

// The whole text must be a number: "2.0s" fails because parsing stops before the s, and empty text
// fails as well. from_chars ignores the locale, so the decimal sign is always a point.
bool parseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Reads the bake comments and checks that the file holds exactly one tune.
std::variant<MusicSettings, LineProblem> readSettings(const std::string& text) {
  MusicSettings settings;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  int tunes = 0;
  while (std::getline(lines, line)) {
    ++number;
    // getline leaves the '\r' of a CRLF line end, which would otherwise appear inside the quoted
    // setting in the error.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The count goes up only when the prefix matches, because && stops before it on other lines.
    if (line.rfind("X:", 0) == 0 && ++tunes > 1) {
      return LineProblem{number, "a music source holds one tune; a second one starts here"};
    }
    if (line.rfind("%bake", 0) != 0) continue;
    std::istringstream words(line.substr(5));
    std::string word, value, extra;
    // `extra` catches a surplus word, so "%bake tail 2 3" is refused rather than read as 2.
    words >> word >> value >> extra;
    double amount = 0;
    if (word == "loop" && value.empty()) {
      settings.loop = true;
    } else if (word == "tail" && parseNumber(value, amount) && amount >= 0 && amount <= kMaxTail &&
               extra.empty()) {
      settings.tail = amount;
    } else if (word == "peak" && parseNumber(value, amount) && amount < 0 && amount >= -40 &&
               extra.empty()) {
      settings.peakDb = amount;
    } else {
      return LineProblem{number, "bad bake setting '" + line +
                                     "' (use: loop, tail SECONDS (0..10), peak DB (-40..<0))"};
    }
  }
  if (tunes == 0) return LineProblem{1, "no tune found (a tune starts with an X: line)"};
  return settings;
}

// abc2midi reports problems on stdout as "Error in line-char 12-5 : reason"
// (or "Warning in ...") and still exits 0, so they are read from its output.
std::optional<LineProblem> abcProblem(const std::string& output) {
  const std::regex pattern(R"((Error|Warning) in line(?:-char)? (\d+)(?:-(\d+))? : ([^\r\n]*))");
  std::smatch match;
  if (!std::regex_search(output, match, pattern)) return std::nullopt;
  std::string reason = match[4].str();
  if (match[3].matched) reason += " (column " + match[3].str() + ")";
  return LineProblem{std::stoi(match[2].str()), reason};
}

// Fixed notation, so SoX gets plain seconds such as 12.500000 and never an exponent.
std::string seconds(double value) { return fmt::format("{:.6f}", value); }

}  // namespace

BakeResult bakeMusic(const std::filesystem::path& source, const std::string& text,
                     const std::filesystem::path& scratch, const BakeOptions& options) {
  const auto settingsOrProblem = readSettings(text);
  if (const auto* p = std::get_if<LineProblem>(&settingsOrProblem)) {
    return BakeError{source, p->line, p->reason};
  }
  const auto settings = std::get<MusicSettings>(settingsOrProblem);
  const auto limit = std::chrono::seconds(options.toolTimeoutSeconds);

  const auto midi = scratch / "tune.mid";
  const ToolRun toMidi =
      runTool({"abc2midi", std::filesystem::absolute(source).string(), "-o", midi.string()},
              scratch, limit);
  if (!toMidi.started) return BakeError{source, 0, toMidi.describe("abc2midi")};
  // Looked at before the exit status, so a message with a line number wins over the general
  // failure text.
  if (const auto problem = abcProblem(toMidi.out + toMidi.err)) {
    return BakeError{source, problem->line, problem->reason};
  }
  std::vector<std::uint8_t> midiBytes;
  if (!toMidi.succeeded() || !readFileBytes(midi, midiBytes)) {
    return BakeError{source, 0, toMidi.describe("abc2midi") + " (no MIDI written)"};
  }
  const auto length = midiSeconds(midiBytes);
  // Covers both unreadable MIDI and a last note event at tick 0; the cuts below need a positive
  // length.
  if (!length || *length <= 0) return BakeError{source, 0, "the tune has no notes"};

  const auto soundFont =
      options.soundFont.empty() ? std::filesystem::path(kDefaultSoundFont) : options.soundFont;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(soundFont, ec)) {
    return BakeError{source, 0, "sound font " + soundFont.string() + " not found"};
  }
  const auto raw = scratch / "raw.wav";
  // -n and -i turn off MIDI input and the interactive shell, so the program renders to the file
  // given by -F and exits.
  const ToolRun render =
      runTool({"fluidsynth", "-n", "-i", "-q", "-O", "float", "-T", "wav", "-F", raw.string(), "-r",
               std::to_string(options.sampleRate), "-g", fmt::format("{:.2f}", kSynthGain),
               soundFont.string(), midi.string()},
              scratch, limit);
  if (!render.succeeded() || !std::filesystem::exists(raw, ec)) {
    return BakeError{source, 0, render.describe("fluidsynth")};
  }

  std::filesystem::path toEncode = raw;
  std::vector<std::string> effects;
  if (settings.loop) {
    // Cut at the musical end and lay the ringing that follows over the start,
    // so the last bar flows into the first without a gap or a cut-off reverb.
    const auto body = scratch / "body.wav";
    // The ringing after the musical end: for an 8 second tune rendered to 11 seconds, seconds 8 to
    // 11, which the mix lays over 0 to 3.
    const auto tail = scratch / "tail.wav";
    const auto folded = scratch / "folded.wav";
    std::string failure =
        runSox({raw.string(), body.string(), "trim", "0", seconds(*length)}, scratch, options);
    if (failure.empty()) {
      failure = runSox({raw.string(), tail.string(), "trim", seconds(*length)}, scratch, options);
    }
    if (failure.empty()) {
      // Without the explicit -v 1, SoX would scale each mixed input down by the number of inputs.
      // The trim matters when the ringing is longer than the tune, since a mix lasts as long as
      // its longest input.
      failure = runSox({"-m", "-v", "1", body.string(), "-v", "1", tail.string(), folded.string(),
                        "trim", "0", seconds(*length)},
                       scratch, options);
    }
    if (!failure.empty()) return BakeError{source, 0, failure};
    toEncode = folded;
  } else {
    // With a length of 8 and a tail of 1.5 the sound stops at 9.5, and the 1.5 second fade-out
    // begins at 8, on the last note event.
    const double end = *length + settings.tail;
    effects = {"trim",       "0",
               seconds(end), "fade",
               "h",          seconds(kFadeInSeconds),
               seconds(end), seconds(settings.tail)};
  }
  auto encoded = encodeOgg(toEncode, effects, settings.peakDb, scratch, options);
  if (auto* failure = std::get_if<std::string>(&encoded)) return BakeError{source, 0, *failure};
  return std::get<std::vector<std::uint8_t>>(std::move(encoded));
}

}  // namespace pelverine::pack::audio
