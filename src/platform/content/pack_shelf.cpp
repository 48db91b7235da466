/*
 * Takes packs apart into content the rest of the game asks for by name. Adding one clears any pack
 * of the same name, loads its symbols, indexes its sprite entries and registers its sounds, and
 * only a pack that gets through all of that joins packs_. Pictures and texts stay in the pack's
 * reader until they are requested, so a missing picture entry shows up at its first use and not
 * when the pack is added. The order of packs_ decides which pack answers for a sprite name that
 * several share.
 */
#include "platform/content/pack_shelf.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace pelverine::content {

PackShelf::PackShelf(display::ClipLibrary& library, sound::Audio& audio)
    : library_(library), audio_(audio) {}

pack::Expected<pack::Done> PackShelf::addFile(const std::string& packName,
                                              const std::filesystem::path& path) {
  auto reader = pack::PackReader::openFile(path);
  if (!reader) {
    return pack::PackError{reader.error()};
  }
  return add(packName, std::move(reader).value());
}

// The removal runs before the new content is checked, so after a failed add no pack is open under
// this name.
pack::Expected<pack::Done> PackShelf::add(const std::string& packName, pack::PackReader reader) {
  // A pack added again replaces the old one; its sounds share names with the new.
  remove(packName);
  const nlohmann::json& document = reader.manifest().document;
  OpenPack entry{packName, std::move(reader), {}, {}};

  // Symbols first: a malformed definition rejects the pack before any sound or
  // picture of it becomes visible. (Symbols already loaded stay in the
  // library; nothing reaches them without the pack's other content.)
  try {
    library_.load(document, packName);
  } catch (const display::ClipFormatError& error) {
    return pack::PackError{error.what()};
  }

  if (auto sprites = document.find("sprites"); sprites != document.end() && sprites->is_object()) {
    for (const auto& [name, info] : sprites->items()) {
      // An entry without a textual "file" is passed over and does not reject the pack; spriteBytes
      // then finds no such sprite in it.
      if (info.is_object() && info.contains("file") && info["file"].is_string()) {
        entry.spriteFiles.emplace(name, info["file"].get<std::string>());
      }
    }
  }

  if (auto sounds = document.find("sounds"); sounds != document.end() && sounds->is_object()) {
    for (const auto& [name, file] : sounds->items()) {
      // Each of the three ways a sound can fail fills this text, so that one block below does the
      // undoing for them all.
      std::string problem;
      if (!file.is_string()) {
        problem = fmt::format("{}: sound '{}' has no file name", packName, name);
      } else if (auto bytes = entry.reader.read(file.get<std::string>()); !bytes) {
        problem = bytes.error();
      } else if (!audio_.registerSound(name, bytes.value())) {
        problem = fmt::format("{}: sound '{}' could not be decoded", packName, name);
      }
      if (!problem.empty()) {
        // Holds just the names registered by this call: if the third sound fails, the first two
        // are taken back and the third was never listed.
        for (const auto& registered : entry.sounds) {
          audio_.unregisterSound(registered);
        }
        return pack::PackError{problem};
      }
      entry.sounds.push_back(name);
    }
  }

  // Everything the game uses of the description is in the library and the
  // tables above now.
  entry.reader.forgetDocument();
  // The back of the list is the newest place, which spriteBytes searches first.
  packs_.push_back(std::move(entry));
  spdlog::debug("pack {} added", packName);
  return pack::Done{};
}

void PackShelf::remove(std::string_view packName) {
  auto found = std::find_if(packs_.begin(), packs_.end(),
                            [&](const OpenPack& pack) { return pack.name == packName; });
  if (found == packs_.end()) {
    return;
  }
  for (const auto& sound : found->sounds) {
    audio_.unregisterSound(sound);
  }
  // Copied because erasing destroys the entry that owns the text. The listener runs last, when
  // has() already answers false for this name.
  const std::string name = found->name;
  packs_.erase(found);
  if (removed_) removed_(name);
}

bool PackShelf::has(std::string_view packName) const {
  return std::any_of(packs_.begin(), packs_.end(),
                     [&](const OpenPack& pack) { return pack.name == packName; });
}

std::optional<runtime::TextureBytes> PackShelf::spriteBytes(std::string_view spriteName) const {
  // Newest first: with packs A and then B both holding "hero", B's picture is returned, and A's
  // again once B is removed.
  for (auto pack = packs_.rbegin(); pack != packs_.rend(); ++pack) {
    auto file = pack->spriteFiles.find(spriteName);
    if (file == pack->spriteFiles.end()) {
      continue;
    }
    auto bytes = pack->reader.read(file->second);
    // A failed read ends the search; an older pack's picture of the same name is not used in its
    // place.
    if (!bytes) {
      spdlog::error("{}", bytes.error());
      return std::nullopt;
    }
    return runtime::TextureBytes{pack->name, file->second, std::move(bytes).value()};
  }
  return std::nullopt;
}

pack::Expected<std::string> PackShelf::readText(std::string_view packName,
                                                std::string_view entry) const {
  auto found = std::find_if(packs_.begin(), packs_.end(),
                            [&](const OpenPack& pack) { return pack.name == packName; });
  if (found == packs_.end()) {
    return pack::PackError{"no pack '" + std::string(packName) + "' is open"};
  }
  return found->reader.readText(entry);
}

runtime::TextureCache::Loader PackShelf::textureLoader() const {
  // The loader keeps a pointer to this shelf, so the shelf must outlive whatever holds the loader.
  return [this](std::string_view spriteName) { return spriteBytes(spriteName); };
}

}  // namespace pelverine::content
