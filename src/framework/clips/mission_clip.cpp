// The mission clip kind.
#include "framework/clips/mission_clip.h"

#include <algorithm>

namespace pelverine::framework::clips {

namespace {
constexpr std::string_view kMissions[] = {"task1", "task2"};
// The loop's first step plays on into the next, and its last step jumps back
// to the first: with fewer steps between them the two scripts would call
// each other without end.
constexpr int kShortestLoop = 2;
}  // namespace

MissionClip::Params MissionClip::Params::fromJson(const ParamReader& params) {
  params.allowOnly(
      {"trigger", "sockets", "mission", "finalStep", "dropEntryStep", "idle", "roomButton"});
  Params result;
  result.trigger = params.optionalFlag("trigger");
  for (const ParamReader& socket : params.objects("sockets")) {
    socket.allowOnly({"element", "flag"});
    result.sockets.push_back(Socket{socket.element("element"), socket.flag("flag")});
  }
  if (result.trigger.has_value() == !result.sockets.empty()) {
    params.fail("trigger", "give either a trigger flag or a list of sockets");
  }
  result.mission = params.text("mission");
  if (std::find(std::begin(kMissions), std::end(kMissions), result.mission) ==
      std::end(kMissions)) {
    params.fail("mission", "must be task1 or task2");
  }
  result.finalStep = params.finalStep();
  if (const auto idle = params.object("idle")) {
    idle->allowOnly({"when", "first", "last"});
    Idle loop{idle->flags("when"), idle->step("first", 2), 0};
    if (loop.when.empty()) idle->fail("when", "is missing");
    loop.last = idle->step("last", loop.first + kShortestLoop);
    if (loop.last >= result.finalStep) idle->fail("last", "must come before the final step");
    result.idle = std::move(loop);
  }
  const int entryAfter = result.idle ? result.idle->last + 1 : 2;
  result.dropEntryStep = params.optionalStep("dropEntryStep", 2).value_or(entryAfter);
  if (result.dropEntryStep > result.finalStep) {
    params.fail("dropEntryStep", "must not come after the final step");
  }
  result.roomButton = params.optionalElement("roomButton");
  return result;
}

MissionClip::MissionClip(display::Clip& clip, Params params, ContentHost& host)
    : ContentClip(clip, host), params_(std::move(params)) {}

void MissionClip::attach() {
  onStep(1, [this] { atStart(); });
  if (params_.idle) {
    const int first = params_.idle->first;
    onStep(first, [this, first] { clip().gotoAndPlay(first + 1); });
    onStep(params_.idle->last, [this, first] { clip().gotoAndStop(first); });
  }
  onStep(params_.finalStep, [this] { atEnd(); });
}

bool MissionClip::restSockets() {
  std::vector<SocketFlag> sockets;
  for (const Socket& socket : params_.sockets) sockets.push_back({socket.element, socket.flag});
  return ContentClip::restSockets(sockets, /*letDropsFinish=*/false);
}

bool MissionClip::idles() const {
  return params_.idle && std::all_of(params_.idle->when.begin(), params_.idle->when.end(),
                                     [this](const std::string& name) { return flag(name); });
}

void MissionClip::atStart() {
  clip().stop();
  // The room button the mission opens the way to takes no taps until the
  // mission's animation has played to its end.
  setRoomButtonOpen(params_.roomButton, false);
  // Finished wins over idling: the loop never starts under a set trigger.
  const bool full = restSockets();
  if (params_.trigger ? flag(*params_.trigger) : full) {
    clip().gotoAndStop(params_.finalStep);
  } else if (idles()) {
    clip().gotoAndStop(params_.idle->first);
  }
}

void MissionClip::atEnd() {
  finish(std::nullopt);
  setRoomButtonOpen(params_.roomButton, true);
  Data& data = host().data();
  if (data.mission(params_.mission)) return;
  data.setMission(params_.mission, true);
  host().openMissionsPanel();
}

}  // namespace pelverine::framework::clips
