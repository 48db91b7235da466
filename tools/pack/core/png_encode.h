#pragma once
// Encodes intermediate pictures as PNG quickly. Pictures of filtered shapes
// are handed back to librsvg inside the document and decoded at once, so
// they are compressed lightly and never filtered row by row: noise-heavy
// material pictures barely compress, and a thorough encoder spent more time
// than the filters that drew them.

#include <string>

#include "platform/render/image.h"

namespace pelverine::pack {

// PNG bytes (8-bit RGBA, straight alpha) of a premultiplied RGBA image.
// Colours are un-premultiplied with rounding, as cairo's own PNG writer
// does, so a picture decodes to the same pixels either way.
// Throws std::runtime_error if zlib fails.
std::string encodePngFast(const render::Image& image);

}  // namespace pelverine::pack
