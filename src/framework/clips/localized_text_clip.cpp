// The localized text kind.
#include "framework/clips/localized_text_clip.h"

#include <spdlog/spdlog.h>

namespace pelverine::framework::clips {

LocalizedTextClip::Params LocalizedTextClip::Params::fromJson(const ParamReader& params) {
  params.allowOnly({"fallback"});
  Params result;
  if (auto key = params.optionalText("fallback")) result.fallback = std::move(*key);
  // The check also covers the default, so a clip that omits the parameter must still have a step
  // labelled "en".
  if (!params.clip().stepOf(result.fallback)) {
    // With no "fallback" given, the empty key reports this as a fault of the clip.
    params.fail(params.has("fallback") ? "fallback" : "",
                fmt::format("{} has no step labelled '{}'", params.clip().name, result.fallback));
  }
  return result;
}

LocalizedTextClip::LocalizedTextClip(display::Clip& clip, Params params, ContentHost& host)
    : ContentClip(clip, host), params_(std::move(params)) {}

void LocalizedTextClip::attach() {
  onStep(1, [this] { atStart(); });
}

void LocalizedTextClip::atStart() {
  clip().stop();
  const display::ClipDef& def = clip().def();
  std::optional<int> step = def.stepOf(host().language());
  if (!step) {
    spdlog::warn("text {}: no step for language '{}'", def.name, host().language());
    // fromJson refused a fallback that labels no step, so this lookup can stand in for the missing
    // language.
    step = def.stepOf(params_.fallback);
  }
  // Step 1 is already showing; going to it again would run this script again.
  if (step && *step != clip().currentStep()) clip().gotoAndStop(*step);
}

}  // namespace pelverine::framework::clips
