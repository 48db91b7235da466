#pragma once
// The packs the game has open, made available by name to the display tree
// (symbols and pictures) and to the sound player.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/clip_library.h"
#include "platform/pack/expected.h"
#include "platform/pack/pack_reader.h"
#include "platform/runtime/texture_cache.h"
#include "platform/sound/audio.h"

namespace pelverine::content {

// Keeps every open pack, loads its symbols into the clip library and its sounds
// into the player, and hands picture bytes to the texture cache on demand. A
// pack that fails to load is not added and keeps none of its sounds.
class PackShelf {
 public:
  PackShelf(display::ClipLibrary& library, sound::Audio& audio);

  // Opens a built-in pack file (unsigned) and adds it under `packName`.
  pack::Expected<pack::Done> addFile(const std::string& packName,
                                     const std::filesystem::path& path);
  // Adds an opened pack (built in, or downloaded and already verified).
  pack::Expected<pack::Done> add(const std::string& packName, pack::PackReader reader);
  // Forgets a pack and its sounds, and tells the listener, which drops the
  // pack's textures: another pack may use the same sprite names.
  void remove(std::string_view packName);
  void setRemovedListener(std::function<void(std::string_view packName)> listener) {
    removed_ = std::move(listener);
  }
  bool has(std::string_view packName) const;

  // The encoded picture of a sprite, from the pack added last that has it.
  std::optional<runtime::TextureBytes> spriteBytes(std::string_view spriteName) const;
  // A file of a pack (such as a level's data/level.yaml) as text, or the
  // reason it cannot be read.
  pack::Expected<std::string> readText(std::string_view packName, std::string_view entry) const;

  // A loader for runtime::TextureCache that reads through this shelf.
  runtime::TextureCache::Loader textureLoader() const;

 private:
  struct OpenPack {
    std::string name;
    pack::PackReader reader;
    std::vector<std::string> sounds;
    std::map<std::string, std::string, std::less<>> spriteFiles;  // sprite name -> entry
  };

  display::ClipLibrary& library_;
  sound::Audio& audio_;
  std::vector<OpenPack> packs_;  // in the order they were added
  std::function<void(std::string_view)> removed_;
};

}  // namespace pelverine::content
