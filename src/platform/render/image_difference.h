#pragma once
// How far apart two pictures look, as one number: the mean absolute
// difference per channel, for checking that two ways of drawing agree.

#include <optional>

#include "platform/render/image.h"

namespace pelverine::render {

// Mean of |a - b| over every channel of every pixel, 0..255; nullopt if the
// sizes differ.
std::optional<double> meanDifference(const render::Image& a, const render::Image& b);

}  // namespace pelverine::render
