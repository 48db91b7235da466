#pragma once
// The animation that completes a mission.

#include <optional>
#include <string>
#include <vector>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// A mission clip stands finished once its trigger is set, or, for a socket
// group, once every socket's flag is set; its filled sockets rest at their
// end. Its final step completes the mission and opens the missions panel,
// once: a later visit shows the end again without the panel. An optional idle
// loop repeats a run of steps, entered at step 1 when the idle flags are all
// set, until the drop that sets the trigger plays the clip from its drop entry
// step.
class MissionClip final : public ContentClip {
 public:
  struct Idle {
    std::vector<std::string> when;  // all set: step 1 goes into the loop
    int first = 0;
    int last = 0;
  };
  struct Socket {
    std::string element;
    std::string flag;
  };
  struct Params {
    std::optional<std::string> trigger;
    std::vector<Socket> sockets;  // in place of a trigger
    std::string mission;          // "task1" or "task2"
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
  // Shows the filled sockets filled; true when every socket is.
  bool restSockets();
  bool idles() const;
  void atEnd();

  Params params_;
};

}  // namespace pelverine::framework::clips
