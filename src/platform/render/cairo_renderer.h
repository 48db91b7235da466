#pragma once
// A Renderer that paints into an offscreen Cairo image. The headless host draws
// frames with it, and tests read its pixels.

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/render/cairo_image.h"
#include "platform/render/halo.h"
#include "platform/render/renderer.h"

namespace pelverine::render {

class CairoRenderer final : public Renderer {
 public:
  // The picture is the 1280x720 stage at `pixelsPerUnit` pixels per unit.
  explicit CairoRenderer(double pixelsPerUnit = 1.0);

  TextureId upload(const Image& given) override;
  void release(TextureId texture) override;
  double pixelsPerUnit() const override { return pixelsPerUnit_; }
  void beginFrame(Color background) override;
  void setClip(const std::optional<Rect>& clip) override;
  void drawTexture(TextureId id, const Affine& pictureMap, float alpha,
                   const std::optional<Glow>& glow) override;
  void fillRect(const Rect& rect, const Affine& map, Color color) override;
  void endFrame() override;

  // The last finished frame.
  Image snapshot() const;
  int framesDrawn() const { return framesDrawn_; }
  std::size_t textureCount() const { return textures_.size(); }

 private:
  struct Texture {
    CairoSurfacePtr surface;
    int width = 0;
    int height = 0;
    Affine pixelMap;  // from the texture's pixels to the picture's
    AlphaMask mask;
    std::map<int, CairoSurfacePtr> halos;  // by blur radius
  };

  void drawHalo(Texture& texture, const Affine& map, float alpha, const Glow& glow);
  void applyMap(const Affine& map);

  double pixelsPerUnit_;
  CairoSurfacePtr target_;
  CairoContextPtr context_;
  std::unordered_map<TextureId, Texture> textures_;
  TextureId nextId_ = 1;
  int framesDrawn_ = 0;
};

}  // namespace pelverine::render
