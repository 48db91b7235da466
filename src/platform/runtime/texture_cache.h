#pragma once
// Keeps the pictures the stage draws as uploaded textures, decoding them from
// their pack on first use, shrinking them to the output's detail when that is
// below the art's, and evicting the least recently used ones once the
// textures' total size passes a budget.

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
  // Turns bytes into a picture; the default decodes WebP.
  using Decoder = std::function<std::optional<render::Image>(const TextureBytes&)>;

  static constexpr std::size_t kDefaultBudgetBytes = std::size_t{256} << 20;

  TextureCache(render::Renderer& renderer, Loader loader,
               std::size_t budgetBytes = kDefaultBudgetBytes, Decoder decoder = {});
  ~TextureCache() override;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  render::TextureId texture(std::string_view spriteName) override;

  // Releases every texture that came from `pack` and forgets its failures,
  // for when a scene or level unloads.
  void dropPack(std::string_view pack);
  void clear();

  std::size_t bytesInUse() const { return bytesInUse_; }
  std::size_t size() const { return entries_.size(); }
  bool contains(std::string_view spriteName) const;

 private:
  struct Entry {
    std::string name;
    std::string pack;
    render::TextureId texture = render::kNoTexture;
    std::size_t bytes = 0;
  };
  using Order = std::list<Entry>;  // most recently used first

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };

  void evictOver(std::size_t budget);
  void erase(Order::iterator entry);

  render::Renderer& renderer_;
  Loader loader_;
  Decoder decoder_;
  std::size_t budgetBytes_;
  double scale_ = 0;  // the output's detail over the art's, when last looked at
  std::size_t bytesInUse_ = 0;
  Order order_;
  std::unordered_map<std::string, Order::iterator, Hash, std::equal_to<>> entries_;
  // Sprites whose picture failed, by pack, so a broken file is reported once
  // and not decoded again every frame.
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> failed_;
};

}  // namespace pelverine::runtime
