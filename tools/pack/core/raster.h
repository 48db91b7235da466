#pragma once
// Draws SVG text to pixels with librsvg, and measures elements' boxes.

#include <librsvg/rsvg.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pack/core/filter_region.h"
#include "pack/core/scene.h"
#include "platform/render/image.h"

namespace pelverine::pack {

// Renders a whole SVG document (its viewBox) to width x height pixels,
// premultiplied RGBA. Filtered elements are drawn first, each framed to its
// own reach on up to `workers` threads, and placed back as pictures: a
// filter costs librsvg the area it renders into, not the element's size.
// Throws std::runtime_error with librsvg's reason.
render::Image rasterise(std::string_view svg, int width, int height, unsigned workers = 1);

// The same in one librsvg pass, filters drawn in place.
render::Image rasteriseDirect(std::string_view svg, int width, int height);

// A parsed document to measure elements in, in its viewBox's units. Shapes
// are measured without their filters (librsvg would run them to measure)
// and each filter's region is added to the box.
class SvgLayout {
 public:
  explicit SvgLayout(std::string_view svg);  // throws std::runtime_error
  ~SvgLayout();
  SvgLayout(const SvgLayout&) = delete;
  SvgLayout& operator=(const SvgLayout&) = delete;

  // The box that element `id` paints (strokes and filter reach included), or
  // nullopt if it paints nothing.
  std::optional<Rect> inkBox(const std::string& id) const;

  // The box of the shapes element `id` draws, strokes included, filters not.
  std::optional<Rect> drawnBox(const std::string& id) const;

 private:
  struct Geometry {
    Rect ink, logical;
  };
  std::optional<Geometry> geometry(const std::string& id) const;

  pugi::xml_document document_;  // filters removed, filtered elements given ids
  std::map<std::string, FilterRegion> regions_;
  RsvgHandle* handle_ = nullptr;
};

}  // namespace pelverine::pack
