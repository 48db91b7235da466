// The item holder kind.
#include "framework/clips/item_holder.h"

namespace pelverine::framework::clips {

ItemHolder::Params ItemHolder::Params::fromJson(const ParamReader& params) {
  params.allowOnly({"object"});
  const auto object = params.optionalCollectable("object");
  if (!object) params.fail("object", "is missing");
  return Params{*object};
}

ItemHolder::ItemHolder(display::Clip& clip, Params params, ContentHost& host)
    : ContentClip(clip, host), params_(params) {}

void ItemHolder::attach() {
  // A lock is released by whoever took it, so the holder has none to lift.
  onStep(1, [this] {
    clip().stop();
    hideWhen(objectName(params_.object), takenFlag(params_.object));
  });
}

}  // namespace pelverine::framework::clips
