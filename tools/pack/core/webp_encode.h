#pragma once
// Encodes baked pictures as WebP for the pack: lossy colour with an exact
// alpha channel, which keeps painted scenes small and edges clean.

#include <cstdint>
#include <vector>

#include "platform/render/image.h"

namespace pelverine::pack {

inline constexpr float kWebpQuality = 86;

// WebP bytes of a premultiplied RGBA image. Throws std::runtime_error on failure.
std::vector<std::uint8_t> encodeWebp(const render::Image& image, bool withAlpha);

}  // namespace pelverine::pack
