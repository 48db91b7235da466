#include "pack/core/raster.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/render/cairo_image.h"

namespace pelverine::pack {

namespace {

struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() {
    if (error) g_error_free(error);
  }
  std::string text() const { return error ? error->message : "unknown error"; }
};

RsvgHandle* load(std::string_view svg) {
  ErrorHolder e;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &e.error);
  if (!handle) throw std::runtime_error("librsvg cannot read the drawing: " + e.text());
  return handle;
}

}  // namespace

render::Image rasterise(std::string_view svg, int width, int height) {
  RsvgHandle* handle = load(svg);
  render::CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  render::CairoContextPtr cr(cairo_create(surface.get()));
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  ErrorHolder e;
  const gboolean ok = rsvg_handle_render_document(handle, cr.get(), &viewport, &e.error);
  g_object_unref(handle);
  if (!ok) throw std::runtime_error("librsvg cannot draw: " + e.text());
  cairo_surface_flush(surface.get());
  return render::imageFromSurface(surface.get());
}

SvgLayout::SvgLayout(std::string_view svg) : handle_(load(svg)) {}

SvgLayout::~SvgLayout() {
  if (handle_) g_object_unref(handle_);
}

std::optional<Rect> SvgLayout::inkBox(const std::string& id) const {
  RsvgRectangle viewport{0, 0, kFrameWidth, kFrameHeight};
  RsvgRectangle ink{}, logical{};
  ErrorHolder e;
  const std::string ref = "#" + id;
  if (!rsvg_handle_get_geometry_for_layer(handle_, ref.c_str(), &viewport, &ink, &logical,
                                          &e.error)) {
    return std::nullopt;
  }
  if (ink.width <= 0 || ink.height <= 0) return std::nullopt;
  return Rect{ink.x, ink.y, ink.width, ink.height};
}

}  // namespace pelverine::pack
