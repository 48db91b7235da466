/*
 * Turns a pack description into one archive, or checks it without writing. Baking runs in stages:
 * scenes are sorted into waves by who borrows whose backdrop, each wave is baked in parallel, then
 * come the sounds, a level's checks, the manifest and the archive. Exceptions from the workers are
 * gathered and thrown together, so a stage starts only if the one before it had no errors. Baked
 * pictures and sounds travel between stages as cache object names, and the archive step reads
 * their bytes back from the cache.
 */
#include "pack/bake/pack_bake.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "pack/audio/sound_bake.h"
#include "pack/core/cache.h"
#include "pack/core/digest.h"
#include "pack/core/files.h"
#include "pack/core/kit.h"
#include "pack/core/pack_description.h"
#include "pack/core/pack_json.h"
#include "pack/core/parallel.h"
#include "pack/level/level_check.h"
#include "platform/pack/pack_writer.h"

namespace pelverine::pack {

namespace {

constexpr const char* kLevelKind = "level";

// hardware_concurrency may return 0 when the count is unknown, hence the floor of one worker.
unsigned workerCount(const PackBakeOptions& options) {
  return options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
}

void collect(const std::vector<std::exception_ptr>& failures, std::vector<SourceError>& errors,
             const std::filesystem::path& file) {
  for (const auto& f : failures) {
    if (!f) continue;
    try {
      std::rethrow_exception(f);
    } catch (const SourceErrors& e) {
      errors.insert(errors.end(), e.errors().begin(), e.errors().end());
    } catch (const std::exception& e) {
      errors.push_back({file, 0, "", e.what()});
    }
  }
}

// Scenes that borrow no backdrop come first; a borrower waits for its lender.
std::vector<std::vector<std::size_t>> bakeWaves(const PackDescription& d,
                                                std::vector<SourceError>& errors) {
  std::map<std::string, std::size_t> byName;
  // If two scenes share a name the later one wins. bakePack builds its map the same way, so both
  // resolve a borrowed name to the same lender.
  for (std::size_t i = 0; i < d.scenes.size(); ++i) byName[d.scenes[i].name] = i;
  std::vector<int> depth(d.scenes.size(), -1);
  std::vector<std::optional<std::size_t>> lender(d.scenes.size());
  for (std::size_t i = 0; i < d.scenes.size(); ++i) {
    if (auto borrowed = SceneBaker::borrowedScene(d.scenes[i].file)) {
      auto it = byName.find(*borrowed);
      if (it == byName.end()) {
        errors.push_back({d.scenes[i].file, 0, "kit:backdrop",
                          fmt::format("no scene '{}' in this pack", *borrowed)});
      } else {
        lender[i] = it->second;
      }
    }
  }
  std::vector<std::vector<std::size_t>> waves;
  // A scene's level is the number of lenders above it. If C borrows from B and B from A, the
  // levels are A 0, B 1 and C 2, which gives three waves.
  for (std::size_t i = 0; i < d.scenes.size(); ++i) {
    int level = 0;
    std::size_t at = i;
    // A chain without a circle among n scenes has at most n - 1 steps, so a level above n proves
    // one. Two scenes that borrow from each other stop at level 3. Without this bound the walk
    // would never end.
    while (lender[at] && level <= static_cast<int>(d.scenes.size())) {
      at = *lender[at];
      ++level;
    }
    if (level > static_cast<int>(d.scenes.size())) {
      errors.push_back(
          {d.scenes[i].file, 0, "kit:backdrop", "backdrops borrow from each other in a circle"});
      continue;
    }
    depth[i] = level;
    // A scene can come up before its lenders, so the list may grow past waves that are still
    // empty; the lenders fill them later in the loop.
    if (waves.size() <= static_cast<std::size_t>(level))
      waves.resize(static_cast<std::size_t>(level) + 1);
    waves[static_cast<std::size_t>(level)].push_back(i);
  }
  // A scene whose lender is missing still lands in a wave, so a caller must look at `errors`
  // before baking from the result.
  return waves;
}

// The pack's settings, with the cores left over when there are fewer scenes
// than workers given to drawing each scene's filtered shapes side by side.
BakeSettings sharedSettings(const PackBakeOptions& options, const PackDescription& d) {
  BakeSettings settings = options.settings;
  const std::size_t scenes = std::max<std::size_t>(1, d.scenes.size());
  // With 8 workers and 3 scenes each scene gets 8 / 3 = 2 render workers; with 20 scenes it is 8 /
  // 8 = 1. Counting at least one scene keeps the divisor above zero for a pack without scenes.
  settings.renderWorkers =
      std::max(1u, workerCount(options) /
                       static_cast<unsigned>(std::min<std::size_t>(workerCount(options), scenes)));
  return settings;
}

}  // namespace

PackBakeReport bakePack(const std::filesystem::path& description, const std::filesystem::path& out,
                        const PackBakeOptions& options) {
  const PackDescription d = readPackDescription(description);
  Kit kit(d.kit, d.props);
  BakeCache cache(options.cacheDir);
  SceneBaker baker(kit, cache, sharedSettings(options, d));
  std::vector<SourceError> errors;
  auto waves = bakeWaves(d, errors);
  if (!errors.empty()) throw SourceErrors(std::move(errors));

  // Sized once, up front: each worker writes only its own slot, and pointers to lenders from
  // earlier waves stay valid because the vector never grows.
  std::vector<BakedScene> baked(d.scenes.size());
  std::map<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < d.scenes.size(); ++i) byName[d.scenes[i].name] = i;
  for (const auto& wave : waves) {
    auto failures = runParallel(wave.size(), workerCount(options), [&](std::size_t w) {
      const std::size_t i = wave[w];
      // The lender sits in an earlier wave, so its slot is already filled and no worker of this
      // wave writes to it. The `at` lookup cannot fail, since bakeWaves has rejected unknown
      // names.
      const BakedScene* lender = nullptr;
      if (auto borrowed = SceneBaker::borrowedScene(d.scenes[i].file))
        lender = &baked[byName.at(*borrowed)];
      baked[i] = baker.bake(d.scenes[i].file, d.scenes[i].name, lender);
    });
    collect(failures, errors, description);
    if (!errors.empty()) throw SourceErrors(std::move(errors));
  }

