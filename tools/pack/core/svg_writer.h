#pragma once
// Writes the documents librsvg draws from an expanded scene: the backdrop
// (everything but sprites) and each sprite picture alone, framed by its own
// box, so librsvg rasterises only that region.

#include <pugixml.hpp>

#include <string>

#include "pack/core/scene.h"

namespace pelverine::pack {

// The whole drawing, sprites included (for measuring boxes).
std::string wholeDocument(const Scene& scene);

// The drawing without any sprite, over the full frame.
std::string backdropDocument(const Scene& scene);

// One picture: sprite `spriteId`, showing only state `stateId` (empty for a
// sprite without states), with the shared definitions, framed to `view`.
std::string pictureDocument(const Scene& scene, const std::string& spriteId,
                            const std::string& stateId, const Rect& view);

}  // namespace pelverine::pack
