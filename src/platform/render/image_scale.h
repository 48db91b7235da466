#pragma once
// Shrinks pictures to the size the screen shows them at, so that a small
// window does not keep textures at the art's full resolution.

#include "platform/render/image.h"

namespace pelverine::render {

// `image` shrunk to width x height by averaging the area of the old pixels
// each new pixel covers; premultiplied pixels average without dark fringes.
// The result's pixel spans say how much of the picture each pixel stands for.
// A size that is larger on either axis, equal on both, or not positive, and a
// picture kept as planes, return a copy.
Image shrunk(const Image& image, int width, int height);

// `image` shrunk for drawing at `scale` of its size (0 < scale < 1), or
// returned as it is when the scale would save nothing.
Image shrunkToScale(Image image, double scale);

}  // namespace pelverine::render