  std::vector<std::string> soundObjects(d.sounds.size());
  auto soundFailures = runParallel(d.sounds.size(), workerCount(options), [&](std::size_t i) {
    const SoundEntry& s = d.sounds[i];
    // The key and the bake below both use the default BakeOptions. Passing other options to only
    // one of them would store a sound under a key that does not describe it.
    const std::string key = audio::contentKey(s.source);
    if (key.empty()) throw SourceErrors({{s.source, 0, "", "cannot read the sound source"}});
    soundObjects[i] = digestOf("sound" + key);
    // Returns from this task only, so a cached sound is skipped while the others go on.
    if (cache.get(soundObjects[i], "ogg")) return;
    audio::BakeResult result = audio::bakeSound(s.source);
    if (!result)
      throw SourceErrors({{result.error().file, result.error().line, "", result.error().reason}});
    cache.put(soundObjects[i], "ogg", result.ogg());
  });
  collect(soundFailures, errors, description);
  if (!errors.empty()) throw SourceErrors(std::move(errors));

  PackPictures pictures;
  for (const BakedScene& s : baked) addScene(pictures, s, options.settings);
  for (const auto& [name, symbol] : d.symbols.items()) pictures.symbols[name] = symbol;
  // A level that would not load or play as drawn is refused before it is packed.
  if (d.kind == kLevelKind) {
    // `errors` is empty here, so the assignment discards nothing.
    errors = checkLevel(d, baked, pictures);
    if (!errors.empty()) throw SourceErrors(std::move(errors));
  }
  nlohmann::json sounds = nlohmann::json::object();
  // These paths must match the ones the sounds are added under further down, or the manifest would
  // point at entries that are not in the archive.
  for (const SoundEntry& s : d.sounds) sounds[s.name] = "sounds/" + s.name + ".ogg";
  // Data files go in as they are; their bytes are part of the pack's digest.
  std::vector<std::pair<std::string, std::string>> dataFiles;
  for (const DataEntry& entry : d.data) {
    std::ifstream in(entry.file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof())
      throw SourceErrors({{description, entry.line, "", "cannot read " + entry.file.string()}});
    dataFiles.emplace_back("data/" + entry.file.filename().string(), bytes.str());
  }
  nlohmann::json manifest = {{"format", 1},
                             {"kind", d.kind},
                             {"number", d.number},
                             {"version", d.version},
                             {"pixelsPerUnit", kPixelsPerUnit * options.settings.scale()},
                             {"sprites", pictures.sprites},
                             {"symbols", pictures.symbols},
                             {"sounds", sounds}};
  if (!d.promotion.is_null()) manifest["promotion"] = d.promotion;

