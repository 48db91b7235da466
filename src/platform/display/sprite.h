#pragma once
// A node that shows one picture from a pack.

#include <string>

#include "platform/display/node.h"
#include "platform/display/sprite_info.h"

namespace pelverine::display {

// Draws the texture of a named picture at the offset and size its SpriteInfo
// gives. It is hit inside the picture's hit rectangle unless a hit area is set.
class Sprite : public Node {
 public:
  Sprite(std::string spriteName, SpriteInfo info);

  const std::string& spriteName() const { return spriteName_; }
  const SpriteInfo& info() const { return info_; }
  void setSprite(std::string spriteName, SpriteInfo info);

  std::optional<render::Rect> ownHitRect() const override;
  std::optional<render::Rect> ownBounds() const override;
  void drawSelf(DrawContext& context) override;
  std::string_view pictureName() const override { return spriteName_; }

 private:
  std::string spriteName_;
  SpriteInfo info_;
};

}  // namespace pelverine::display
