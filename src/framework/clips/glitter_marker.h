#pragma once
// The sparkle that marks a hotspot while glitter is on.

#include <string>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// A hotspot marker: when created it shows the hand cursor, takes its sparkle
// out of pointer input, and sparkles (from the sparkle's step 2) only if
// glitter is on then; a change of the setting rebuilds the scene.
class GlitterMarker final : public ContentClip {
 public:
  struct Params {
    std::string sparkle = "gliter";
    static Params fromJson(const ParamReader& params);
  };

  GlitterMarker(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  void atStart();

  Params params_;
};

}  // namespace pelverine::framework::clips
