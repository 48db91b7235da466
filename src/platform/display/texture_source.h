#pragma once
// Where sprites get their pictures from. The hosts back it with a bounded
// cache that decodes pictures from packs; tests use a fake.

#include <string_view>
#include <vector>

#include "platform/render/renderer.h"

namespace pelverine::display {

// Maps a sprite name to an uploaded texture, loading it on first use. A texture
// holds the picture at the stage's pixels per unit.
class TextureSource {
 public:
  virtual ~TextureSource() = default;
  // Returns render::kNoTexture when the picture cannot be had; the sprite is then skipped.
  virtual render::TextureId texture(std::string_view spriteName) = 0;
  // Called before a frame with every picture it will draw, so that a source
  // can get the missing ones ready together rather than one by one.
  virtual void prepare(const std::vector<std::string_view>& spriteNames) { (void)spriteNames; }
};

}  // namespace pelverine::display
