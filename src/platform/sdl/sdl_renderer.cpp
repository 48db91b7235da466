// Drawing the stage with SDL_RenderGeometry.
#include "platform/sdl/sdl_renderer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render/image_codec.h"
#include "platform/render/stage_metrics.h"

namespace pelverine::sdl {

namespace {
constexpr int kBytesPerPixel = 4;
constexpr float kChannelMax = 255.0f;
// Corner numbers use bit 0 for right and bit 1 for bottom, so 0 is top left and 3 bottom right.
// The two triangles share the edge between corners 1 and 2, and drawQuad must fill its vertices in
// this order.
constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 2, 1, 3};

Uint8 channel(float value) {
  return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * kChannelMax));
}

// Straight-alpha copy of a premultiplied picture, for renderers that only
// blend straight alpha.
render::Image unpremultiplied(const render::Image& image) {
  render::Image out = image;
  for (std::size_t i = 0; i + 3 < out.pixels.size(); i += kBytesPerPixel) {
    const unsigned alpha = out.pixels[i + 3];
    // Alpha 0 would divide by zero and alpha 255 would change nothing.
    if (alpha == 0 || alpha == 255) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      // Adding half of alpha rounds to nearest: a channel of 64 at alpha 128 gives (16320 + 64) /
      // 128 = 128. A channel larger than its alpha would exceed a byte, hence the cap at 255.
      out.pixels[i + k] =
          static_cast<std::uint8_t>(std::min(255u, (out.pixels[i + k] * 255u + alpha / 2) / alpha));
    }
  }
  // A filtered edge mixes in the colour of its clear neighbours, which is
  // black: clear pixels beside visible ones take the visible ones' colour, so
  // that edges do not darken.
  const auto width = static_cast<std::size_t>(out.width);
  const auto height = static_cast<std::size_t>(out.height);
  // The neighbour pass indexes by width and height, so a buffer shorter than they promise is
  // returned without it.
  if (out.pixels.size() < width * height * kBytesPerPixel) return out;
  const std::vector<std::uint8_t> straight = out.pixels;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t at = (y * width + x) * kBytesPerPixel;
      // Only the colour of clear pixels is rewritten. Their alpha stays 0, so they stay invisible
      // and never serve as a source for others: the colour spreads by exactly one pixel.
      if (straight[at + 3] != 0) continue;
      unsigned sum[3] = {0, 0, 0};
      unsigned count = 0;
      auto take = [&](std::size_t nx, std::size_t ny) {
        const std::size_t near = (ny * width + nx) * kBytesPerPixel;
        if (straight[near + 3] == 0) return;
        for (std::size_t k = 0; k < 3; ++k) sum[k] += straight[near + k];
        ++count;
      };
      // The four direct neighbours count, and the comparisons keep the unsigned coordinates from
      // wrapping below zero or running past the last row or column. Two visible neighbours with
      // red 200 and 100 give the clear pixel red 150.
      if (x > 0) take(x - 1, y);
      if (x + 1 < width) take(x + 1, y);
      if (y > 0) take(x, y - 1);
      if (y + 1 < height) take(x, y + 1);
      if (count == 0) continue;
      for (std::size_t k = 0; k < 3; ++k) {
        out.pixels[at + k] = static_cast<std::uint8_t>(sum[k] / count);
      }
    }
  }
  return out;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  // Premultiplied "over" and additive blending keep filtered edges free of
  // dark fringes; the software renderer lacks custom modes and blends straight.
  const SDL_BlendMode over = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  // Colour is added as it is, since it already carries its alpha, and the zero and one factors
  // leave the destination's alpha unchanged.
  const SDL_BlendMode add =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  // Composing a mode does not tell whether the renderer supports it; setting it on a texture does.
  // Both modes must pass, because premultiplied_ decides the pixel format and tinting for pictures
  // and halos alike.
  TexturePtr probe{
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1)};
  premultiplied_ = probe && SDL_SetTextureBlendMode(probe.get(), over) == 0 &&
                   SDL_SetTextureBlendMode(probe.get(), add) == 0;
  // Otherwise the members keep SDL's own blend and add modes, which multiply by alpha while
  // drawing and so fit the straight pixels that makeTexture then supplies.
  if (premultiplied_) {
    overBlend_ = over;
    addBlend_ = add;
  }
  SDL_RendererInfo info;
  // If the query fails, software_ and takesPlanes_ stay false, so pictures are uploaded as RGBA
  // and drawn as plain geometry.
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      takesPlanes_ = takesPlanes_ || info.texture_formats[i] == SDL_PIXELFORMAT_IYUV;
    }
    spdlog::info("renderer {} ({} alpha{})", info.name,
                 premultiplied_ ? "premultiplied" : "straight",
                 takesPlanes_ ? ", planar pictures" : "");
  }
  // The pictures' decoder gives its planes in the standard-definition range,
  // whatever their size.
  SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_BT601);
  // Gives setClip and drawQuad a valid map even before the first beginFrame.
  toOutput_ = stageToOutput();
}

