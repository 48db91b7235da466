#pragma once
// Turns baked scenes into the "sprites" and "symbols" sections of pack.json
// (stage units, positions relative to each sprite's pivot) and names the
// picture files they use.

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "pack/core/scene_bake.h"

namespace pelverine::pack {

struct PackPictures {
  nlohmann::json sprites = nlohmann::json::object();
  nlohmann::json symbols = nlohmann::json::object();
  std::map<std::string, std::string> files;  // path in the pack -> cache object
};

// Adds one baked scene: a symbol named after it of one step, holding the
// backdrop, the sprites no clip animates and one child clip per animation
// group ("SCENE/GROUP"), whose timeline is a rest step and then each of the
// group's clips as a segment.
void addScene(PackPictures& out, const BakedScene& scene, const BakeSettings& settings);

}  // namespace pelverine::pack
