#pragma once
// Keeps the pictures the stage draws as uploaded textures, decoding them from
// their pack on first use, shrinking them to the output's detail when that is
// below the art's, and evicting the least recently used ones once the
// textures' pixels pass a budget. The budget counts pixels, not bytes, so that
// every renderer keeps the same pictures however it stores them (the window
// keeps opaque ones in less than half the memory).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display/texture_source.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"

namespace pelverine::runtime {

// The encoded picture of one sprite and the pack it came from.
struct TextureBytes {
  std::string pack;  // dropPack(pack) releases the texture again
  std::string file;  // the picture's path in the pack, quoted in errors
  std::vector<std::uint8_t> bytes;
};

class TextureCache final : public display::TextureSource {
 public:
  // Looks a sprite name up; nullopt when no loaded pack has it.
  using Loader = std::function<std::optional<TextureBytes>(std::string_view spriteName)>;
  // How the cache wants a picture: shrunk to `scale` of its size (below 1),
  // and kept as planes if it is opaque and the renderer takes them.
  struct Wanted {
    double scale = 1.0;
    bool planes = false;
  };
  // Turns bytes into a picture, as wanted or at its full size as pixels (the
  // cache then shrinks it); the default decodes WebP.
  using Decoder = std::function<std::optional<render::Image>(const TextureBytes&, const Wanted&)>;

  // The hosts' budget: this many full screens of pictures at the output's
  // detail, enough for a room, the close-ups around it and the interface, so
  // that going back and forth between neighbouring scenes draws from memory.
  static constexpr double kDefaultBudgetScreens = 12;
  // The pixels of `screens` full screens of pictures on `renderer`'s output.
  static std::size_t screensPixels(const render::Renderer& renderer, double screens);

  TextureCache(render::Renderer& renderer, Loader loader, std::size_t budgetPixels,
               Decoder decoder = {});
  ~TextureCache() override;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  render::TextureId texture(std::string_view spriteName) override;
  // Decodes the pictures among these that are not loaded yet on several
  // threads at once, and uploads them. The decoder must be safe to call from
  // several threads.
  void prepare(const std::vector<std::string_view>& spriteNames) override;

  // Releases every texture that came from `pack` and forgets its failures,
  // for when a scene or level unloads.
  void dropPack(std::string_view pack);
  void clear();

  std::size_t pixelsInUse() const { return pixelsInUse_; }
  std::size_t size() const { return entries_.size(); }
  bool contains(std::string_view spriteName) const;

 private:
  struct Entry {
    std::string name;
    std::string pack;
    render::TextureId texture = render::kNoTexture;
    std::size_t pixels = 0;
  };
  using Order = std::list<Entry>;  // most recently used first

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };

  // At most this many threads decode beside the caller.
  static constexpr std::size_t kMaxDecodeHelpers = 3;

  void followOutputDetail();
  std::optional<TextureBytes> bytesOf(std::string_view spriteName);
  Wanted wanted() const;
  std::optional<render::Image> decode(const TextureBytes& bytes, const Wanted& wanted) const;
  render::TextureId store(std::string_view spriteName, std::string pack,
                          const std::optional<render::Image>& image);
  void evictOver(std::size_t budget);
  void erase(Order::iterator entry);

  render::Renderer& renderer_;
  Loader loader_;
  Decoder decoder_;
  std::size_t budgetPixels_;
  double scale_ = 0;  // the output's detail over the art's, when last looked at
  std::size_t pixelsInUse_ = 0;
  Order order_;
  std::unordered_map<std::string, Order::iterator, Hash, std::equal_to<>> entries_;
  // Sprites whose picture failed, by pack, so a broken file is reported once
  // and not decoded again every frame.
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> failed_;
};

}  // namespace pelverine::runtime
