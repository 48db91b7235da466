// The openable kind: plain, re-locking, in two stages, remembered or not.
#include "framework/clips/openable_clip.h"

#include "framework/clips/sounds.h"

namespace pelverine::framework::clips {

namespace {
constexpr const char* kPressElement = "mc";
// Step 2 tests the lock flag, so the re-locking form closes no earlier than step 3.
constexpr int kFirstClosingStep = 3;
}  // namespace

OpenableClip::Params OpenableClip::Params::fromJson(const ParamReader& params) {
  params.allowOnly({"flag", "finalStep", "object", "hideHints", "locksInput", "relock", "second",
                    "hotspot", "remembered", "sockets"});
  Params result;
  result.flag = params.flag("flag");
  params.setsFlag(result.flag);
  result.remembered = params.boolean("remembered", true);
  result.finalStep = params.finalStep();
  result.object = params.optionalCollectable("object");
  result.hideHints = params.boolean("hideHints", false);
  result.locksInput = params.boolean("locksInput", false);
  // The name is fixed, so a missing element is reported against the clip and not against a
  // parameter.
  params.requireElement(kPressElement, "");
  if (const auto relock = params.object("relock")) {
    relock->allowOnly({"lockFlag", "closingStep", "openedFlag", "dropEntryStep", "hotspot"});
    Relock form;
    form.lockFlag = relock->optionalFlag("lockFlag");
    // The second argument is the lowest step allowed, not a default: leaving out "closingStep" is
    // an error.
    form.closingStep = relock->step("closingStep", kFirstClosingStep);
    if (form.closingStep >= result.finalStep) {
      relock->fail("closingStep", "must come before the final step");
    }
    // Sockets are listed beside "relock", not inside it, but are read only here; without "relock"
    // the list is refused further down.
    for (const ParamReader& socket : params.objects("sockets")) {
      socket.allowOnly({"element", "flag"});
      result.sockets.push_back(Socket{socket.element("element"), socket.flag("flag")});
    }
    form.openedFlag = relock->optionalFlag("openedFlag");
    if (!form.openedFlag && result.sockets.empty()) {
      relock->fail("openedFlag",
                   "is missing: a re-locking openable opens by a drop's flag or "
                   "by its sockets");
    }
    // The drop must enter past the closing step, or playing on would run that step's script and
    // shut the clip. With closingStep 5 and finalStep 12, it may enter at 6 to 12.
    form.dropEntryStep = relock->step("dropEntryStep", form.closingStep + 1);
    if (form.dropEntryStep > result.finalStep) {
      relock->fail("dropEntryStep", "must not come after the final step");
    }
    form.hotspot = HiddenElement::fromJson(*relock, "hotspot");
    result.relock = std::move(form);
  }
  if (params.has("sockets") && !result.relock) {
    params.fail("sockets", "only a re-locking openable has sockets");
  }
  if (const auto second = params.object("second")) {
    second->allowOnly({"step", "flag"});
    Stage stage{second->step("step", 2), second->flag("flag")};
    if (stage.step >= result.finalStep) second->fail("step", "must come before the final step");
    // A second stage before the entry step would never be passed by the drop's playing. Entering
    // at 6, the stage may be at 6 or later.
    if (result.relock && stage.step < result.relock->dropEntryStep) {
      second->fail("step",
                   "a re-locking openable's drop plays to its second stage, which must "
                   "not come before the drop's entry step");
    }
    second->setsFlag(stage.flag);
    result.second = std::move(stage);
  }
  result.hotspot = HiddenElement::fromJson(params, "hotspot");
  return result;
}

OpenableClip::OpenableClip(display::Clip& clip, Params params, ContentHost& host)
    : ContentClip(clip, host), params_(std::move(params)) {}

void OpenableClip::attach() {
  onStep(1, [this] { atStart(); });
  if (params_.relock) {
    onStep(2, [this] {
      // Read on every press, just after the clip leaves step 1: a set lock flag skips the closing
      // step and so keeps the clip open.
      const auto& lock = params_.relock->lockFlag;
      if (lock && flag(*lock)) clip().gotoAndStop(params_.finalStep);
    });
    onStep(params_.relock->closingStep, [this] {
      // A press may have locked input, and this path never reaches the final step, so the lock has
      // to be lifted here.
      unlockInput();
      clip().gotoAndStop(1);
    });
  }
  if (params_.second) onStep(params_.second->step, [this] { atSecondStage(); });
  onStep(params_.finalStep, [this] { atEnd(); });
}

void OpenableClip::atStart() {
  clip().stop();
  // What it holds is out of reach until it stands open.
  reachable(params_.object, false);
  // Bound before the open test, so the press handler is in place whichever step the clip goes to
  // next.
  if (display::Node* mc = element(kPressElement)) onPress(*mc, [this] { press(); });
  // The re-locking form looks only at its drops here, never at the flag its presses write.
  const bool open = params_.relock ? droppedOpen() : params_.remembered && flag(params_.flag);
  if (!open) return;
  // The first stage's step goes on to the end itself when the second flag is set.
  clip().gotoAndStop(params_.second ? params_.second->step : params_.finalStep);
}

bool OpenableClip::droppedOpen() {
  // Called before the opened flag is tested because it also puts the filled sockets at rest;
  // joining it behind that test could skip this. When an opened flag is given, it must be set as
  // well.
  const bool filled = restSockets();
  const auto& opened = params_.relock->openedFlag;
  return filled && (!opened || flag(*opened));
}

bool OpenableClip::restSockets() {
  std::vector<SocketFlag> sockets;
  for (const Socket& socket : params_.sockets) sockets.push_back({socket.element, socket.flag});
  return ContentClip::restSockets(sockets, /*letDropsFinish=*/true);
}

void OpenableClip::press() {
  // Only a closed openable, or one resting at its second stage, opens; a
  // press while it moves does nothing.
  const int step = clip().currentStep();
  // Merely passing the second stage's step while playing does not count. With the stage at step 6,
  // a press at step 1 writes the first flag and plays from 2; one at rest on 6 writes the second
  // flag and plays from 7.
  const bool atSecond = params_.second && step == params_.second->step && !clip().isPlaying();
  if (step != 1 && !atSecond) return;
  if (params_.hideHints) host().hideHintMarkers();
  host().playSound(sounds::kOpen);
  // Written before the animation plays, so leaving midway still leaves the flag set.
  setFlag(atSecond ? params_.second->flag : params_.flag);
  if (params_.locksInput) lockInput();
  // Starts one step further on, since going to the stage's own step would run its script and stop
  // there again.
  clip().gotoAndPlay(atSecond ? step + 1 : 2);
}

void OpenableClip::atSecondStage() {
  clip().stop();
  // Lifts the lock taken by the first press; otherwise the second press could not be made.
  unlockInput();
  // The second stage's press may fall on an element the art draws anew there.
  if (display::Node* mc = element(kPressElement)) onPress(*mc, [this] { press(); });
  // This carries a fully opened clip from atStart's jump on to its end. One that is not remembered
  // waits here for a press even with the flag set.
  if (params_.remembered && flag(params_.second->flag)) clip().gotoAndStop(params_.finalStep);
}

void OpenableClip::atEnd() {
  // Undoes the block set in atStart, whether the final step was played to or jumped to.
  reachable(params_.object, true);
  finish(params_.object);
  if (params_.relock && params_.relock->hotspot) {
    hideWhen(params_.relock->hotspot->element, params_.relock->hotspot->flag);
  }
  if (params_.hotspot) hideWhen(params_.hotspot->element, params_.hotspot->flag);
}

}  // namespace pelverine::framework::clips
