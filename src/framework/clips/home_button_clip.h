#pragma once
// A button that leaves the level.

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// Asks the level to leave as soon as the pointer goes down on it; no full
// click is needed and it plays no sound of its own. Asks once.
class HomeButtonClip final : public ContentClip {
 public:
  struct Params {
    static Params fromJson(const ParamReader& params);
  };

  HomeButtonClip(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  bool asked_ = false;
};

}  // namespace pelverine::framework::clips
