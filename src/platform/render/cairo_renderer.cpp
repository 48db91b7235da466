// Offscreen drawing with Cairo, matching what the window renderer shows.
#include "platform/render/cairo_renderer.h"

#include <cmath>

#include "platform/render/image_codec.h"
#include "platform/render/stage_metrics.h"

namespace pelverine::render {

// The pixel size is rounded to whole pixels: 1.5 pixels per unit gives 1920 x 1080.
CairoRenderer::CairoRenderer(double pixelsPerUnit) : pixelsPerUnit_(pixelsPerUnit) {
  const int width = static_cast<int>(std::lround(kStageWidth * pixelsPerUnit));
  const int height = static_cast<int>(std::lround(kStageHeight * pixelsPerUnit));
  target_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  context_.reset(cairo_create(target_.get()));
}

// Planes are turned into RGBA first because surfaceFromImage reads only pixels; other images are
// used by reference, without a copy. A failed surface returns kNoTexture before an id is taken.
TextureId CairoRenderer::upload(const Image& given) {
  const Image converted = given.planes ? withPixels(given) : Image{};
  const Image& image = given.planes ? converted : given;
  CairoSurfacePtr surface = surfaceFromImage(image);
  if (!surface) return kNoTexture;
  const TextureId id = nextId_++;
  Texture texture;
  texture.surface = std::move(surface);
  texture.width = image.width;
  texture.height = image.height;
  // An image shrunk to half size has a span of 2, so its 640 pixels still cover 1280 of the
  // picture's.
  texture.pixelMap = Affine::scaling(image.pixelSpanX, image.pixelSpanY);
  // Built now because the Image is not kept, and drawHalo needs the mask for each new radius.
  texture.mask = makeAlphaMask(image);
  textures_.emplace(id, std::move(texture));
  return id;
}

void CairoRenderer::release(TextureId texture) { textures_.erase(texture); }

// The old clip must go before the paint, or only part of the picture would be cleared. SOURCE
// replaces the last frame's pixels, alpha included, where OVER would blend with them. The scale
// comes last, so later calls work in stage units.
void CairoRenderer::beginFrame(Color background) {
  cairo_t* cr = context_.get();
  cairo_reset_clip(cr);
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_scale(cr, pixelsPerUnit_, pixelsPerUnit_);
}

void CairoRenderer::setClip(const std::optional<Rect>& clip) {
  cairo_t* cr = context_.get();
  // cairo_clip can only narrow the current clip, so the old one is dropped first. Without a clip
  // the whole stage stays open.
  cairo_reset_clip(cr);
  if (!clip) return;
  cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
  cairo_clip(cr);
}

namespace {
// Cairo refuses a map that squashes the plane to a line or a point, and then
// ignores every later drawing call of the frame; such a node draws nothing
// anyway, so it is skipped.
bool drawable(const Affine& map) {
  constexpr double kSmallestArea = 1e-12;
  const double area = map.a * map.d - map.b * map.c;
  // An infinite or NaN coefficient makes the area non-finite too, so a, b, c and d need no tests
  // of their own.
  return std::isfinite(area) && std::isfinite(map.tx) && std::isfinite(map.ty) &&
         std::abs(area) > kSmallestArea;
}
}  // namespace

// Multiplies onto the current matrix, keeping the stage scale from beginFrame. Callers wrap it in
// cairo_save and cairo_restore, or the maps would pile up from one draw to the next.
void CairoRenderer::applyMap(const Affine& map) {
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, map.a, map.b, map.c, map.d, map.tx, map.ty);
  cairo_transform(context_.get(), &matrix);
}

void CairoRenderer::drawHalo(Texture& texture, const Affine& map, float alpha, const Glow& glow) {
  const int radius = haloRadiusPixels(map, glow.radius);
  // Halos are blurred once per whole-pixel radius and then reused, so small changes of scale that
  // round to the same radius cost no new blur. A null result is stored as well, and so is not
  // tried again.
  auto found = texture.halos.find(radius);
  if (found == texture.halos.end()) {
    found = texture.halos.emplace(radius, surfaceFromImage(buildHalo(texture.mask, radius))).first;
  }
  if (!found->second) return;
  const HaloPass pass = haloPass(glow, alpha);
  cairo_t* cr = context_.get();
  cairo_save(cr);
  applyMap(haloMap(map, radius));
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(found->second.get());
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  // Adding brightens what is already there. One pass cannot exceed full alpha, so stronger glows
  // repeat the mask.
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_set_source_rgba(cr, pass.tint.r, pass.tint.g, pass.tint.b, pass.tint.a);
  for (int i = 0; i < pass.passes; ++i) cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
}

// An unknown id, an alpha of zero or less, or a flattened map draws nothing. The halo goes first
// so that the picture lies over it.
void CairoRenderer::drawTexture(TextureId id, const Affine& pictureMap, float alpha,
                                const std::optional<Glow>& glow) {
  auto found = textures_.find(id);
  if (found == textures_.end() || alpha <= 0 || !drawable(pictureMap)) return;
  Texture& texture = found->second;
  // pixelMap acts first, taking texture pixels to picture pixels, then pictureMap places the
  // picture.
  const Affine map = pictureMap * texture.pixelMap;
  if (glow) drawHalo(texture, map, alpha, *glow);
  cairo_t* cr = context_.get();
  cairo_save(cr);
  applyMap(map);
  // Limits the paint to the texture's own rectangle. The clip narrows the one from setClip and
  // ends with the restore.
  cairo_rectangle(cr, 0, 0, texture.width, texture.height);
  cairo_clip(cr);
  cairo_set_source_surface(cr, texture.surface.get(), 0, 0);
  // Set after the source, because setting a source surface makes a new pattern with its own
  // filter.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void CairoRenderer::fillRect(const Rect& rect, const Affine& map, Color color) {
  if (!drawable(map)) return;
  cairo_t* cr = context_.get();
  cairo_save(cr);
  applyMap(map);
  cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  cairo_fill(cr);
  cairo_restore(cr);
}

void CairoRenderer::endFrame() {
  cairo_surface_flush(target_.get());
  ++framesDrawn_;
}

Image CairoRenderer::snapshot() const { return imageFromSurface(target_.get()); }

}  // namespace pelverine::render
