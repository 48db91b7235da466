#pragma once
// An SVG `transform` attribute read into the platform's affine map, so the
// baker can place a pre-rendered picture of an element in its parent's
// coordinates.

#include <optional>
#include <string_view>

#include "platform/render/renderer.h"

namespace pelverine::pack {

// Parses a transform list (matrix, translate, scale, rotate, skewX, skewY);
// nullopt if the text is not one. SVG's matrix(a b c d e f) is the map's
// (a, b, c, d, tx, ty).
std::optional<render::Affine> parseTransform(std::string_view text);

}  // namespace pelverine::pack
