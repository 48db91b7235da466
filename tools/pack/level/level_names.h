#pragma once
// The instance names of a level's scenes that the game routes taps by.

#include <vector>

#include "framework/level/profile.h"
#include "pack/core/scene_bake.h"
#include "pack/core/source_error.h"

namespace pelverine::pack {

struct SceneFile {
  const BakedScene* scene = nullptr;
  std::filesystem::path file;
};

// A tap goes to the nearest element whose name holds "zoom", "main" or
// "object", and the name says where it leads. So such a name must be exactly
// `zoomN`, `mainN` or `objectN`, and N must be a close-up, a room or a
// collectable of the level. Checks sprites, their states and clip groups.
std::vector<SourceError> checkRoutedNames(const std::vector<SceneFile>& scenes,
                                          const framework::LevelProfile& profile);

}  // namespace pelverine::pack
