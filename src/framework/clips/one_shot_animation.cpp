// The one-shot animation kind.
#include "framework/clips/one_shot_animation.h"

namespace pelverine::framework::clips {

OneShotAnimation::Params OneShotAnimation::Params::fromJson(const ParamReader& params) {
  params.allowOnly({"finalStep", "condition", "played", "locksInput", "roomButton"});
  Params result;
  result.finalStep = params.finalStep();
  result.condition = params.optionalFlag("condition");
  result.played = params.optionalFlag("played");
  if (result.played) params.setsFlag(*result.played);
  // atStart reads the played flag after testing only the condition, so a condition alone must not
  // get through.
  if (result.condition && !result.played) {
    params.fail("played", "the flag-triggered form needs both 'condition' and 'played'");
  }
  result.locksInput = params.boolean("locksInput", false);
  result.roomButton = params.optionalElement("roomButton");
  return result;
}

OneShotAnimation::OneShotAnimation(display::Clip& clip, Params params, ContentHost& host)
    : ContentClip(clip, host), params_(std::move(params)) {}

void OneShotAnimation::attach() {
  onStep(1, [this] { atStart(); });
  // Locking at step 2 covers a start by another caller too, while a jump to the final step skips
  // it.
  if (params_.locksInput) onStep(2, [this] { lockInput(); });
  onStep(params_.finalStep, [this] {
    // The flag-triggered form wrote its flag in atStart, before playing.
    if (params_.played && !params_.condition) setFlag(*params_.played);
    finish(std::nullopt);
    setRoomButtonOpen(params_.roomButton, true);
  });
}

void OneShotAnimation::atStart() {
  clip().stop();
  // Closed even when the animation was already played, as the final step's script opens it again.
  setRoomButtonOpen(params_.roomButton, false);
  if (params_.played && !params_.condition) {
    // Self-starting: the flag is written only when the end is reached.
    if (flag(*params_.played)) {
      clip().gotoAndStop(params_.finalStep);
    } else {
      clip().gotoAndPlay(2);
    }
    return;
  }
  if (!params_.condition || !flag(*params_.condition)) return;
  if (flag(*params_.played)) {
    clip().gotoAndStop(params_.finalStep);
    return;
  }
  // Written before playing, so leaving midway counts as played: the next visit shows the end,
  // where the self-starting form would play again.
  setFlag(*params_.played);
  clip().gotoAndPlay(2);
}

}  // namespace pelverine::framework::clips
