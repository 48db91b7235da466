#pragma once
// A clip that shows a collectable where it lies.

#include <optional>
#include <string>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// Holds collectable N (`objectN`) on its single step and hides it once taken;
// the click dispatch takes it. A holder may stand for a mission: shown with
// its item taken and the mission not yet done (the level was left while the
// item flew to its slot), it completes the mission and opens the missions
// panel.
class ItemHolder final : public ContentClip {
 public:
  struct Params {
    int object = 0;
    std::optional<std::string> mission;  // "task1" or "task2"
    static Params fromJson(const ParamReader& params);
  };

  ItemHolder(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  Params params_;
};

}  // namespace pelverine::framework::clips
