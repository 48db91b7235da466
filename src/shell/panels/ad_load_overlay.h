#pragma once
// The waiting overlay `AdLoadMc` shown for the two seconds before a timed
// interstitial: a small brass-bound board over the game with its two lines
// (`txt1`, `txt3`) and a turning cog (`pros`). It has no close button: it
// goes when the ad closes or fails.

#include <string>

#include "platform/display/clip.h"
#include "platform/display/clip_library.h"
#include "platform/display/node.h"
#include "shell/kit/shell_texts.h"

namespace pelverine::shell {

inline constexpr const char* kAdLoadSymbol = "shell_adload";
inline constexpr const char* kAdLoadName = "AdLoadMc";

class AdLoadOverlay {
 public:
  // Builds it, hidden, into `layer`.
  AdLoadOverlay(display::Node& layer, const display::ClipLibrary& library, const ShellTexts& texts);
  AdLoadOverlay(const AdLoadOverlay&) = delete;
  AdLoadOverlay& operator=(const AdLoadOverlay&) = delete;

  // The waiting step: on top, its words in the current language, the cog
  // turning from its first step.
  void show();
  // The hidden step: the cog rests.
  void hide();
  bool shown() const { return root_->visible(); }

 private:
  display::Node* root_ = nullptr;
  display::Clip* pros = nullptr;  // the cog's turn, a loop
};

}  // namespace pelverine::shell
