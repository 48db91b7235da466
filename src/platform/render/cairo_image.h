#pragma once
// Moves pixels between Image (RGBA bytes) and Cairo image surfaces (native
// 32-bit ARGB words); both are premultiplied, so only the byte order changes.

#include <cairo.h>

#include <memory>

#include "platform/render/image.h"

namespace pelverine::render {

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

struct CairoContextDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using CairoContextPtr = std::unique_ptr<cairo_t, CairoContextDeleter>;

// A new ARGB32 surface holding a copy of `image`; null if Cairo refuses the size.
CairoSurfacePtr surfaceFromImage(const Image& image);

// A copy of an ARGB32 surface's pixels.
Image imageFromSurface(cairo_surface_t* surface);

}  // namespace pelverine::render