SdlRenderer::~SdlRenderer() = default;

// Expects premultiplied RGBA rows without padding, and converts them first when the renderer
// blends straight alpha. The caller picks the blend mode: overBlend_ for pictures, addBlend_ for
// halos. Returns null after logging if SDL cannot make the texture.
SdlRenderer::TexturePtr SdlRenderer::makeTexture(const render::Image& image,
                                                 SDL_BlendMode blend) const {
  const render::Image& pixels = image;
  render::Image straight;
  if (!premultiplied_) straight = unpremultiplied(image);
  const render::Image& source = premultiplied_ ? pixels : straight;
  TexturePtr texture{SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height)};
  if (!texture) {
    spdlog::error("texture {}x{}: {}", image.width, image.height, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture.get(), nullptr, source.pixels.data(), image.width * kBytesPerPixel);
  SDL_SetTextureBlendMode(texture.get(), blend);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return texture;
}

// The caller must have checked that image.planes is set. SDL expects the planes in the order Y, U,
// V, here luma, blue, red; luma rows are image.width bytes long and both chroma planes have rows
// of chromaWidth.
SdlRenderer::TexturePtr SdlRenderer::makePlanarTexture(const render::Image& image) const {
  const render::Planes& planes = *image.planes;
  TexturePtr texture{SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height)};
  if (!texture || SDL_UpdateYUVTexture(texture.get(), nullptr, planes.luma.data(), image.width,
                                       planes.blue.data(), planes.chromaWidth, planes.red.data(),
                                       planes.chromaWidth) != 0) {
    spdlog::error("planar texture {}x{}: {}", image.width, image.height, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), overBlend_);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return texture;
}

// Ids count up from 1 and are not reused after release, so a stale id finds nothing in textures_
// rather than another picture. An id is used up only when the texture exists.
render::TextureId SdlRenderer::upload(const render::Image& given) {
  if (given.empty()) return render::kNoTexture;
  TexturePtr texture;
  render::Image converted;
  if (given.planes && takesPlanes_) {
    texture = makePlanarTexture(given);
  } else if (given.planes) {
    converted = render::withPixels(given);
  }
  const render::Image& image = converted.empty() ? given : converted;
  if (!texture) texture = makeTexture(image, overBlend_);
  if (!texture) return render::kNoTexture;
  const render::TextureId id = nextId_++;
  // pixelMap lets a picture be stored at another resolution than it is drawn: 100 pixels with a
  // span of 2 cover 200 units. The alpha mask is kept because drawHalo builds halos later, when
  // the picture's pixels are no longer at hand.
  textures_.emplace(id, Texture{std::move(texture),
                                image.width,
                                image.height,
                                render::Affine::scaling(image.pixelSpanX, image.pixelSpanY),
                                render::makeAlphaMask(image),
                                {}});
  return id;
}

// Erasing the entry also destroys its cached halos through their deleters; an unknown id does
// nothing.
void SdlRenderer::release(render::TextureId texture) { textures_.erase(texture); }

double SdlRenderer::pixelsPerUnit() const {
  // A stretched output keeps the detail of its longer axis.
  const render::Affine toOutput = stageToOutput();
  // On a 2560x1080 output the 1280x720 stage is scaled by 2 across and 1.5 down, so this returns
  // 2.
  return std::max(toOutput.a, toOutput.d);
}

// The axes scale independently, so an output of another shape than the stage stretches the picture
// instead of leaving bars.
render::Affine SdlRenderer::stageToOutput() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return render::Affine::scaling(static_cast<double>(width) / render::kStageWidth,
                                 static_cast<double>(height) / render::kStageHeight);
}

void SdlRenderer::beginFrame(render::Color background) {
  // The map is refreshed once here and then used for the whole frame, so a resize takes effect
  // between frames and clips and quads agree with each other.
  toOutput_ = stageToOutput();
  // SDL keeps the clip from frame to frame, so one left by the last setClip would cut off this
  // frame's drawing.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, channel(background.r), channel(background.g),
                         channel(background.b), channel(background.a));
  SDL_RenderClear(renderer_);
  // fillRect and fillAligned rely on this draw mode for translucent colours.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::setClip(const std::optional<render::Rect>& clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const render::Rect box = clip->transformed(toOutput_);
  // Edges are rounded, not the size, so two clips that share an edge still meet exactly. With x
  // 10.4 and width 10.4 the edges become 10 and 21, a width of 11, where rounding the width alone
  // would give 10.
  const int left = static_cast<int>(std::lround(box.x));
  const int top = static_cast<int>(std::lround(box.y));
  const int right = static_cast<int>(std::lround(box.x + box.width));
  const int bottom = static_cast<int>(std::lround(box.y + box.height));
  // SDL treats an empty clip rectangle as no clip at all, so an empty clip
  // becomes a one-pixel box outside the output.
  SDL_Rect rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
  if (rect.w == 0 || rect.h == 0) rect = SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &rect);
}

