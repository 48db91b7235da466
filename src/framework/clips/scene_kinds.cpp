// The registry lines of the scene clip kinds.
#include "framework/clips/clip_kind_registry.h"
#include "framework/clips/glitter_marker.h"
#include "framework/clips/home_button_clip.h"
#include "framework/clips/item_holder.h"
#include "framework/clips/localized_text_clip.h"
#include "framework/clips/mission_clip.h"
#include "framework/clips/missions_prompt.h"
#include "framework/clips/one_shot_animation.h"
#include "framework/clips/openable_clip.h"
#include "framework/clips/reveal_target.h"

namespace pelverine::framework::clips {

// Fills the caller's registry with the scene clip kinds, pairing each name with the ClipKind that
// clipKindOf makes for its class. LevelContent calls this while it is being built, before it takes
// the registry's hook, and then adds the puzzle kind itself, because that one needs the level's
// puzzle table and so cannot be registered here.
void addSceneKinds(ClipKindRegistry& registry) {
  registry.add("ItemHolder", clipKindOf<ItemHolder>());
  registry.add("OpenableClip", clipKindOf<OpenableClip>());
  registry.add("RevealTarget", clipKindOf<RevealTarget>());
  registry.add("MissionClip", clipKindOf<MissionClip>());
  registry.add("OneShotAnimation", clipKindOf<OneShotAnimation>());
  registry.add("MissionsPrompt", clipKindOf<MissionsPrompt>());
  registry.add("HomeButtonClip", clipKindOf<HomeButtonClip>());
  registry.add("GlitterMarker", clipKindOf<GlitterMarker>());
  registry.add("LocalizedTextClip", clipKindOf<LocalizedTextClip>());
}

}  // namespace pelverine::framework::clips
