// The missions prompt kind.
#include "framework/clips/missions_prompt.h"

namespace pelverine::framework::clips {

namespace {
constexpr const char* kButton = "btn2";
}  // namespace

MissionsPrompt::Params MissionsPrompt::Params::fromJson(const ParamReader& params) {
  params.allowOnly({"flag"});
  Params result;
  if (auto name = params.optionalText("flag")) result.flag = std::move(*name);
  params.requireFlag(result.flag, "flag");
  params.requireElement(kButton, "");
  return result;
}

MissionsPrompt::MissionsPrompt(display::Clip& clip, Params params, ContentHost& host)
    : ContentClip(clip, host), params_(std::move(params)) {}

void MissionsPrompt::attach() {
  onStep(1, [this] { atStart(); });
}

void MissionsPrompt::atStart() {
  clip().stop();
  if (flag(params_.flag)) {
    clip().setVisible(false);
    return;
  }
  if (display::Node* button = element(kButton)) onPress(*button, [this] { dismiss(); });
}

void MissionsPrompt::dismiss() {
  if (flag(params_.flag)) return;
  setFlag(params_.flag);
  clip().setVisible(false);
  host().openMissionsPanel();
}

}  // namespace pelverine::framework::clips