// White at alpha 0.5 becomes (128, 128, 128, 128) for premultiplied textures and (255, 255, 255,
// 128) for straight ones.
SDL_Color SdlRenderer::modulation(float r, float g, float b, float a) const {
  // Premultiplied textures scale every channel by alpha; straight ones only alpha.
  if (premultiplied_) return SDL_Color{channel(r * a), channel(g * a), channel(b * a), channel(a)};
  return SDL_Color{channel(r), channel(g), channel(b), channel(a)};
}

// Maps a quad of the given size, with its corner at the origin, through `map` and on to output
// pixels. Accelerated renderers get one pair of triangles; the software renderer gets a fill, a
// copy or tiles, depending on the shape. A null texture means a solid colour.
void SdlRenderer::drawQuad(SDL_Texture* texture, double width, double height,
                           const render::Affine& map, SDL_Color color) {
  const render::Affine full = toOutput_ * map;
  if (software_ && texture == nullptr && full.b == 0 && full.c == 0) {
    fillAligned(full.tx, full.ty, full.a * width, full.d * height, color);
    return;
  }
  // The software renderer samples triangles without filtering, but copies
  // smoothly: an upright, turned, scaled or mirrored picture goes as a copy.
  if (software_ && texture != nullptr && std::abs(full.a * full.c + full.b * full.d) < 1e-9) {
    copyTurned(texture, width, height, full, color);
    return;
  }
  // The software renderer's triangles go wrong past about half a million
  // pixels (a full-window backdrop crashes it), so it gets large quads in tiles.
  int tiles = 1;
  if (software_) {
    // Bounding box of the mapped corners in output pixels, since the quad may be skewed.
    double left = 0, top = 0, right = 0, bottom = 0;
    for (int corner = 0; corner < 4; ++corner) {
      double x = 0, y = 0;
      full.apply((corner & 1) != 0 ? width : 0, (corner & 2) != 0 ? height : 0, x, y);
      left = corner == 0 ? x : std::min(left, x);
      right = corner == 0 ? x : std::max(right, x);
      top = corner == 0 ? y : std::min(top, y);
      bottom = corner == 0 ? y : std::max(bottom, y);
    }
    const double extent = std::max(right - left, bottom - top);
    // An extent of 1200 pixels gives ceil(2.34) = 3, so nine tiles. The lower bound keeps a quad
    // of no extent from dividing by zero tiles, and the upper one limits a quad to 256 tiles.
    tiles = std::clamp(static_cast<int>(std::ceil(extent / kSoftwareTilePixels)), 1, kMaxTiles);
  }
  for (int row = 0; row < tiles; ++row) {
    for (int column = 0; column < tiles; ++column) {
      std::array<SDL_Vertex, 4> vertices{};
      for (int corner = 0; corner < 4; ++corner) {
        // Neighbouring tiles get their common edge from the same sum, such as (0 + 1) / 3 and (1 +
        // 0) / 3, so their vertices coincide and no seam opens. The same fractions serve as
        // texture coordinates.
        const double u = (column + ((corner & 1) != 0 ? 1.0 : 0.0)) / tiles;
        const double v = (row + ((corner & 2) != 0 ? 1.0 : 0.0)) / tiles;
        double x = 0, y = 0;
        full.apply(u * width, v * height, x, y);
        auto& vertex = vertices[static_cast<std::size_t>(corner)];
        vertex.position = SDL_FPoint{static_cast<float>(x), static_cast<float>(y)};
        vertex.color = color;
        vertex.tex_coord = SDL_FPoint{static_cast<float>(u), static_cast<float>(v)};
      }
      SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                         kQuadIndices.data(), static_cast<int>(kQuadIndices.size()));
    }
  }
}