  // The archive's digest: if it matches the last one written to `out` and the
  // file is still there, nothing is read or written.
  Digest packDigest;
  // Pictures and sounds enter the digest as object names, so no baked bytes are read for it; data
  // files enter with their full content. The manifest's JSON object sorts its keys, so equal
  // settings dump to equal text.
  packDigest.add("pack").add(kBakeFormatVersion).add(manifest.dump());
  for (const auto& [path, object] : pictures.files) packDigest.add(path).add(object);
  for (const auto& o : soundObjects) packDigest.add(o);
  for (const auto& [path, bytes] : dataFiles) packDigest.add(path).add(bytes);
  const std::string packKey = packDigest.hex();
  std::error_code ec;
  const auto existingSize = std::filesystem::file_size(out, ec);
  // An error here usually means there is no output file yet, and the archive is then built in
  // full. Otherwise the stamp, which holds the archive's size in bytes, must equal the size on
  // disk: a stamp of 52000 does not match a file of 52100 bytes, so that one is built again.
  if (!ec) {
    auto stamp = cache.get(packKey, "stamp");
    if (stamp && *stamp == std::to_string(existingSize))
      return {d.scenes.size(), d.sounds.size(), false};
  }

  PackWriter writer;
  // Turns a failed writer call into an exception tied to the description file, so no later step
  // runs on a half-built archive.
  auto check = [&](const Expected<Done>& r) {
    if (!r) throw SourceErrors({{description, 0, "", r.error()}});
  };
  for (const auto& [path, object] : pictures.files) {
    auto bytes = cache.get(object, "webp");
    if (!bytes)
      throw SourceErrors({{description, 0, "", fmt::format("{} is missing from the cache", path)}});
    check(writer.add(path, std::vector<std::uint8_t>(bytes->begin(), bytes->end())));
  }
  for (std::size_t i = 0; i < d.sounds.size(); ++i) {
    auto bytes = cache.get(soundObjects[i], "ogg");
    if (!bytes)
      throw SourceErrors({{description, 0, "", "a baked sound is missing from the cache"}});
    check(writer.add("sounds/" + d.sounds[i].name + ".ogg",
                     std::vector<std::uint8_t>(bytes->begin(), bytes->end())));
  }
  for (const auto& [path, bytes] : dataFiles) check(writer.add(path, bytes));
  check(writer.setManifest(manifest));
  auto archive = writer.finish();
  if (!archive) throw SourceErrors({{description, 0, "", archive.error()}});
  // The stamp is stored after the write, so an exception while writing leaves no stamp behind for
  // this archive.
  const bool wrote = writeFileIfChanged(out, std::span<const std::uint8_t>(archive.value()));
  cache.put(packKey, "stamp", std::to_string(archive.value().size()));
  return {d.scenes.size(), d.sounds.size(), wrote};
}

std::vector<SourceError> checkPack(const std::filesystem::path& description,
                                   const PackBakeOptions& options) {
  std::vector<SourceError> errors;
  PackDescription d;
  try {
    d = readPackDescription(description);
  } catch (const SourceErrors& e) {
    return e.errors();
  }
  Kit kit(d.kit, d.props);
  BakeCache cache(options.cacheDir);
  SceneBaker baker(kit, cache, sharedSettings(options, d));
  // Called for its errors alone. Outlining is given no lender, so all scenes run in one batch
  // without waves, and borrowing errors are returned together with the outline failures.
  bakeWaves(d, errors);
  std::vector<BakedScene> outlined(d.scenes.size());
  auto failures = runParallel(d.scenes.size(), workerCount(options), [&](std::size_t i) {
    outlined[i] = baker.outline(d.scenes[i].file, d.scenes[i].name);
  });
  collect(failures, errors, description);
  // A level's tables are checked against its scenes, so only once they all load.
  if (d.kind == kLevelKind && errors.empty()) {
    PackPictures pictures;
    for (const BakedScene& s : outlined) addScene(pictures, s, options.settings);
    for (const auto& [name, symbol] : d.symbols.items()) pictures.symbols[name] = symbol;
    errors = checkLevel(d, outlined, pictures);
  }
  return errors;
}

}  // namespace pelverine::pack
