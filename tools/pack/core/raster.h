#pragma once
// Draws SVG text to pixels with librsvg, and measures elements' boxes.

#include <librsvg/rsvg.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pack/core/scene.h"
#include "platform/render/image.h"

namespace pelverine::pack {

// Renders a whole SVG document (its viewBox) to width x height pixels,
// premultiplied RGBA. Throws std::runtime_error with librsvg's reason.
render::Image rasterise(std::string_view svg, int width, int height);

// A parsed document to measure elements in, in its viewBox's units.
class SvgLayout {
 public:
  explicit SvgLayout(std::string_view svg);  // throws std::runtime_error
  ~SvgLayout();
  SvgLayout(const SvgLayout&) = delete;
  SvgLayout& operator=(const SvgLayout&) = delete;

  // The box that element `id` paints (strokes and filter reach included), or
  // nullopt if it paints nothing.
  std::optional<Rect> inkBox(const std::string& id) const;

 private:
  RsvgHandle* handle_ = nullptr;
};

}  // namespace pelverine::pack
