#pragma once
// How far apart two pictures look, as one number: the mean absolute
// difference per channel, for checking that a faster bake keeps the look.

#include <optional>

#include "platform/render/image.h"

namespace pelverine::pack {

// Mean of |a - b| over every channel of every pixel, 0..255; nullopt if the
// sizes differ.
std::optional<double> meanDifference(const render::Image& a, const render::Image& b);

}  // namespace pelverine::pack
