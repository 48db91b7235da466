// pelverine-pack: bakes, previews, checks and signs the game's packs.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <sys/resource.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "pack/bake/pack_bake.h"
#include "pack/core/files.h"
#include "pack/core/kit.h"
#include "pack/core/preview.h"
#include "pack/core/synthetic_scene.h"
#include "platform/pack/pack_keys.h"
#include "platform/pack/pack_signature.h"
#include "platform/render/image_codec.h"
#include "platform/render/image_difference.h"

namespace {

using pelverine::pack::SourceErrors;

// Both numbers must be present and lie within 16x9 and 7680x4320. "1920" alone matches one field
// and is refused. `settings` is written only after all tests pass, so a refused size leaves it
// untouched.
bool parseSize(const std::string& text, pelverine::pack::BakeSettings& settings) {
  int w = 0, h = 0;
  if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 9 || w > 7680 || h > 4320)
    return false;
  settings.width = w;
  settings.height = h;
  return true;
}

// Prints the errors and doubles as the exit code: 0 for an empty list, 1 otherwise. The check
// command and the handler at the end of main share it.
int report(const std::vector<pelverine::pack::SourceError>& errors) {
  for (const auto& e : errors) std::cerr << e.message() << "\n";
  return errors.empty() ? 0 : 1;
}

// Prints the reason itself, so the caller only has to return an exit code. The text comes back as
// read; parsing it is left to the caller.
std::optional<std::string> readKey(const std::string& path) {
  auto text = pelverine::pack::readFile(path);
  if (!text) std::cerr << path << ": cannot read the key file\n";
  return text;
}

std::optional<pelverine::render::Image> readPng(const std::string& path) {
  auto bytes = pelverine::pack::readFile(path);
  if (!bytes) {
    std::cerr << path << ": cannot read\n";
    return std::nullopt;
  }
  // A reference and not a copy: the span handed to the decoder points into `bytes`, which has to
  // stay alive until decoding is done.
  const std::string& png = *bytes;
  auto decoded = pelverine::render::decodePng(
      std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), path);
  if (!decoded.ok()) {
    std::cerr << decoded.error << "\n";
    return std::nullopt;
  }
  return std::move(decoded.image);
}

// User plus system time, summed over all threads of this process. Eight threads busy for 2 seconds
// add about 16 seconds here, which is why the benchmark shows it beside wall time.
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Writes `count` made-up scenes and a description for them into `dir`, then bakes that pack twice.
// Errors from baking are not caught here but reach the handlers in main.
int runBench(std::size_t count, const std::filesystem::path& dir, const std::string& kitDir,
             pelverine::pack::PackBakeOptions options) {
  namespace fs = std::filesystem;
  // The preview command gives findKit the path of a scene file, so a made-up file name lets the
  // current folder take the place of the scene's folder. The result is made absolute because it is
  // written into a description in another folder, where a relative path could mean something else.
  const fs::path kit = fs::absolute(
      kitDir.empty() ? pelverine::pack::findKit(fs::current_path() / "here") : fs::path(kitDir));
  std::vector<std::string> props;
  for (const std::string& name : pelverine::pack::syntheticSceneProps()) {
    // Only props that this kit really has are passed on, so the scenes do not refer to missing
    // drawings.
    if (fs::exists(kit / "props" / (name + ".svg"))) props.push_back(name);
  }
  fs::create_directories(dir / "scenes");
  std::string yaml =
      fmt::format("kind: level\nnumber: 99\nversion: 1\nkit: {}\nscenes:\n", kit.generic_string());
  for (std::size_t i = 0; i < count; ++i) {
    // Padding to three digits keeps names in numeric order up to 999: scene 7 becomes
    // scene007.svg. The same name goes into the scene list below.
    const std::string name = fmt::format("scene{:03}.svg", i);
    pelverine::pack::writeFileIfChanged(dir / "scenes" / name,
                                        pelverine::pack::syntheticScene(i + 1, props));
    yaml += "  - scenes/" + name + "\n";
  }
  pelverine::pack::writeFileIfChanged(dir / "pack.yaml", yaml);
  // Without removing the old cache and archive, the first run would find earlier results and not
  // be cold. Everything in `dir`'s cache folder is lost, so nothing else should be kept there.
  fs::remove_all(dir / "cache");
  fs::remove(dir / "bench.pvpack");
  // Must be the folder cleared above; the cache chosen for normal bakes is not touched by the
  // benchmark.
  options.cacheDir = dir / "cache";

  // Wall time comes from the steady clock, which does not jump when the system time is changed.
  // CPU time is the difference between two running totals.
  auto timed = [&] {
    const double cpu = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    pelverine::pack::bakePack(dir / "pack.yaml", dir / "bench.pvpack", options);
    return std::pair(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
        cpuSeconds() - cpu);
  };
  // The order is essential: the first call fills the cache and writes the archive that the second
  // call then finds unchanged.
  const auto [coldWall, coldCpu] = timed();
  const auto [warmWall, warmCpu] = timed();
  // At least 1, so `--scenes 0` does not divide by zero in the per-scene figures.
  const double n = static_cast<double>(std::max<std::size_t>(1, count));
  std::cout << fmt::format(
      "{} scenes, {} props from the kit, {} workers\n"
      "cold: {:.2f} s wall, {:.1f} s CPU; per scene {:.3f} s wall, {:.2f} s CPU\n"
      "warm (nothing changed): {:.3f} s wall, {:.3f} s CPU\n",
      count, props.size(),
      options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency()), coldWall,
      coldCpu, coldWall / n, coldCpu / n, warmWall, warmCpu);
  return 0;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): a fault ends the tool with the library's message