// Splits the map into the scales, angle and flip that SDL_RenderCopyExF takes. This works only
// when the axes are at right angles, which drawQuad checks first.
void SdlRenderer::copyTurned(SDL_Texture* texture, double width, double height,
                             const render::Affine& full, SDL_Color color) {
  // full = rotation * scaling (* a mirror across the picture's upright axis).
  const bool mirrored = full.a * full.d - full.b * full.c < 0;
  // Negating the first axis takes the mirror out, leaving a pure rotation for atan2. An
  // upside-down picture (a = 1, d = -1) becomes a half turn plus a horizontal flip, which is the
  // same as a vertical flip.
  const double a = mirrored ? -full.a : full.a;
  const double b = mirrored ? -full.b : full.b;
  const double scaleX = std::hypot(full.a, full.b);
  const double scaleY = std::hypot(full.c, full.d);
  double centreX = 0, centreY = 0;
  full.apply(width / 2, height / 2, centreX, centreY);
  // SDL turns the copy about the target's centre, so the unturned rectangle is laid around the
  // point where the picture's centre lands.
  const SDL_FRect target{static_cast<float>(centreX - scaleX * width / 2),
                         static_cast<float>(centreY - scaleY * height / 2),
                         static_cast<float>(scaleX * width), static_cast<float>(scaleY * height)};
  constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
  // SDL stores these on the texture, so they are set for each copy; otherwise the last tint would
  // carry over.
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyExF(renderer_, texture, nullptr, &target, std::atan2(b, a) * kDegreesPerRadian,
                    nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SdlRenderer::fillAligned(double x, double y, double width, double height, SDL_Color color) {
  // A negative size runs from the corner the other way.
  const SDL_FRect target{static_cast<float>(std::min(x, x + width)),
                         static_cast<float>(std::min(y, y + height)),
                         static_cast<float>(std::abs(width)), static_cast<float>(std::abs(height))};
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &target);
}

// Halos are built on first use and cached by their radius in pixels, so a changed scale can need a
// new one while repeated frames reuse it. An empty halo is cached as null, which keeps it from
// being built again.
void SdlRenderer::drawHalo(Texture& texture, const render::Affine& map, float alpha,
                           const render::Glow& glow) {
  const int radius = render::haloRadiusPixels(map, glow.radius);
  auto found = texture.halos.find(radius);
  if (found == texture.halos.end()) {
    const render::Image halo = render::buildHalo(texture.mask, radius);
    found =
        texture.halos.emplace(radius, halo.empty() ? nullptr : makeTexture(halo, addBlend_)).first;
  }
  if (!found->second) return;
  int width = 0;
  int height = 0;
  // The halo's own size is needed, not the picture's, because the blur is a separate texture.
  SDL_QueryTexture(found->second.get(), nullptr, nullptr, &width, &height);
  const render::HaloPass pass = render::haloPass(glow, alpha);
  const SDL_Color color = modulation(pass.tint.r, pass.tint.g, pass.tint.b, pass.tint.a);
  // Each pass adds light on top of the last, so repeating the quad strengthens the glow beyond
  // what one tint can give.
  for (int i = 0; i < pass.passes; ++i) {
    drawQuad(found->second.get(), width, height, render::haloMap(map, radius), color);
  }
}

void SdlRenderer::drawTexture(render::TextureId id, const render::Affine& pictureMap, float alpha,
                              const std::optional<render::Glow>& glow) {
  auto found = textures_.find(id);
  if (found == textures_.end() || alpha <= 0) return;
  Texture& texture = found->second;
  // The rightmost map applies first: texture pixels to picture units, then the picture's place on
  // the stage.
  const render::Affine map = pictureMap * texture.pixelMap;
  // The halo goes first so that the picture covers its middle.
  if (glow) drawHalo(texture, map, alpha, *glow);
  drawQuad(texture.texture.get(), texture.width, texture.height, map,
           modulation(1, 1, 1, std::min(alpha, 1.0f)));
}

void SdlRenderer::fillRect(const render::Rect& rect, const render::Affine& map,
                           render::Color color) {
  // Untextured geometry blends straight colour with the renderer's draw mode.
  const SDL_Color straight{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
  // The translation applies first, moving the quad from the origin to the rectangle's corner
  // before `map` turns or scales it.
  drawQuad(nullptr, rect.width, rect.height, map * render::Affine::translation(rect.x, rect.y),
           straight);
}

void SdlRenderer::endFrame() {
  // SDL does not keep the drawn contents after presenting, so readPixels must run before this.
  SDL_RenderPresent(renderer_);
  ++framesDrawn_;
}

// The image has the output's pixel size, not the stage's, and is empty if SDL cannot read the
// frame.
render::Image SdlRenderer::readPixels() const {
  render::Image image;
  SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height) * kBytesPerPixel);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                           image.width * kBytesPerPixel) != 0) {
    spdlog::error("reading the frame back: {}", SDL_GetError());
    return {};
  }
  return image;
}

}  // namespace pelverine::sdl
