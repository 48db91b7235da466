#pragma once
// Sorts a scene's clips into animation groups: clips that animate a common
// sprite, directly or through other clips, share one timeline, so clips of
// different groups can play at the same time.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "pack/core/scene.h"

namespace pelverine::pack {

struct ClipGroup {
  std::string name;                  // instance name in the scene symbol
  std::string kind;                  // the first kit:kind among its clips, or empty
  std::string params;                // that clip's kit:params (JSON text), or empty
  std::vector<std::size_t> clips;    // indices into the scene's clips, in source order
  std::vector<std::size_t> sprites;  // indices into the scene's sprites, in drawing order
};

// Groups `clips` over the sprites named `spriteNames` (in drawing order).
// Groups come in the order of their first sprite; groups whose clips animate
// nothing come last. A group is named by the first `kit:group` among its
// clips, else by its first clip.
std::vector<ClipGroup> groupClips(const std::vector<std::string>& spriteNames,
                                  const std::vector<SceneClip>& clips);

// Names that would collide in the baked scene: two group names within one
// group, a group named like a sprite, two groups of one name; and two clips
// of one group that give it different kinds or params.
std::vector<SourceError> checkGroups(const std::filesystem::path& file,
                                     const std::vector<SceneSprite>& sprites,
                                     const std::vector<SceneClip>& clips);

}  // namespace pelverine::pack
