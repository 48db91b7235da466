// The glitter marker kind.
#include "framework/clips/glitter_marker.h"

namespace pelverine::framework::clips {

// Reads the sparkle's name from the parameters, then, each time the marker shows step 1, plays or
// hides that sparkle according to the level's glitter switch.
GlitterMarker::Params GlitterMarker::Params::fromJson(const ParamReader& params) {
  params.allowOnly({"sparkle"});
  Params result;
  if (auto name = params.optionalText("sparkle")) result.sparkle = std::move(*name);
  // The default name is checked too when the parameters give none.
  params.requireElement(result.sparkle, params.has("sparkle") ? "sparkle" : "");
  return result;
}

GlitterMarker::GlitterMarker(display::Clip& clip, Params params, ContentHost& host)
    : ContentClip(clip, host), params_(std::move(params)) {}

void GlitterMarker::attach() {
  onStep(1, [this] { atStart(); });
}

void GlitterMarker::atStart() {
  clip().setHandCursor(true);
  display::Clip* sparkle = clipElement(params_.sparkle);
  if (sparkle == nullptr) return;
  // Taps go to the hotspot under the marker, never to the sparkle.
  sparkle->setInputEnabled(false);
  const bool on = host().glitterOn();
  sparkle->setVisible(on);
  if (on) {
    sparkle->gotoAndPlay(2);
  } else {
    // Stopped as well as hidden, so it does not play on unseen.
    sparkle->gotoAndStop(1);
  }
}

}  // namespace pelverine::framework::clips
