/*
 * Runs SoX and turns a WAV file into Ogg bytes in memory. encodeOgg builds the arguments, lets
 * runSox write a file in the scratch directory and loads it with readFileBytes. Failures come back
 * as text for the caller to attach to its source.
 */
#include "pack/audio/ogg_encode.h"

#include <fmt/format.h>

#include <fstream>

#include "pack/audio/child_process.h"

namespace pelverine::pack::audio {

// An empty result means success; otherwise it is the line to show the user.
std::string runSox(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                   const BakeOptions& options) {
  // -R: repeatable (fixed dither and stream serial); -V1: only real failures on stderr.
  std::vector<std::string> argv{"sox", "-R", "-V1"};
  argv.insert(argv.end(), args.begin(), args.end());
  const ToolRun run = runTool(argv, scratch, std::chrono::seconds(options.toolTimeoutSeconds));
  return run.succeeded() ? std::string() : run.describe("sox");
}

// False if the file is missing or yields fewer bytes than its size; an empty file counts as read,
// so encodeOgg tests for that itself.
bool readFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.resize(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(in.gcount()) == size;
}

std::variant<std::vector<std::uint8_t>, std::string> encodeOgg(
    const std::filesystem::path& wav, const std::vector<std::string>& effects, double peakDb,
    const std::filesystem::path& scratch, const BakeOptions& options) {
  const auto out = scratch / "sound.ogg";
  std::vector<std::string> args{wav.string(), "-C", std::to_string(options.vorbisQuality),
                                out.string()};
  args.insert(args.end(), effects.begin(), effects.end());
  // Normalising comes last, so the peak is set on the sound as already trimmed and faded.
  args.insert(args.end(), {"gain", "-n", fmt::format("{:.2f}", peakDb)});
  if (auto failure = runSox(args, scratch, options); !failure.empty()) return failure;
  std::vector<std::uint8_t> bytes;
  if (!readFileBytes(out, bytes) || bytes.empty()) return std::string("sox wrote no sound");
  return bytes;
}

}  // namespace pelverine::pack::audio
