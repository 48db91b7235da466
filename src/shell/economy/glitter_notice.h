#pragma once
// The glitter notice `glitterpopup`: golden sparks that bloom over the room
// and fade when glitter is switched there. It takes no taps and ends showing
// nothing by itself.

#include "platform/display/clip.h"
#include "platform/display/clip_library.h"
#include "platform/display/node.h"

namespace pelverine::shell {

inline constexpr const char* kGlitterNoticeSymbol = "shell_glitternotice";
inline constexpr const char* kGlitterNoticeName = "glitterpopup";

class GlitterNotice {
 public:
  // The sparks' animation: its rest step, and the step it plays from.
  static constexpr int kRestStep = 1;
  static constexpr int kPlayStep = 2;

  // Builds the notice, hidden at rest, into `layer`.
  GlitterNotice(display::ClipLibrary& library, display::Node& layer);
  GlitterNotice(const GlitterNotice&) = delete;
  GlitterNotice& operator=(const GlitterNotice&) = delete;

  // Shows it and plays the sparks from their first step.
  void play();
  // Back to rest and hidden (the title screen, leaving the level).
  void hide();
  bool shown() const { return root_->visible(); }
  // The sparks are still blooming or fading.
  bool playing() const;

 private:
  display::Node* root_ = nullptr;
  display::Clip* sparks_ = nullptr;
};

}  // namespace pelverine::shell
