#pragma once
// One scene as one picture, sprites composited in place, for looking at a
// scene while drawing it.

#include <filesystem>
#include <map>
#include <string>

#include "pack/core/scene_bake.h"
#include "platform/render/image.h"

namespace pelverine::pack {

class Kit;

// `states`: "" -> NAME picks state NAME on every sprite that has it;
// "sprite" -> NAME picks it on that sprite. A borrowed backdrop is read from
// the scene of that name in the same folder. Throws SourceErrors.
render::Image previewScene(const std::filesystem::path& file, Kit& kit,
                           const BakeSettings& settings,
                           const std::map<std::string, std::string>& states);

// The kit folder for a scene: the nearest "assets/kit" or "kit" above it.
std::filesystem::path findKit(const std::filesystem::path& scene);
// The own props of the pack `scene` belongs to: props/ beside the nearest
// pack.yaml above it; empty when there is none.
std::filesystem::path findOwnProps(const std::filesystem::path& scene);

}  // namespace pelverine::pack
