#pragma once
// A Renderer on an SDL_Renderer. Every picture is drawn as two triangles with
// SDL_RenderGeometry, so rotations, skews and scales land exactly where the
// display tree put them; the 1280x720 stage is stretched over the whole output.

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/render/halo.h"
#include "platform/render/renderer.h"

namespace pelverine::sdl {

class SdlRenderer final : public render::Renderer {
 public:
  // Draws with `renderer`, which must outlive this object.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  render::TextureId upload(const render::Image& given) override;
  void release(render::TextureId texture) override;
  double pixelsPerUnit() const override;
  bool takesPlanes() const override { return takesPlanes_; }
  void beginFrame(render::Color background) override;
  void setClip(const std::optional<render::Rect>& clip) override;
  void drawTexture(render::TextureId id, const render::Affine& pictureMap, float alpha,
                   const std::optional<render::Glow>& glow) override;
  void fillRect(const render::Rect& rect, const render::Affine& map, render::Color color) override;
  void endFrame() override;

  // The output as drawn so far (before endFrame presents it), for tests and screenshots.
  render::Image readPixels() const;
  // The map from stage units to output pixels for the current output size.
  render::Affine stageToOutput() const;
  int framesDrawn() const { return framesDrawn_; }
  // False on renderers without custom blending, which get straight alpha instead.
  bool premultiplied() const { return premultiplied_; }

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

  struct Texture {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    render::Affine pixelMap;  // from the texture's pixels to the picture's
    render::AlphaMask mask;
    std::map<int, TexturePtr> halos;  // by blur radius
  };

  TexturePtr makeTexture(const render::Image& image, SDL_BlendMode blend) const;
  TexturePtr makePlanarTexture(const render::Image& image) const;
  void drawQuad(SDL_Texture* texture, double width, double height, const render::Affine& map,
                SDL_Color color);
  // Fills an unrotated quad with a colour.
  void fillAligned(double x, double y, double width, double height, SDL_Color color);
  // Draws an upright, turned, scaled or mirrored quad (no shear) as a copy.
  void copyTurned(SDL_Texture* texture, double width, double height, const render::Affine& full,
                  SDL_Color color);
  void drawHalo(Texture& texture, const render::Affine& map, float alpha, const render::Glow& glow);
  SDL_Color modulation(float r, float g, float b, float a) const;

  SDL_Renderer* renderer_;
  bool premultiplied_ = true;
  bool takesPlanes_ = false;  // the renderer draws Y'CbCr textures
  bool software_ = false;     // SDL's own software renderer
  // The software renderer's quads are cut into tiles at most this wide.
  static constexpr double kSoftwareTilePixels = 512;
  static constexpr int kMaxTiles = 16;
  SDL_BlendMode overBlend_ = SDL_BLENDMODE_BLEND;
  SDL_BlendMode addBlend_ = SDL_BLENDMODE_ADD;
  render::Affine toOutput_;
  std::unordered_map<render::TextureId, Texture> textures_;
  render::TextureId nextId_ = 1;
  int framesDrawn_ = 0;
};

}  // namespace pelverine::sdl
