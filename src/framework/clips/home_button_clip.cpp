// The home button kind.
#include "framework/clips/home_button_clip.h"

namespace pelverine::framework::clips {

HomeButtonClip::Params HomeButtonClip::Params::fromJson(const ParamReader& params) {
  params.allowOnly({});
  return {};
}

HomeButtonClip::HomeButtonClip(display::Clip& clip, Params /*params*/, ContentHost& host)
    : ContentClip(clip, host) {}

void HomeButtonClip::attach() {
  onPress(clip(), [this] {
    if (asked_) return;
    asked_ = true;
    // The level unloads after this handler returns; nothing here runs after it.
    host().leaveLevel();
  });
}

}  // namespace pelverine::framework::clips
