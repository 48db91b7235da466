// The item holder kind.
#include "framework/clips/item_holder.h"

namespace pelverine::framework::clips {

ItemHolder::Params ItemHolder::Params::fromJson(const ParamReader& params) {
  params.allowOnly({"object", "mission"});
  const auto object = params.optionalCollectable("object");
  if (!object) params.fail("object", "is missing");
  Params result{*object, params.optionalText("mission")};
  if (result.mission && *result.mission != "task1" && *result.mission != "task2") {
    params.fail("mission", "must be task1 or task2");
  }
  return result;
}

ItemHolder::ItemHolder(display::Clip& clip, Params params, ContentHost& host)
    : ContentClip(clip, host), params_(std::move(params)) {}

void ItemHolder::attach() {
  // A lock is released by whoever took it, so the holder has none to lift.
  onStep(1, [this] {
    clip().stop();
    hideWhen(objectName(params_.object), takenFlag(params_.object));
    if (!params_.mission || !flag(takenFlag(params_.object))) return;
    Data& data = host().data();
    if (data.mission(*params_.mission)) return;
    data.setMission(*params_.mission, true);
    host().openMissionsPanel();
  });
}

}  // namespace pelverine::framework::clips
