// Pictures placed at their offsets and drawn through the stage's texture source.
#include "platform/display/sprite.h"

#include "platform/display/stage.h"

namespace pelverine::display {

Sprite::Sprite(std::string spriteName, SpriteInfo info)
    : spriteName_(std::move(spriteName)), info_(std::move(info)) {}

void Sprite::setSprite(std::string spriteName, SpriteInfo info) {
  if (spriteName == spriteName_) return;
  spriteName_ = std::move(spriteName);
  info_ = std::move(info);
  markDirty();
}

std::optional<render::Rect> Sprite::ownHitRect() const {
  if (hitArea()) return hitArea();
  return info_.hit;
}

std::optional<render::Rect> Sprite::ownBounds() const { return info_.bounds(); }

void Sprite::drawSelf(DrawContext& context) {
  TextureSource* source = context.stage.textureSource();
  if (source == nullptr) return;
  const render::TextureId texture = source->texture(spriteName_);
  if (texture == render::kNoTexture) return;
  // The texture's pixel grid is pixelsPerUnit pixels to a unit, from the top-left corner.
  const double unitsPerPixel = 1.0 / context.stage.pixelsPerUnit();
  const render::Affine map = context.transform * render::Affine::translation(info_.ox, info_.oy) *
                             render::Affine::scaling(unitsPerPixel, unitsPerPixel);
  context.renderer.drawTexture(texture, map, context.alpha, context.glow);
}

}  // namespace pelverine::display
