#pragma once
// The animation that completes a mission.

#include <optional>
#include <string>
#include <vector>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// A mission clip stands finished once its trigger is set. Its final step
// completes the mission and opens the missions panel, once: a later visit
// shows the end again without the panel. An optional idle loop repeats a run
// of steps, entered at step 1 when the idle flags are all set, until the
// drop that sets the trigger plays the clip from its drop entry step.
class MissionClip final : public ContentClip {
 public:
  struct Idle {
    std::vector<std::string> when;  // all set: step 1 goes into the loop
    int first = 0;
    int last = 0;
  };
  struct Params {
    std::string trigger;
    std::string mission;  // "task1" or "task2"
    int finalStep = 0;
    int dropEntryStep = 0;
    std::optional<Idle> idle;
    std::optional<std::string> roomButton;
    static Params fromJson(const ParamReader& params);
  };

  MissionClip(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  void atStart();
  bool idles() const;
  void atEnd();

  Params params_;
};

}  // namespace pelverine::framework::clips
