/*
 * Finds how far each SVG filter may paint, as a table by id, and applies an entry to a shape's
 * box. The id taken from an element's filter attribute is the key into that table, and the region
 * found there scales with the box.
 */
#include "pack/core/filter_region.h"

#include <cstdlib>
#include <string_view>

namespace pelverine::pack {

namespace {

// A length in objectBoundingBox units: a fraction, or a percentage.
double fraction(pugi::xml_attribute attribute, double fallback) {
  if (!attribute) return fallback;
  const char* text = attribute.value();
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Text that does not start with a number counts as absent; "-10%" stops at the percent sign and
  // gives -0.1.
  if (end == text) return fallback;
  return *end == '%' ? value / 100 : value;
}

}  // namespace

std::map<std::string, FilterRegion> filterRegions(const pugi::xml_document& document) {
  std::map<std::string, FilterRegion> regions;
  for (pugi::xpath_node found : document.select_nodes("//filter")) {
    const pugi::xml_node f = found.node();
    FilterRegion r;
    r.x = fraction(f.attribute("x"), r.x);
    r.y = fraction(f.attribute("y"), r.y);
    r.w = fraction(f.attribute("width"), r.w);
    r.h = fraction(f.attribute("height"), r.h);
    r.inUserSpace = std::string_view(f.attribute("filterUnits").value()) == "userSpaceOnUse";
    // With a repeated id the later filter wins.
    regions[f.attribute("id").value()] = r;
  }
  return regions;
}

std::optional<std::string> filterId(std::string_view value) {
  const auto hash = value.find('#');
  const auto close = value.rfind(')');
  if (value.substr(0, 4) != "url(" || hash == std::string_view::npos ||
      close == std::string_view::npos || close < hash) {
    return std::nullopt;
  }
  std::string_view id = value.substr(hash + 1, close - hash - 1);
  // A quoted reference such as url('#soft') leaves a quote after the id, which is dropped here.
  while (!id.empty() && (id.back() == ' ' || id.back() == '"' || id.back() == '\''))
    id.remove_suffix(1);
  return std::string(id);
}

Rect widen(const Rect& box, const FilterRegion& region) {
  // By default a box at x 50, 100 wide, becomes x 40, 120 wide.
  return {box.x + region.x * box.w, box.y + region.y * box.h, region.w * box.w, region.h * box.h};
}

}  // namespace pelverine::pack
