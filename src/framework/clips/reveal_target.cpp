// The reveal target kind: plain targets, socket groups, passing steps, take steps.
#include "framework/clips/reveal_target.h"

#include <algorithm>

#include "framework/clips/sounds.h"

namespace pelverine::framework::clips {

namespace {
constexpr const char* kPressElement = "mc";
}  // namespace

RevealTarget::Params RevealTarget::Params::fromJson(const ParamReader& params) {
  params.allowOnly({"trigger", "sockets", "needs", "filledStep", "finalStep", "object", "hotspot",
                    "passing", "take"});
  Params result;
  result.trigger = params.optionalFlag("trigger");
  for (const ParamReader& socket : params.objects("sockets")) {
    socket.allowOnly({"element", "flag", "object"});
    // The socket's collectable lies inside the socket's own art, which only
    // the pack checker can search.
    const std::optional<int> object = socket.optionalPositive("object");
    if (object) {
      socket.requireFlag(takenFlag(*object), "object");
      if (socket.context().symbol) socket.requireElement(objectName(*object), "object");
    }
    result.sockets.push_back(Socket{socket.element("element"), socket.flag("flag"), object});
  }
  if (result.trigger.has_value() == !result.sockets.empty()) {
    params.fail("trigger", "give either a trigger flag or a list of sockets");
  }
  result.needs = params.flags("needs");
  if (!result.needs.empty() && result.sockets.empty()) {
    params.fail("needs", "only a socket group needs further flags");
  }
  result.finalStep = params.finalStep();
  result.filledStep = params.optionalStep("filledStep", 2);
  if (result.filledStep && (result.needs.empty() || *result.filledStep >= result.finalStep)) {
    params.fail("filledStep", "is where a socket group with needs waits, before its final step");
  }
  result.object = params.optionalCollectable("object");
  result.hotspot = HiddenElement::fromJson(params, "hotspot");
  const int lastMiddleStep = result.finalStep - 1;
  if (const auto passing = params.object("passing")) {
    passing->allowOnly({"step", "play", "scene"});
    Passing action{passing->step("step", 2), passing->optionalText("play"),
                   passing->optionalText("scene")};
    if (action.step > lastMiddleStep) passing->fail("step", "must come before the final step");
    if (action.play.has_value() == action.scene.has_value()) {
      passing->fail("", "give either 'play' or 'scene'");
    }
    if (action.play) passing->requireSceneElement(*action.play, "play");
    result.passing = std::move(action);
  }
  if (const auto take = params.object("take")) {
    if (!result.trigger) take->fail("", "a socket group has no take step");
    take->allowOnly({"step", "flag", "icon"});
    Take form{take->step("step", 2), take->flag("flag"), take->positive("icon")};
    if (form.step > lastMiddleStep) take->fail("step", "must come before the final step");
    take->requireFlag(takenFlag(form.icon), "icon");
    // The take step picks the item up under its collectable's flag.
    take->setsFlag(form.flag);
    take->setsFlag(takenFlag(form.icon));
    params.requireElement(kPressElement, "take");
    result.take = std::move(form);
  }
  return result;
}

RevealTarget::RevealTarget(display::Clip& clip, Params params, ContentHost& host)
    : ContentClip(clip, host), params_(std::move(params)) {}

void RevealTarget::attach() {
  onStep(1, [this] { atStart(); });
  if (params_.passing) onStep(params_.passing->step, [this] { atPassingStep(); });
  if (params_.take) onStep(params_.take->step, [this] { atTakeStep(); });
  onStep(params_.finalStep, [this] { atEnd(); });
}

void RevealTarget::atStart() {
  clip().stop();
  // What the placed item brings about cannot be taken before it is placed,
  // even where the art leaves it reachable behind a closed drawer or panel;
  // the final step hands it over.
  reachable(params_.object, false);
  if (!params_.sockets.empty()) {
    const bool needsMet = std::all_of(params_.needs.begin(), params_.needs.end(),
                                      [this](const std::string& name) { return flag(name); });
    if (!restSockets()) return;
    if (needsMet) {
      clip().gotoAndStop(params_.finalStep);
    } else if (params_.filledStep) {
      clip().gotoAndStop(*params_.filledStep);
    }
    return;
  }
  if (params_.take && flag(params_.take->flag)) {
    clip().gotoAndStop(params_.finalStep);
  } else if (flag(*params_.trigger)) {
    clip().gotoAndStop(params_.take ? params_.take->step : params_.finalStep);
  }
}

bool RevealTarget::restSockets() {
  bool all = true;
  for (const Socket& socket : params_.sockets) {
    display::Clip* clip = clipElement(socket.element);
    if (clip == nullptr) continue;
    // A socket without a kind of its own rests at step 1 and stops at its
    // end, where what it holds can be taken until it is.
    if (!clip->hasStepScript(1)) {
      const std::optional<int> object = socket.object;
      const auto closed = guarded([this, object] { reachable(object, false); });
      const auto open = guarded([this, object] {
        reachable(object, true);
        if (object) hideWhen(objectName(*object), takenFlag(*object));
      });
      clip->setStepScript(1, [closed](display::Clip& shown) {
        shown.stop();
        closed();
      });
      clip->setStepScript(clip->totalSteps(), [open](display::Clip& shown) {
        shown.stop();
        open();
      });
      if (clip->currentStep() == 1) {
        clip->stop();
        closed();
      }
    }
    if (flag(socket.flag)) {
      clip->gotoAndStop(clip->totalSteps());
    } else {
      all = false;
    }
  }
  return all;
}

void RevealTarget::atPassingStep() {
  // A passing step acts only when the clip plays through it, never on a jump.
  if (!clip().isPlaying()) return;
  if (params_.passing->play) {
    if (display::Clip* other = sceneClip(*params_.passing->play)) other->gotoAndPlay(2);
  } else {
    // This clip goes with the scene; nothing of it may be touched after this.
    host().showScene(*params_.passing->scene);
  }
}

void RevealTarget::atTakeStep() {
  clip().stop();
  unlockInput();
  if (flag(params_.take->flag)) {
    clip().gotoAndStop(params_.finalStep);
    return;
  }
  if (display::Node* mc = element(kPressElement)) {
    mc->setVisible(true);
    onPress(*mc, [this] { takePress(); });
  }
}

void RevealTarget::takePress() {
  const Take& take = *params_.take;
  if (clip().currentStep() != take.step || flag(take.flag)) return;
  host().hideHintMarkers();
  host().playSound(sounds::kOpen);
  setFlag(take.flag);
  host().playSound(sounds::kItemCollect);
  host().takeItem(take.icon, takenFlag(take.icon));
  if (display::Node* mc = element(kPressElement)) {
    offPress(*mc);
    mc->setVisible(false);
  }
  clip().gotoAndPlay(take.step + 1);
}

void RevealTarget::atEnd() {
  reachable(params_.object, true);
  finish(params_.object);
  if (params_.hotspot) hideWhen(params_.hotspot->element, params_.hotspot->flag);
  if (params_.take) hideWhen(kPressElement, params_.take->flag);
}

}  // namespace pelverine::framework::clips
