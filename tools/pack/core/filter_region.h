#pragma once
// Where a filter may paint: the region of an SVG <filter>, read from the
// document, and the box it gives an element. Filters are costly to measure
// and draw, so the baker measures shapes without them and adds their reach.

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "pack/core/scene.h"

namespace pelverine::pack {

// A filter region in fractions of the filtered element's box (the default
// objectBoundingBox units); `inUserSpace` regions cannot be widened that way.
struct FilterRegion {
  double x = -0.1, y = -0.1, w = 1.2, h = 1.2;
  bool inUserSpace = false;
};

// Every <filter> of the document by id.
std::map<std::string, FilterRegion> filterRegions(const pugi::xml_document& document);

// The filter id a `filter` attribute's value names ("url(#id)"), if any.
std::optional<std::string> filterId(std::string_view value);

// The region a filter covers for an element whose shapes span `box`. The
// fractions also hold for the box of a rotated element, so this is exact
// for rotations and close for skews.
Rect widen(const Rect& box, const FilterRegion& region);

}  // namespace pelverine::pack
