#pragma once
// The checks of a level pack beyond its art: its tables load with the game's
// own loaders, every name they use exists in its scenes, its clips'
// parameters fit their kinds, its puzzles are sound, and its instance names
// route taps where they say. What passes cannot fail when the game loads it.

#include <vector>

#include "pack/core/pack_description.h"
#include "pack/core/pack_json.h"
#include "pack/core/scene_bake.h"
#include "pack/core/source_error.h"

namespace pelverine::pack {

// `scenes` are the pack's scenes in the order of `description`, and
// `pictures` the pack's sprites and symbols made from them. Each error
// names the file and line to mend; empty when the level is sound.
std::vector<SourceError> checkLevel(const PackDescription& description,
                                    const std::vector<BakedScene>& scenes,
                                    const PackPictures& pictures);

}  // namespace pelverine::pack