int main(int argc, char** argv) {
  CLI::App app{"Bakes SVG scenes, the art kit and sound sources into the game's packs."};
  // Exactly one subcommand has to be given, so at most one of the branches below applies.
  app.require_subcommand(1);

  // Several subcommands bind the same variables: bake and check share `description`, bake and sign
  // share `out`. That works because a single run parses one subcommand, but a default set here
  // applies to each of them.
  std::string description, out, cacheDir = "build/bake-cache", size = "1920x1080";
  unsigned jobs = 0;
  auto* bake = app.add_subcommand("bake", "Bake one pack from its PACK.yaml");
  bake->add_option("pack", description, "The pack description (PACK.yaml)")->required();
  bake->add_option("-o,--output", out, "The archive to write (.pvpack)")->required();
  bake->add_option("--cache", cacheDir, "Cache folder for baked pictures and sounds");
  bake->add_option("-j,--jobs", jobs, "Worker threads (default: all cores)");
  bake->add_option("--size", size, "Output size WxH of a full frame");

  std::string scene, png;
  std::vector<std::string> stateArgs;
  std::string kitDir;
  auto* preview = app.add_subcommand("preview", "Draw one scene as a PNG, sprites in place");
  preview->add_option("scene", scene, "The scene (.svg)")->required();
  preview->add_option("-o,--output", png, "The PNG to write")->required();
  preview->add_option("--state", stateArgs,
                      "NAME for every sprite that has it, or SPRITE=NAME; repeatable");
  preview->add_option("--size", size, "Output size WxH");
  preview->add_option("--kit", kitDir,
                      "The kit folder (default: the nearest assets/kit above the scene)");

  auto* check = app.add_subcommand("check", "Validate a pack without writing anything");
  check->add_option("pack", description, "The pack description (PACK.yaml)")->required();

  std::size_t benchScenes = 40;
  std::string benchDir;
  auto* bench = app.add_subcommand(
      "bench", "Bake made-up scenes of a real room's density, cold then warm, and time it");
  bench->add_option("--scenes", benchScenes, "How many scenes (default 40)");
  bench->add_option("--out", benchDir, "Folder for the scenes, the cache and the pack")->required();
  bench->add_option("--kit", kitDir, "The kit folder (default: the nearest assets/kit above here)");
  bench->add_option("-j,--jobs", jobs, "Worker threads (default: all cores)");

  std::string imageA, imageB;
  auto* compare = app.add_subcommand(
      "compare", "Print the mean absolute difference (0..255 per channel) of two PNGs");
  compare->add_option("a", imageA, "A PNG")->required();
  compare->add_option("b", imageB, "Another PNG of the same size")->required();

  std::string keyFile;
  auto* sign = app.add_subcommand("sign", "Append an Ed25519 signature to a baked pack");
  sign->add_option("pack", out, "The baked archive (.pvpack), signed in place")->required();
  sign->add_option("--key", keyFile, "File holding the secret key (hex seed)")->required();

  std::string pubFile, secFile;
  auto* keygen = app.add_subcommand("keygen", "Make a new signing key pair");
  keygen->add_option("--public", pubFile, "Where to write the public key")->required();
  keygen
      ->add_option("--secret", secFile,
                   "Where to write the secret key (keep it out of the repository)")
      ->required();

  // The macro returns from main by itself for --help and for wrong arguments, with the exit code
  // CLI11 chooses.
  CLI11_PARSE(app, argc, argv);

  pelverine::pack::PackBakeOptions options;
  options.cacheDir = cacheDir;
  options.jobs = jobs;
  // Runs for every subcommand; those without a --size option pass with the default. A bad size
  // exits with 2, while failures in the work itself exit with 1.
  if (!parseSize(size, options.settings)) {
    std::cerr << "--size must be WxH, e.g. 1920x1080\n";
    return 2;
  }
  try {
    // Dereferencing a subcommand tells whether it was given on the command line.
    if (*bake) {
      const auto start = std::chrono::steady_clock::now();
      auto r = pelverine::pack::bakePack(description, out, options);
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::cout << fmt::format("{}: {} scenes, {} sounds, {} in {:.2f} s\n", out, r.scenes,
                               r.sounds, r.wrote ? "written" : "unchanged", seconds);
      return 0;
    }
    if (*check) return report(pelverine::pack::checkPack(description, options));
    if (*preview) {
      std::map<std::string, std::string> states;
      for (const std::string& s : stateArgs) {
        // Splits at the first '='. "door=open" sets the state of the sprite door, while a bare
        // "open" is stored under the empty name, for every sprite that has it. If a name is
        // repeated, the last value wins.
        const auto eq = s.find('=');
        if (eq == std::string::npos)
          states[""] = s;
        else
          states[s.substr(0, eq)] = s.substr(eq + 1);
      }
      // A preview draws a single scene, so all cores can go to its shapes. Pack bakes work out
      // their own share per scene.
      options.settings.renderWorkers = std::max(1u, std::thread::hardware_concurrency());
      pelverine::pack::Kit kit(
          kitDir.empty() ? pelverine::pack::findKit(scene) : std::filesystem::path(kitDir),
          pelverine::pack::findOwnProps(scene));
      auto image = pelverine::pack::previewScene(scene, kit, options.settings, states);
      auto bytes = pelverine::render::encodePng(image);
      // An empty result means that encoding failed. Testing it before the write keeps an existing
      // PNG from being replaced by an empty file.
      if (bytes.empty()) throw std::runtime_error("cannot encode the PNG");
      pelverine::pack::writeFileIfChanged(png, std::span<const std::uint8_t>(bytes));
      return 0;
    }
    if (*bench) return runBench(benchScenes, benchDir, kitDir, options);
    if (*compare) {
      // Both files are read before either is tested, so two unreadable pictures are reported in
      // one run.
      auto a = readPng(imageA), b = readPng(imageB);
      if (!a || !b) return 1;
      auto difference = pelverine::render::meanDifference(*a, *b);
      if (!difference) {
        std::cerr << "the pictures differ in size\n";
        return 1;
      }
      std::cout << fmt::format("{:.3f}\n", *difference);
      return 0;
    }
    if (*sign) {
      // The key is read and parsed before the archive is opened, so a bad key ends the command
      // early.
      auto keyText = readKey(keyFile);
      if (!keyText) return 1;
      auto key = pelverine::pack::SecretKey::fromText(*keyText);
      if (!key) {
        std::cerr << keyFile << ": not a secret key (64 hex digits)\n";
        return 1;
      }
      auto archive = pelverine::pack::readFile(out);
      if (!archive) {
        std::cerr << out << ": cannot read\n";
        return 1;
      }
      // The span points into `archive`, which therefore has to outlive the call. The pack is
      // written back to the same path only after signing succeeded, so a failed attempt leaves the
      // file as it was.
      auto signedPack = pelverine::pack::signPack(
          std::span(reinterpret_cast<const std::uint8_t*>(archive->data()), archive->size()), *key);
      if (!signedPack) {
        std::cerr << out << ": " << signedPack.error() << "\n";
        return 1;
      }
      pelverine::pack::writeFileIfChanged(out, std::span<const std::uint8_t>(signedPack.value()));
      return 0;
    }
    if (*keygen) {
      auto pair = pelverine::pack::generateKeyPair();
      pelverine::pack::writeFileIfChanged(pubFile, pair.publicKey.toText() + "\n");
      pelverine::pack::writeFileIfChanged(secFile, pair.secretKey.toText() + "\n");
      std::filesystem::permissions(
          secFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
      return 0;
    }
  } catch (const SourceErrors& e) {
    // Prints each collected problem on its own line and exits with 1.
    return report(e.errors());
  } catch (const std::exception& e) {
    // Other standard exceptions, such as the failed PNG encoding above or a filesystem error, end
    // as one line and the same exit code.
    std::cerr << "error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
