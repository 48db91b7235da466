#pragma once
// A drop target, or a clip a target plays, that shows what the placed item
// brings about.

#include <optional>
#include <string>
#include <vector>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// A reveal target rests at step 1 until the drop rule that sets its trigger
// plays it from step 2, and stands finished whenever its trigger is set. A
// socket group has one flag per socket instead and stands finished when all
// are set. It may act at a step it plays through (play a neighbour from
// step 2, or show a scene), and may stop at a take step where one press on
// `mc` takes an item and plays on to the end. A socket may hold a
// collectable of its own, reachable once the socket is filled and hidden once
// taken; a group may need further flags before it stands finished on entry,
// and rest meanwhile at a step of its own once every socket is filled.
class RevealTarget final : public ContentClip {
 public:
  struct Socket {
    std::string element;
    std::string flag;
    std::optional<int> object;  // a collectable the filled socket shows
  };
  struct Passing {
    int step = 0;
    std::optional<std::string> play;   // a clip of the same scene, played from step 2
    std::optional<std::string> scene;  // a scene step of the level, shown at once
  };
  struct Take {
    int step = 0;
    std::string flag;
    int icon = 0;
  };
  struct Params {
    std::optional<std::string> trigger;
    std::vector<Socket> sockets;
    std::vector<std::string> needs;  // a group also needs these to stand finished
    std::optional<int> filledStep;   // where a filled group waits for its needs
    int finalStep = 0;
    std::optional<int> object;
    std::optional<HiddenElement> hotspot;
    std::optional<Passing> passing;
    std::optional<Take> take;
    static Params fromJson(const ParamReader& params);
  };

  RevealTarget(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  void atStart();
  // Shows the filled sockets filled; true when every socket is.
  bool restSockets();
  void atPassingStep();
  void atTakeStep();
  void takePress();
  void atEnd();

  Params params_;
};

}  // namespace pelverine::framework::clips
